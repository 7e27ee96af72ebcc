#include "chart_test_support.h"
#include "content/chart/line_components.h"

#include "base/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

using testing::Parse;

TEST(BarLines, EveryBarOfEverySegmentUntilTheEnd) {
    const auto parser = Parse("InitBeat,120,4\n");
    const std::vector<int> bars = BarLinePulses(parser->chart->musicTimeZ, LineMaxTime(60.0));
    ASSERT_EQ(bars.size(), 35u);  // every 2 s from 0 up to the last bar before 70 s
    EXPECT_EQ(bars.front(), 0);
    EXPECT_EQ(bars[1], 20160);
    EXPECT_EQ(bars.back(), 34 * 20160);
}

TEST(BarLines, SegmentsStopAtTheNextAndHiddenOrEmptyBarsDrawNone) {
    const auto parser = Parse("InitBeat,120,4\nCreateBeatShiftEx,3,120,10080,1\nCreateBeatShiftEx,5,120,0,0\n"
                              "CreateBeatShiftEx,6,120,-5,0\nCreateBeatShift,7,120,1\n");
    const std::vector<int> bars = BarLinePulses(parser->chart->musicTimeZ, 8.0);
    // 0 and 20160 from the first segment (it ends at pulse 30240), none from the hidden, empty and backward
    // segments, then every beat from 7 s up to 8 s.
    EXPECT_EQ(bars, (std::vector<int>{0, 20160, 70560, 75600}));
}

TEST(BarLines, AnAbsurdBarLengthStopsAtTheMost) {
    log::SetEchoToStderr(false);
    const auto parser = Parse("InitBeatEx,1e9,1,0\n");  // a bar a pulse, and pulses past 32 bits by 70 s
    EXPECT_EQ(BarLinePulses(parser->chart->musicTimeZ, 70.0).size(), kMostBarLines);
    log::SetEchoToStderr(true);
}

TEST(BarLines, AChartWithoutBeatShiftsHasNone) {
    const Chart chart;
    EXPECT_TRUE(BarLinePulses(chart.musicTimeZ, 70.0).empty());
    Chart markable;
    MarkBeatLineGrid(markable, 70.0);  // and the grid marks nothing, without failing
}

TEST(BeatLines, NotesNearASixteenthTakeItsType) {
    const auto silence = log::AddSink([](const log::Record&) {});
    log::SetEchoToStderr(false);
    const auto parser = Parse("InitBeat,120,4\nE,0,0,1,0\nE,0,0,1,1263\nE,0,0,1,2520\nE,0,0,1,5040\n");
    Chart& chart = *parser->chart;
    MarkBeatLineGrid(chart, 1.0);
    EXPECT_EQ(chart.chartCache.FindCornerSign(-1)->type, 4);  // the first registered pulse near the bar start
    EXPECT_EQ(chart.chartCache.FindCornerSign(1262)->type, 1);
    EXPECT_EQ(chart.chartCache.FindCornerSign(2519)->type, 2);
    EXPECT_EQ(chart.chartCache.FindCornerSign(5039)->type, 4);
    log::SetEchoToStderr(true);
}

TEST(BeatLines, BarsShorterThanSixteenPulsesGetNoGrid) {
    const auto parser = Parse("InitBeatEx,120,15,0\nE,0,0,1,0\n");
    MarkBeatLineGrid(*parser->chart, 1.0);  // must end: a step of 0 would never advance
    EXPECT_EQ(parser->chart->chartCache.FindCornerSign(0)->type, 0);
}

}  // namespace
}  // namespace zv
