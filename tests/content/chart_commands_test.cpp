/*
 * Runs short chart scripts through the parser and checks the resulting notes, snakes, beat shifts,
 * warnings and error texts. Parse hands back the parser with its chart, while ErrorOf gives the
 * error text, an empty string for a failure without a message, or nullopt when the script parses.
 * Most scripts open with InitBeat,120,4, which sets the scale for the expected numbers: a beat is
 * 5040 pulses, a bar of four is 20160, and a second is 10080. Line numbers in the messages count
 * from 1, with that opening statement included.
 */
#include "chart_test_support.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/note_event.h"
#include "content/chart/snake_event_group.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

using testing::ErrorOf;
using testing::Parse;

// The reference leads into the parser's chart, so callers hold the parser in a local variable
// while they use it.
const NoteEvent& OnlyNote(const ParsaZorv& parser) {
    EXPECT_EQ(parser.chart->noteEvents.size(), 1u);
    return **parser.chart->noteEvents.begin();
}

TEST(ChartCommands, EveryNameRunsItsCommand) {
    // Pairs the name written in a chart with the command name that messages report.
    const std::pair<const char*, const char*> names[] = {
        {"InitBeat", "InitBeat"}, {"InitBeatEx", "InitBeatEx"}, {"CreateBeatShift", "CreateBeatShift"},
        {"CreateBeatShiftEx", "CreateBeatShiftEx"}, {"BeatShift", "BeatShift"}, {"BeatShiftEx", "BeatShiftEx"},
        {"ActivateBeatShift", "ActivateBeatShift"}, {"Offset", "Offset"}, {"StartAt", "StartAt"},
        {"SpeedChangeQ", "SpeedChangeQ"}, {"BeginSnake", "BeginSnake"}, {"EndSnake", "EndSnake"},
        {"EdgeNote", "EdgeNote"}, {"E", "EdgeNote"}, {"ECV", "EdgeNote"}, {"EFAKE", "EdgeNote"},
        {"ETSL_T", "EdgeNote"}, {"ETSL_S", "EdgeNote"}, {"ETSL_L", "EdgeNote"}, {"SpaceNote", "SpaceNote"},
        {"S", "SpaceNote"}, {"SCV", "SpaceNote"}, {"SFAKE", "SpaceNote"}, {"STSL_T", "SpaceNote"},
        {"STSL_S", "SpaceNote"}, {"STSL_L", "SpaceNote"}, {"SnakeSubQ", "SnakeSubQ"}, {"SQ", "SnakeSubQ"},
        {"SQCV", "SnakeSubQ"}, {"SQFAKE", "SnakeSubQ"}, {"SQTSL_T", "SnakeSubQ"}, {"SQTSL_S", "SnakeSubQ"},
        {"SQTSL_L", "SnakeSubQ"},
    };
    // Ties the table to the parser: a command registered without a row here fails the test.
    EXPECT_EQ(ParsaZorv().driver.size(), std::size(names));
    for (const auto& [alias, name] : names) {
        // Too many arguments for any command: the message names the command behind the alias.
        EXPECT_EQ(ErrorOf(std::string(alias) + ",1,2,3,4,5,6\n"),
                  fmt::format("Error: PA0002 argument count error in command {} at line 1.", name))
            << alias;
    }
}

TEST(ChartCommands, BeatShiftsMoveTheTicksOfLaterNotes) {
    // The shift starts at 2.0 s, which is 2 x 10080 = 20160 pulses. The note's own tick is 0,
    // counted from the shift, so it lands on that pulse.
    const auto parser = Parse("InitBeat,120,4\nBeatShift,2.0,60,4\nE,0,0,1,0\n");
    const auto& shifts = parser->chart->musicTimeZ.BeatShifts();
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[0].event->ppb, 20160);
    EXPECT_EQ(shifts[1].event->changePulse, 20160);
    EXPECT_EQ(OnlyNote(*parser).pulse, 20160);
    EXPECT_DOUBLE_EQ(OnlyNote(*parser).ToTimeDouble(), 2.0);
}

TEST(ChartCommands, ActivatingBeatShiftsByNumber) {
    // Creating a shift only stores it; activating number 0 then moves the offset to 2 s, or 20160
    // pulses.
    EXPECT_EQ(Parse("InitBeat,120,4\nCreateBeatShift,2,60,4\nActivateBeatShift,0\n")->pulseOffset, 20160);
    // BeatShift takes effect at once, and -1 goes back to the initial beat with offset 0.
    EXPECT_EQ(Parse("InitBeat,120,4\nBeatShift,2,60,4\nActivateBeatShift,-1\n")->pulseOffset, 0);
    // With one shift created, 0 and -1 are accepted and 1 is refused.
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nCreateBeatShift,2,60,4\nActivateBeatShift,1\n"),
              "Error: PA0201 Beatshift index is out of range: 1, min -1 max 2 at line 3");
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nActivateBeatShift,-2\n"),
              "Error: PA0201 Beatshift index is out of range: -2, min -1 max 1 at line 2");
}

TEST(ChartCommands, BeatShiftsInTheWrongPlaceFailWithoutAMessage) {
    // An empty string still means failure; a script that parses would give nullopt.
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nInitBeat,120,4\n"), "");
    // The second shift starts at 1 s, before the one at 2 s.
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nBeatShift,2,60,4\nBeatShift,1,60,4\n"), "");
    // At exactly the last shift's time: accepted, and the newer one governs.
    const auto parser = Parse("InitBeat,120,4\nBeatShift,2,60,4\nBeatShift,2,240,4\nE,0,0,1,20160\n");
    // At 240 BPM the 20160 ticks last 1 s, giving 3.0. The replaced 60 BPM shift would stretch
    // them to 4 s and give 6.0, so the result tells the two apart.
    EXPECT_DOUBLE_EQ(OnlyNote(*parser).ToTimeDouble(), 2.0 + 20160.0 / 240 / 84);
}

TEST(ChartCommands, NoteRangesAreCheckedEdgeFirst) {
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nE,2,0,1,0\n"), "Error: PA0090 kind out of range: 2, at line 2");
    // Kind and edge are both wrong here and only the edge is reported, so the edge is checked
    // first.
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nE,2,4,1,0\n"), "Error: PA0090 edge out of range: 4, at line 2");
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nE,0,-1,1,0\n"), "Error: PA0090 edge out of range: -1, at line 2");
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nS,3,1,1,0\n"), "Error: PA0090 kind out of range: 3, at line 2");
}

TEST(ChartCommands, CoordinatesOutsideTheFieldWarnAndTheNoteStays) {
    struct Case {
        const char* statement;
        std::vector<std::string> warnings;
    };
    // The limit depends on the edge: 9 for edge 0, 12 for edges 2 and 3. A small tolerance lets
    // 9.002 and -0.002 through but not 9.01. Tick 10080 appears as 0:01.00, and a space note
    // outside on both axes warns for x before y.
    const Case cases[] = {
        {"E,0,0,9.002,0", {}},
        {"E,0,2,12,0", {}},
        {"E,0,0,-0.002,0", {}},
        {"E,0,0,9.01,0", {"Warning: PA0091 pos out of range: 9.01 at 0:00.00 (line 2)"}},
        {"E,0,3,12.01,10080", {"Warning: PA0091 pos out of range: 12.01 at 0:01.00 (line 2)"}},
        {"S,0,12.5,9.5,0",
         {"Warning: PA0091 x out of range: 12.5 at 0:00.00 (line 2)",
          "Warning: PA0091 y out of range: 9.5 at 0:00.00 (line 2)"}},
    };
    for (const Case& c : cases) {
        const auto parser = Parse(std::string("InitBeat,120,4\n") + c.statement + "\n");
        // Comparing whole lists also catches a surplus warning, which matters for the rows that
        // expect none.
        EXPECT_EQ(parser->warnings, c.warnings) << c.statement;
        EXPECT_EQ(parser->chart->noteEvents.size(), 1u);
    }
}

TEST(ChartCommands, NoteStylesComeFromTheCommandName) {
    struct Case {
        const char* name;
        bool fake;
        bool cv;
        int tsl;
    };
    // The columns are the fake flag, the CV flag and the TSL number, where the endings T, S and L
    // give 1, 2 and 3, and other names give 0.
    const Case cases[] = {{"E", false, false, 0},     {"EdgeNote", false, false, 0}, {"EFAKE", true, false, 0},
                          {"ECV", false, true, 0},    {"ETSL_T", false, false, 1},   {"ETSL_S", false, false, 2},
                          {"ETSL_L", false, false, 3}, {"S", false, false, 0},       {"SFAKE", true, false, 0},
                          {"SCV", false, true, 0},    {"STSL_S", false, false, 2}};
    for (const Case& c : cases) {
        // One argument list suits both commands: after the kind, an edge note reads 1 and 2 as
        // edge and position, a space note as x and y.
        const auto parser = Parse(std::string("InitBeat,120,4\n") + c.name + ",0,1,2,0\n");
        const NoteEvent& note = OnlyNote(*parser);
        // A fake note is one that is not judged.
        EXPECT_EQ(!note.ShouldJudge(), c.fake) << c.name;
        EXPECT_EQ(note.specialCV, c.cv) << c.name;
        EXPECT_EQ(note.specialTSL, c.tsl) << c.name;
    }
    const auto snake = Parse("InitBeat,120,4\nBeginSnake\nSQFAKE,1,1,0,0\nSQTSL_L,2,2,0,5\nSQCV,3,3,0,9\nEndSnake\n");
    const SnakeEventGroup& group = **snake->chart->snakes.begin();
    // Copied into a vector so that the points can be reached by index.
    std::vector<const SnakeSubEvent*> points(group.begin(), group.end());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FALSE(points[0]->ShouldJudge());
    EXPECT_EQ(points[1]->specialTSL, 3);
    EXPECT_TRUE(points[2]->specialCV);
    // No argument of SQCV is 2, so the kind is set by the command and not read from the chart.
    EXPECT_EQ(points[2]->kind, 2);
}

TEST(ChartCommands, SnakesOpenCloseAndKeepOnePointAPulse) {
    EXPECT_EQ(ErrorOf("EndSnake\n"), "Error: PA0212 EndSnake when no snake is active at line 1");
    EXPECT_EQ(ErrorOf("BeginSnake\nBeginSnake\n"), "Error: PA0211 BeginSnake when another snake is active at line 2");
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nSQ,1,1,0,0\n"), "Error: PA0213 SnakeSubQ when no snake is active at line 2");
    // A snake has to hold at least one point by the time it is closed.
    EXPECT_EQ(ErrorOf("BeginSnake\nEndSnake\n"), "Error: PA0214 EndSnake for a snake without points at line 2");
    EXPECT_EQ(ErrorOf("InitBeat,120,4\nBeginSnake\nSQ,1,1,zig,0\n"),
              "Error: PA0003 literal type error in command SnakeSubQ. Wanted literal of type Number, got zig.");

    // Both points fall on pulse 100. The first one stays, as its x of 1 shows, and the second is
    // dropped without an error.
    const auto parser = Parse("InitBeat,120,4\nBeginSnake\nSQ,1,1,0,100\nSQ,5,5,0,100\nEndSnake\n");
    const SnakeEventGroup& snake = **parser->chart->snakes.begin();
    ASSERT_EQ(snake.subs.size(), 1u);
    EXPECT_FLOAT_EQ((*snake.begin())->x, 1.0f);
    // With one point left the snake counts as isolated. Pulse 100 is 100 / 10080 = 0.0099 s, shown
    // as 0:00.01.
    EXPECT_EQ(parser->warnings, std::vector<std::string>{"Warning: PA1001 isolated snake sub found at 0:00.01"});
}

TEST(ChartCommands, SpeedChangesMayNotOverlap) {
    // The first change runs from 10 for 2 seconds, so the next may not start before 12.
    EXPECT_EQ(ErrorOf("SpeedChangeQ,10,2,1,2,0\nSpeedChangeQ,11,1,1,2,0\n"),
              "Error: PA0200 Start time of SpeedChangeQ is smaller than previous: 11 < 12 at line 2");
    // With no earlier change the limit is 0, which rules out negative start times.
    EXPECT_EQ(ErrorOf("SpeedChangeQ,-1,2,1,2,0\n"),
              "Error: PA0200 Start time of SpeedChangeQ is smaller than previous: -1 < 0 at line 1");
    // Starting exactly where the previous change ends is allowed.
    EXPECT_EQ(ErrorOf("SpeedChangeQ,10,2,1,2,0\nSpeedChangeQ,12,1,1,2,0\n"), std::nullopt);
}

TEST(ChartCommands, TheLaterOffsetAndStartStand) {
    // Each statement overwrites the value before it; offsets are not added up.
    const auto parser = Parse("StartAt,3\nStartAt,4.5\nOffset,1\nOffset,-0.25\n");
    EXPECT_DOUBLE_EQ(parser->chart->startAt, 4.5);
    EXPECT_DOUBLE_EQ(parser->chart->offset, -0.25);
}

// Values that would overflow 32 bits or make times infinite end the parse with an error naming the line.
TEST(ChartCommands, OverflowsAndZeroTemposFailNamingTheLine) {
    const ErrorCase cases[] = {
        {"InitBeat,120,4\nE,0,0,1,2147483647\n", nullptr},
        {"InitBeat,120,4\nBeatShift,1,120,4\nE,0,0,1,2147483647\n",
         "Error: PA0006 pulse out of range in command EdgeNote: 10080 + 2147483647, at line 3"},
        {"InitBeat,120,500000\n", "Error: PA0006 bar length out of range in command InitBeat: 500000 beats, at line 1"},
        {"InitBeat,120,4\nBeatShift,1e300,120,4\n",
         "Error: PA0006 pulse out of range in command BeatShift: start time 1e+300, at line 2"},
        {"InitBeat,0,4\n", "Error: PA0007 tempo out of range in command InitBeat: 0, at line 1"},
        {"InitBeatEx,-0,20160,0\n", "Error: PA0007 tempo out of range in command InitBeatEx: -0, at line 1"},
        {"InitBeat,120,4\nBeatShift,1,0,4\n", "Error: PA0007 tempo out of range in command BeatShift: 0, at line 2"},
        {"InitBeat,120,4\nCreateBeatShiftEx,1,1e-300,100,0\n",
         "Error: PA0007 tempo out of range in command CreateBeatShiftEx: 1e-300, at line 2"},
        {"BeatShift,1,120,4\n", "Error: PA0202 no beat covers the start time of BeatShift: 1, at line 1"},
        {"InitBeat,120,4\nBeatShift,-1,120,4\n", "Error: PA0202 no beat covers the start time of BeatShift: -1, at line 2"},
        {"SpeedChangeQ,1e300,1,1,2,0\n", "Error: PA0006 time out of range in command SpeedChangeQ: 1e+300 + 1, at line 1"},
        {"E,0,0,20,0\n", "Error: PA0203 a note's time is needed before any InitBeat, at line 1"},
        {"E,0,0,1,0\nE,0,0,1,5\n", "Error: PA0203 a note's time is needed before any InitBeat, at line 3"},
    };
    for (const ErrorCase& c : cases) {
        // A null error marks a script that must parse, which ErrorOf reports as nullopt.
        if (c.error == nullptr) {
            EXPECT_EQ(ErrorOf(c.text), std::nullopt) << c.text;
        } else {
            EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
        }
    }
}

TEST(ChartCommands, NotesBeforeTheInitialBeatAreFineWhenNoTimeIsNeededEarly) {
    // Position 1 raises no warning, so no time is asked for until the beat on the next line
    // exists. Tick 5040 is then one beat, 0.5 s at 120 BPM.
    const auto parser = Parse("E,0,0,1,5040\nInitBeat,120,4\n");
    EXPECT_DOUBLE_EQ(OnlyNote(*parser).ToTimeDouble(), 0.5);
}

}  // namespace
}  // namespace zv
