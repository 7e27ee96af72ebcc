// The chart checker as authors meet it: every command name of the chart format and every coded message, each
// shown through what `check-chart` prints for a small chart text. A command's effect shows in the time a later
// note's warning names (pulses through the tempo map), so a note placed just outside the field is the probe:
// "E,0,0,10,TICK" stands on the left edge at position 10 and warns with its time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check_chart.h"
#include "temp_folder.h"

namespace zv::packs {
namespace {

// One row is a whole small chart and the full result expected from it. No row depends on another,
// because each is written out and checked by a call of its own. A row that needs a tempo therefore
// has to bring its own InitBeat, and rows can be added, moved or removed without touching the
// rest.
struct Case {
    // Labels the row in a failure message and takes no part in the check.
    const char* name;
    std::string text;
    // 0 when the text was read to its end, even if warnings were printed, and 1 when an error
    // ended the check. In the rows with 1, the single error is all that is printed. A position
    // outside the field is only a warning, while an edge or kind outside its range is an error:
    // "E,0,0,10,0" gives 0 and "E,2,4,1,0" gives 1. In that last one both are wrong and the edge
    // is the one reported.
    int code;
    // Compared as one exact string, so wording, order and the final line end all matter, and an
    // empty string means that the checker stays silent. Warnings about positions come in the order
    // of the statements, and a space note outside both ways gives two, x before y. The tails of
    // the messages differ: PA0002 ends with a full stop after the line number, while PA0003 shows
    // the command and the literal but no line.
    std::string output;  // what is printed, line by line
};

// Builds the warning for a note at position 10 on edge 0 or 1, where 10 is already outside. On
// edge 2 even 12 passes, so a probe there would print nothing. Rows that use another position, a
// space note or a snake point write their warning out in full.
std::string Probe(int line, const char* time) {
    // The time goes in as text because its rounding to hundredths is part of what is tested: 500
    // pulses at 120 BPM are 0.0496 s and have to show as 0:00.05.
    return std::string("Warning: PA0091 pos out of range: 10 at ") + time + " (line " + std::to_string(line) + ")\n";
}

const std::string kBeat = "InitBeat,120,4\n";  // 5040 pulses are half a second

// A tick counts from the start of the active beat, not of the chart. At 120 BPM, a BeatShift at 2
// s to 60 BPM starts 20160 pulses in; tick 5040 after it lies one beat, now a full second, later
// and reads 0:03.00. CreateBeatShift only adds such a beat, ActivateBeatShift,0 switches to it,
// and -1 goes back to the initial beat, where tick 5040 reads 0:00.50 again. The sum of shift and
// tick has to fit a signed 32-bit integer, so 10080 + 2147483647 is refused.
std::vector<Case> Cases() {
    // Many rows sit just on one side of a limit, so a small change of a number can carry them
    // across. At 60 BPM, 2 pulses (0.4 ms) make a fake double, while 11 pulses (2.2 ms) or equal
    // pulses don't. For duplicates, 25 pulses (5 ms) are near enough and 101 pulses (20.04 ms) are
    // not. On an edge a distance of 1 clashes and 1.5 doesn't. Speed changes may touch but not
    // overlap: one from 10 lasting 2 admits the next at 12, not at 11.
    return {
        // The text format: blanks, line ends, comments and continued statements.
        {"empty text", "", 0, ""},
        {"blanks and carriage returns vanish", "In itBeat, 12 0,4\r\nE,0,0,1 0,0\r\n", 0, Probe(2, "0:00.00")},
        {"comments count as lines", "#\n,anything\n\n" + kBeat + "E,0,0,10,0\n\n", 0, Probe(5, "0:00.00")},
        {"a hash with more is a command", kBeat + "#E,0,0,1,0\n", 1,
         "Error: PA0004 unrecognized command #E at line 2\n"},
        {"names are case-sensitive", kBeat + "edgenote,0,0,1,0\n", 1,
         "Error: PA0004 unrecognized command edgenote at line 2\n"},
        {"a continued statement reports its last line", kBeat + "E,0,0,#\n#,between\n,skipped\n10,0\n", 0,
         Probe(5, "0:00.00")},
        {"a text ending inside a statement", kBeat + "E,0,0,10,#\n\n\n", 1,
         "Error: PA0005 Expected more statements after ,#\n"},
        {"a trailing comma is one argument more", kBeat + "E,0,0,1,0,\n", 1,
         "Error: PA0002 argument count error in command EdgeNote at line 2.\n"},

        // Literals.
        {"a whole number written with zeros", "InitBeat,120,4.00\nE,0,0,10,5e2\n", 0, Probe(2, "0:00.05")},
        {"a fraction for an integer", "InitBeat,120,4.5\n", 1,
         "Error: PA0003 literal type error in command InitBeat. Wanted literal of type Integer, got 4.5.\n"},
        {"parentheses and a sign behind are negative", kBeat + "E,0,0,(1),0\nE,0,1,2-,5040\n", 0,
         "Warning: PA0091 pos out of range: -1 at 0:00.00 (line 2)\n"
         "Warning: PA0091 pos out of range: -2 at 0:00.50 (line 3)\n"},
        {"an empty argument", kBeat + "E,0,0,,0\n", 1,
         "Error: PA0003 literal type error in command EdgeNote. Wanted literal of type Number, got .\n"},
        {"not a number", "InitBeat,1x0,4\n", 1,
         "Error: PA0003 literal type error in command InitBeat. Wanted literal of type Number, got 1x0.\n"},
        {"an integer beyond 32 bits", kBeat + "E,0,0,1,2147483648\n", 1,
         "Error: PA0003 literal type error in command EdgeNote. Wanted literal of type Integer, got 2147483648.\n"},
        {"infinity is refused", "InitBeat,inf,4\n", 1,
         "Error: PA0003 literal type error in command InitBeat. Wanted literal of type Number, got inf.\n"},
        {"not-a-number is refused", "Offset,NaN\n", 1,
         "Error: PA0003 literal type error in command Offset. Wanted literal of type Number, got NaN.\n"},
        {"beyond a double", "StartAt,1e309\n", 1,
         "Error: PA0003 literal type error in command StartAt. Wanted literal of type Number, got 1e309.\n"},
        {"beyond a float", kBeat + "E,0,0,4e38,0\n", 1,
         "Error: PA0003 literal type error in command EdgeNote. Wanted literal of type Number, got 4e38.\n"},

        // Tempo and beat shifts.
        {"InitBeat sets the tempo", "InitBeat,60,4\nE,0,0,10,5040\n", 0, Probe(2, "0:01.00")},
        {"InitBeatEx takes pulses per bar", "InitBeatEx,240,10080,1\nE,0,0,10,5040\n", 0, Probe(2, "0:00.25")},
        {"a second initial beat", kBeat + "InitBeatEx,120,20160,0\n", 1, "Error: chart refused at line 2\n"},
        {"BeatShift moves later ticks", kBeat + "BeatShift,2,60,4\nE,0,0,10,0\nE,0,0,10,5040\n", 0,
         Probe(3, "0:02.00") + Probe(4, "0:03.00")},
        {"BeatShiftEx likewise", kBeat + "BeatShiftEx,2,60,10080,1\nE,0,0,10,0\n", 0, Probe(3, "0:02.00")},
        {"CreateBeatShift leaves the ticks until activated",
         kBeat + "CreateBeatShift,2,60,4\nE,0,0,10,0\nActivateBeatShift,0\nE,0,0,10,0\nActivateBeatShift,-1\n"
                 "E,0,0,10,5040\n",
         0, Probe(3, "0:00.00") + Probe(5, "0:02.00") + Probe(7, "0:00.50")},
        {"CreateBeatShiftEx likewise", kBeat + "CreateBeatShiftEx,2,60,10080,0\nActivateBeatShift,0\nE,0,0,10,0\n", 0,
         Probe(4, "0:02.00")},
        {"a shift at the last shift's time is taken", kBeat + "BeatShift,2,60,4\nBeatShift,2,30,4\nE,0,0,10,5040\n", 0,
         Probe(4, "0:04.00")},
        {"a shift before the last", kBeat + "BeatShift,2,60,4\nBeatShift,1,60,4\n", 1,
         "Error: chart refused at line 3\n"},
        {"no beat shift to activate", kBeat + "CreateBeatShift,2,60,4\nActivateBeatShift,1\n", 1,
         "Error: PA0201 Beatshift index is out of range: 1, min -1 max 2 at line 3\n"},
        {"an index below -1", kBeat + "ActivateBeatShift,-2\n", 1,
         "Error: PA0201 Beatshift index is out of range: -2, min -1 max 1 at line 2\n"},
        {"a shift with no beat before it", "BeatShift,1,60,4\n", 1,
         "Error: PA0202 no beat covers the start time of BeatShift: 1, at line 1\n"},
        {"a shift before 0 s", kBeat + "CreateBeatShift,-1,60,4\n", 1,
         "Error: PA0202 no beat covers the start time of CreateBeatShift: -1, at line 2\n"},
        {"a tempo of 0", "InitBeat,0,4\n", 1, "Error: PA0007 tempo out of range in command InitBeat: 0, at line 1\n"},
        {"a shift to tempo 0", kBeat + "BeatShiftEx,1,0,20160,0\n", 1,
         "Error: PA0007 tempo out of range in command BeatShiftEx: 0, at line 2\n"},
        {"a bar too long for a pulse", "InitBeat,120,500000\n", 1,
         "Error: PA0006 bar length out of range in command InitBeat: 500000 beats, at line 1\n"},
        {"a tick beyond 32 bits with the shift", kBeat + "BeatShift,1,120,4\nE,0,0,1,2147483647\n", 1,
         "Error: PA0006 pulse out of range in command EdgeNote: 10080 + 2147483647, at line 3\n"},
        {"a shift beyond 32 bits of pulses", kBeat + "BeatShift,300000,120,4\n", 1,
         "Error: PA0006 pulse out of range in command BeatShift: start time 300000, at line 2\n"},

        // The chart's own values and speed changes.
        {"Offset and StartAt leave note times alone", "Offset,0.12\nStartAt,3\nStartAt,1\n" + kBeat + "E,0,0,10,0\n", 0,
         Probe(5, "0:00.00")},
        {"speed changes one after another", "SpeedChangeQ,10,2,1,2,0\nSpeedChangeQ,12,0,2,1,0.5\n", 0, ""},
        {"a speed change inside the last", "SpeedChangeQ,10,2,1,2,0\nSpeedChangeQ,11,1,1,2,0\n", 1,
         "Error: PA0200 Start time of SpeedChangeQ is smaller than previous: 11 < 12 at line 2\n"},
        {"a first speed change before 0 s", "SpeedChangeQ,-1,2,1,2,0\n", 1,
         "Error: PA0200 Start time of SpeedChangeQ is smaller than previous: -1 < 0 at line 1\n"},
        {"a speed change beyond any depth", "SpeedChangeQ,1e300,1,1,2,0\n", 1,
         "Error: PA0006 time out of range in command SpeedChangeQ: 1e+300 + 1, at line 1\n"},

        // Notes.
        {"every edge note name adds a note",
         kBeat + "EdgeNote,0,0,10,0\nE,1,0,10,5040\nECV,0,1,10,10080\nEFAKE,0,0,10,15120\nETSL_T,0,1,10,20160\n"
                 "ETSL_S,0,0,10,25200\nETSL_L,1,1,10,30240\n",
         0,
         Probe(2, "0:00.00") + Probe(3, "0:00.50") + Probe(4, "0:01.00") + Probe(5, "0:01.50") + Probe(6, "0:02.00") +
             Probe(7, "0:02.50") + Probe(8, "0:03.00")},
        {"an edge's length decides its limit", kBeat + "E,0,0,9.002,0\nE,0,2,12,5040\nE,0,3,12.01,10080\n", 0,
         "Warning: PA0091 pos out of range: 12.01 at 0:01.00 (line 4)\n"},
        {"an edge beyond the four", kBeat + "E,2,4,1,0\n", 1, "Error: PA0090 edge out of range: 4, at line 2\n"},
        {"an edge below the four", kBeat + "E,0,-1,1,0\n", 1, "Error: PA0090 edge out of range: -1, at line 2\n"},
        {"an edge note of no kind", kBeat + "E,2,0,1,0\n", 1, "Error: PA0090 kind out of range: 2, at line 2\n"},
        {"every space note name adds a note",
         kBeat + "SpaceNote,0,12.5,1,0\nS,1,12.5,1,5040\nSCV,0,-1,1,10080\nSFAKE,0,12.5,1,15120\n"
                 "STSL_T,1,12.5,1,20160\nSTSL_S,0,12.5,1,25200\nSTSL_L,0,12.5,1,30240\n",
         0,
         "Warning: PA0091 x out of range: 12.5 at 0:00.00 (line 2)\n"
         "Warning: PA0091 x out of range: 12.5 at 0:00.50 (line 3)\n"
         "Warning: PA0091 x out of range: -1 at 0:01.00 (line 4)\n"
         "Warning: PA0091 x out of range: 12.5 at 0:01.50 (line 5)\n"
         "Warning: PA0091 x out of range: 12.5 at 0:02.00 (line 6)\n"
         "Warning: PA0091 x out of range: 12.5 at 0:02.50 (line 7)\n"
         "Warning: PA0091 x out of range: 12.5 at 0:03.00 (line 8)\n"},
        {"a space note outside both ways", kBeat + "S,0,12.5,9.5,5040\n", 0,
         "Warning: PA0091 x out of range: 12.5 at 0:00.50 (line 2)\n"
         "Warning: PA0091 y out of range: 9.5 at 0:00.50 (line 2)\n"},
        {"a space note of no kind", kBeat + "S,-1,1,1,0\n", 1, "Error: PA0090 kind out of range: -1, at line 2\n"},
        {"a note before any beat", "E,0,0,10,0\n", 1,
         "Error: PA0203 a note's time is needed before any InitBeat, at line 1\n"},
        {"every snake point name joins the snake",
         kBeat + "BeginSnake\nSnakeSubQ,1,9.5,0,0\nSQ,1,1,0,5040\nSQCV,1,1,0,10080\nSQFAKE,1,1,0,15120\n"
                 "SQTSL_T,1,1,0,20160\nSQTSL_S,1,1,0,25200\nSQTSL_L,13,1,0,30240\nEndSnake\n",
         0,
         "Warning: PA0091 y out of range: 9.5 at 0:00.00 (line 3)\n"
         "Warning: PA0091 x out of range: 13 at 0:03.00 (line 9)\n"},
        {"a snake point outside a snake", kBeat + "SQ,1,1,0,0\n", 1,
         "Error: PA0213 SnakeSubQ when no snake is active at line 2\n"},
        {"a snake opened twice", "BeginSnake\nBeginSnake\n", 1,
         "Error: PA0211 BeginSnake when another snake is active at line 2\n"},
        {"a snake closed unopened", "EndSnake\n", 1, "Error: PA0212 EndSnake when no snake is active at line 1\n"},
        {"a snake without points", "BeginSnake\nEndSnake\n", 1,
         "Error: PA0214 EndSnake for a snake without points at line 2\n"},
        {"an unclosed snake vanishes quietly", kBeat + "BeginSnake\nSQ,1,1,0,0\n", 0, ""},

        // The checks after the last statement.
        {"edge notes on top of each other", kBeat + "E,0,0,4,10080\nE,0,0,5,10080\nE,0,0,5.5,20160\nE,0,0,7,20160\n", 0,
         "Warning: PA1000 possible duplicate notes found at 0:01.00\n"},
        {"a tap and a link never clash", kBeat + "E,0,0,4,0\nE,1,0,4,0\nS,0,6,4,0\nS,1,6,4,0\n", 0, ""},
        {"space notes close in time and place", "InitBeat,60,4\nS,0,6,4.5,5040\nS,0,6.3,4.7,5065\n", 0,
         "Warning: PA1000 possible duplicate notes found at 0:01.00\n"},
        {"space notes just apart", "InitBeat,60,4\nS,0,6,4.5,5040\nS,0,6.4,4.5,5040\n", 0, ""},
        {"the same place 0.02 s apart", "InitBeat,60,4\nE,0,0,4,5040\nE,0,0,4,5141\n", 0, ""},
        {"notes a fraction of a millisecond apart", "InitBeat,60,4\nE,0,0,1,5040\nE,0,1,1,5042\n", 0,
         "Warning: PA1002 possible 'fake double' notes found at 0:01.00\n"},
        {"both checks at once", "InitBeat,60,4\nE,0,0,1,5040\nE,0,0,1,5042\n", 0,
         "Warning: PA1000 possible duplicate notes found at 0:01.00\n"
         "Warning: PA1002 possible 'fake double' notes found at 0:01.00\n"},
        {"notes at one pulse or 2 ms apart", "InitBeat,60,4\nE,0,0,1,5040\nE,0,1,1,5040\nE,0,2,1,5051\n", 0, ""},
        {"a snake of one point", kBeat + "BeginSnake\nSQ,3,3,0,655200\nSQ,4,4,0,655200\nEndSnake\n", 0,
         "Warning: PA1001 isolated snake sub found at 1:05.00\n"},
        {"a time before 0 s", kBeat + "E,0,0,10,-5040\n", 0, Probe(2, "-0:00.50")},
    };
}

// A statement of each name with one argument too few (or, for those that take none, one too many) names the
// command's class, not the name it was written with.
TEST(CheckChartTable, EveryCommandNameIsKnownAndCountsItsArguments) {
    // Pairs a name as a chart may write it with the one the message must show, such as ECV with
    // EdgeNote, so a row also proves which command a short name leads to.
    struct Name {
        const char* written;
        const char* command;
        // The exact count the command takes, the name itself not included: "E,0,0,10,0" has 4.
        int arguments;
    };
    const std::vector<Name> names = {
        {"InitBeat", "InitBeat", 2},
        {"InitBeatEx", "InitBeatEx", 3},
        {"CreateBeatShift", "CreateBeatShift", 3},
        {"CreateBeatShiftEx", "CreateBeatShiftEx", 4},
        {"BeatShift", "BeatShift", 3},
        {"BeatShiftEx", "BeatShiftEx", 4},
        {"ActivateBeatShift", "ActivateBeatShift", 1},
        {"Offset", "Offset", 1},
        {"StartAt", "StartAt", 1},
        {"SpeedChangeQ", "SpeedChangeQ", 5},
        {"EdgeNote", "EdgeNote", 4},
        {"E", "EdgeNote", 4},
        {"ECV", "EdgeNote", 4},
        {"EFAKE", "EdgeNote", 4},
        {"ETSL_T", "EdgeNote", 4},
        {"ETSL_S", "EdgeNote", 4},
        {"ETSL_L", "EdgeNote", 4},
        {"SpaceNote", "SpaceNote", 4},
        {"S", "SpaceNote", 4},
        {"SCV", "SpaceNote", 4},
        {"SFAKE", "SpaceNote", 4},
        {"STSL_T", "SpaceNote", 4},
        {"STSL_S", "SpaceNote", 4},
        {"STSL_L", "SpaceNote", 4},
        {"SnakeSubQ", "SnakeSubQ", 4},
        {"SQ", "SnakeSubQ", 4},
        {"SQCV", "SnakeSubQ", 4},
        {"SQFAKE", "SnakeSubQ", 4},
        {"SQTSL_T", "SnakeSubQ", 4},
        {"SQTSL_S", "SnakeSubQ", 4},
        {"SQTSL_L", "SnakeSubQ", 4},
        {"BeginSnake", "BeginSnake", 0},
        {"EndSnake", "EndSnake", 0},
    };
    // The count is written out so that a row dropped by mistake fails here; a new row needs it
    // raised. ASSERT stops the test before the loop, since a short list would prove less than the
    // test's name says.
    ASSERT_EQ(names.size(), 33u);
    testing::TempFolder folder;
    for (const Name& name : names) {
        std::string statement = name.written;
        // One argument short where the command takes some, which leaves the bare name for those
        // that take 1, such as Offset. A command that takes none can't go lower, so it gets one
        // too many: EndSnake becomes "EndSnake,1".
        const int written = name.arguments == 0 ? 1 : name.arguments - 1;
        for (int i = 0; i < written; ++i) statement += ",1";
        folder.Write("chart.txt", "#\n" + statement + "\n");
        std::ostringstream out;
        // EXPECT rather than ASSERT lets the loop go on, so one run lists each name that fails.
        EXPECT_EQ(CheckChart((folder.Path() / "chart.txt").string(), out), 1) << name.written;
        EXPECT_EQ(out.str(),
                  std::string("Error: PA0002 argument count error in command ") + name.command + " at line 2.\n")
            << name.written;
    }
}

TEST(CheckChartTable, EveryCaseGivesItsMessagesAndExitCode) {
    testing::TempFolder folder;
    for (const Case& c : Cases()) {
        // The rows share one file name, so the text of the row before has to be replaced in full;
        // a leftover tail would be read as further statements.
        folder.Write("chart.txt", c.text);
        // A new stream for each row, as the output of earlier rows would otherwise stand in front
        // of this one's.
        std::ostringstream out;
        // The code is kept so that both expectations rest on a single call; a second call would
        // print into the same stream again and spoil the comparison of the text.
        const int code = CheckChart((folder.Path() / "chart.txt").string(), out);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(out.str(), c.output) << c.name;
    }
}

// The message carries no PA code, unlike those about the chart's content, and repeats the path
// exactly as it was passed in.
TEST(CheckChartTable, AMissingFileIsAnError) {
    std::ostringstream out;
    EXPECT_EQ(CheckChart("/nonexistent/chart.txt", out), 1);
    EXPECT_EQ(out.str(), "Error: cannot read /nonexistent/chart.txt\n");
}

}  // namespace
}  // namespace zv::packs
