/*
 * Feeds chart texts to the parser and checks the resulting chart, its row counter, warnings and
 * error messages. Good texts go through Parse, which hands back the parser so that its chart and
 * leftover state can be read. Failing texts go through ErrorOf, which gives the message to
 * compare. Together the cases fix the text rules: blanks, comments, continued lines, literals and
 * what remains after an error.
 */
#include "chart_test_support.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/line_components.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv_exception.h"
#include "content/chart/snake_event_group.h"
#include "content/chart/speed_change_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using testing::ErrorOf;
using testing::Parse;

// Copies the pointers, not the notes, into a vector for indexing, so the chart must outlive the
// result.
std::vector<const NoteEvent*> Notes(const Chart& chart) { return {chart.noteEvents.begin(), chart.noteEvents.end()}; }

// A bars component is present even without any statement.
TEST(ChartFormat, EmptyTextIsAnEmptyChartWithItsBars) {
    const auto parser = Parse("");
    const Chart& chart = *parser->chart;
    ASSERT_EQ(chart.pSystem.size(), 1u);
    EXPECT_NE(dynamic_cast<const BarsComponent*>(chart.pSystem.Find(1)), nullptr);
    EXPECT_TRUE(chart.noteEvents.empty());
    EXPECT_TRUE(parser->warnings.empty());
}

TEST(ChartFormat, TheExampleChartParsesAsDescribed) {
    const std::string text =
        "#,first lines of a chart\n"
        "Offset, 0.12\n"
        "InitBeat,120,4\n"
        "E,0,0,4.5,0\n"
        "S,1,6,4.5,2520\n"
        "BeatShift,2,60,4\n"
        "BeginSnake\n"
        "SQ,6,4.5,0,0\n"
        "SQ,7,5,#\n"
        "0,5040\n"
        "EndSnake\n"
        "SpeedChangeQ,4,1,1,2,0\n";
    const auto parser = Parse(text);
    const Chart& chart = *parser->chart;
    EXPECT_DOUBLE_EQ(chart.offset, 0.12);
    // The text has twelve lines, and the empty rest after the last line break counts as the
    // thirteenth.
    EXPECT_EQ(parser->row, 13);
    // At 120 beats a minute a beat lasts 0.5 s and 5040 pulses, so the shift at 2 s lies 4 beats
    // in: 4 * 5040 = 20160.
    EXPECT_EQ(parser->pulseOffset, 20160);

    const auto notes = Notes(chart);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->pulse, 0);
    EXPECT_EQ(notes[1]->pulse, 2520);
    EXPECT_DOUBLE_EQ(notes[1]->ToTimeDouble(), 0.25);

    ASSERT_EQ(chart.snakes.size(), 1u);
    const SnakeEventGroup& snake = **chart.snakes.begin();
    ASSERT_EQ(snake.subs.size(), 2u);
    const SnakeSubEvent& second = **std::next(snake.subs.begin());
    // Pulses written after a BeatShift count from it: 20160 + 5040 = 25200. The statement itself
    // was split by "#" over two lines.
    EXPECT_EQ(second.pulse, 25200);
    EXPECT_FLOAT_EQ(second.x, 7.0f);
    // One beat at the new tempo of 60 lasts a second, so 2 s + 1 s = 3 s.
    EXPECT_DOUBLE_EQ(second.ToTimeDouble(), 3.0);

    EXPECT_FLOAT_EQ(chart.musicTimeZ.SpeedOfTime(5.5), 2.0f);
    // Speed climbs from 1 to 2 between 4 s and 5 s, which averages 1.5 over one second. Before
    // that the speed is 1, so time 0 lies 4 below the origin.
    EXPECT_FLOAT_EQ(chart.musicTimeZ.TimeToZ(5.0), 1.5f);  // depth 0 where the first change starts
    EXPECT_FLOAT_EQ(chart.musicTimeZ.TimeToZ(0.0), -4.0f);
    EXPECT_TRUE(parser->warnings.empty());
}

// Blanks go even from inside names and numbers: "50 40" reads as 5040 and "4 . 5" as 4.5.
TEST(ChartFormat, BlanksAndCarriageReturnsVanishEverywhere) {
    const auto plain = Parse("InitBeat,120,4\nE,0,0,4.5,0\nE,1,1,2.5,5040\n");
    const auto spaced = Parse("Init Beat , 1 2 0 ,\t4\r\nE,0,0, 4 . 5 ,0\r\n  E , 1,1,2.5,50 40\r\n");
    const auto a = Notes(*plain->chart);
    const auto b = Notes(*spaced->chart);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->pulse, b[i]->pulse);
        EXPECT_FLOAT_EQ(a[i]->Y(), b[i]->Y());
    }
}

// A trailing "#" field asks for more, and the next line that is not a comment supplies it. Here
// "E,0,0,#" and "4.5,0" become "E,0,0,4.5,0".
TEST(ChartFormat, ContinuedStatementsJoinAcrossCommentsAndReportTheirLastLine) {
    const auto parser = Parse("InitBeat,120,4\nE,0,0,#\n#,a comment between\n,skipped as well\n4.5,0\n");
    ASSERT_EQ(parser->chart->noteEvents.size(), 1u);
    EXPECT_FLOAT_EQ((*parser->chart->noteEvents.begin())->Y(), 4.5f);

    EXPECT_EQ(ErrorOf("InitBeat,120,4\nE,0,#\n#\n0,4.5,0,9\n"),
              "Error: PA0002 argument count error in command EdgeNote at line 4.");
}

// "#x" is an unknown command, not a comment, and blank lines still count towards the line number.
// A trailing comma adds an empty argument, and blank lines do not complete a continued statement.
// 1e39 is a valid double but lies beyond the range of a float.
TEST(ChartFormat, MalformedTextsFailWithTheirCodedMessage) {
    const ErrorCase cases[] = {
        {"#x,1\n", "Error: PA0004 unrecognized command #x at line 1"},
        {"\n\nedgenote,0,0,1,0\n", "Error: PA0004 unrecognized command edgenote at line 3"},
        {"InitBeat,120,4\nE,0,0,4.5,#\n\n\n", "Error: PA0005 Expected more statements after ,#"},
        {"InitBeat,120,4,\n", "Error: PA0002 argument count error in command InitBeat at line 1."},
        {"InitBeat,120,4\nE,0,0,4.5\n", "Error: PA0002 argument count error in command EdgeNote at line 2."},
        {"InitBeat,120,4.5\n", "Error: PA0003 literal type error in command InitBeat. Wanted literal of type Integer, got 4.5."},
        {"InitBeat,fast,4\n", "Error: PA0003 literal type error in command InitBeat. Wanted literal of type Number, got fast."},
        {"Offset,Infinity\n", "Error: PA0003 literal type error in command Offset. Wanted literal of type Number, got Infinity."},
        {"Offset,NaN\n", "Error: PA0003 literal type error in command Offset. Wanted literal of type Number, got NaN."},
        {"InitBeat,120,4\nE,0,0,1e39,0\n",
         "Error: PA0003 literal type error in command EdgeNote. Wanted literal of type Number, got 1e39."},
        {"InitBeat,120,4\nE,,0,1,0\n", "Error: PA0003 literal type error in command EdgeNote. Wanted literal of type Integer, got ."},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(ChartFormat, EmptyLinesAfterTheLastStatementAreComments) {
    const auto parser = Parse("InitBeat,120,4\n\n\n\n");
    EXPECT_EQ(parser->row, 5);
    EXPECT_TRUE(parser->warnings.empty());
}

// Both "(1)" and "2-" are read as negative numbers, here -1 and -2.
TEST(ChartFormat, NegativeLiteralsInParenthesesOrWithTheSignBehind) {
    const auto parser = Parse("InitBeat,120,4\nE,0,0,(1),5040\nE,0,1,2-,5040\n");
    const auto notes = Notes(*parser->chart);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_FLOAT_EQ(notes[0]->Y(), -1.0f);
    EXPECT_FLOAT_EQ(notes[1]->Y(), -2.0f);
    EXPECT_EQ(parser->warnings.size(), 2u);  // both stand below the field
}

TEST(ChartFormat, AnErrorKeepsWhatTheStatementsBeforeItAdded) {
    ParsaZorv parser;
    EXPECT_THROW(parser.Execute("InitBeat,120,4\nE,0,0,1,0\nE,2,0,1,0\n"), ParsaZorvException);
    EXPECT_EQ(parser.chart->noteEvents.size(), 1u);
    EXPECT_EQ(parser.row, 3);
}

// A snake enters the chart at EndSnake. Until then its points are held in currentGroup, which is
// where both remain here.
TEST(ChartFormat, AnUnclosedSnakeVanishesWithoutComplaint) {
    const auto parser = Parse("InitBeat,120,4\nBeginSnake\nSQ,1,1,0,0\nSQ,2,2,0,100\n");
    EXPECT_TRUE(parser->chart->snakes.empty());
    ASSERT_TRUE(parser->currentGroup);
    EXPECT_EQ(parser->currentGroup->subs.size(), 2u);
    EXPECT_TRUE(parser->warnings.empty());
}

}  // namespace
}  // namespace zv
