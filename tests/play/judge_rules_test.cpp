// The judge's side rules: early/late hints, the battle's score reports and the special CV notes.
#include "judge_fixture.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::ManualJudgeClocks;
using testing::ParseChart;
using testing::PlayScript;
using testing::RecordingHost;

struct Hint {
    HintSide side;
    bool bold;
    friend bool operator==(const Hint&, const Hint&) = default;
};

std::vector<Hint> HintsFor(int mode, double touch) {
    auto chart = ParseChart("InitBeat,120,4\nS,0,6,4.5,10080\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeOptions options;
    options.earlyLateDisplay = mode;
    JudgeSession session(*chart, clocks, host, testing::Identity(), options);
    std::vector<Hint> hints;
    auto connection = session.events.hint.Connect([&](HintSide side, bool bold) { hints.push_back({side, bold}); });
    PlayScript(session, clocks, {{touch, 1, TouchPhase::Began, 6, 4.5}}, 60, 1.5);
    return hints;
}

TEST(JudgeRulesTest, EarlyLateHintsByMode) {
    // Mode 0 shows goods only, bold; mode 1 perfects too, bold for a good; other modes nothing.
    EXPECT_EQ(HintsFor(0, 0.95), std::vector<Hint>{});
    EXPECT_EQ(HintsFor(1, 0.95), (std::vector<Hint>{{HintSide::Early, false}}));
    EXPECT_EQ(HintsFor(1, 1.05), (std::vector<Hint>{{HintSide::Late, false}}));
    // A good 0.1 s late is judged in a frame after the note: late by the frame's clock.
    EXPECT_EQ(HintsFor(0, 1.1), (std::vector<Hint>{{HintSide::Late, true}}));
    EXPECT_EQ(HintsFor(1, 1.1), (std::vector<Hint>{{HintSide::Late, true}}));
    EXPECT_EQ(HintsFor(2, 1.1), std::vector<Hint>{});
}

TEST(JudgeRulesTest, BattleReportsAreAtMostOneATenthOfASecond) {
    auto chart = ParseChart("InitBeat,120,4\nS,0,3,4.5,10080\nS,0,9,4.5,10584\nS,0,6,4.5,15120\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeOptions options;
    options.battle = true;
    JudgeSession session(*chart, clocks, host, testing::Identity(), options);
    std::vector<BattleScoreReport> reports;
    auto connection = session.events.battleScore.Connect([&](const BattleScoreReport& r) { reports.push_back(r); });
    // Notes at 1.0, 1.05 and 1.5 s: the second report comes 0.05 s after the first and is dropped.
    PlayScript(session, clocks,
               {{1.0, 1, TouchPhase::Began, 3, 4.5}, {1.05, 2, TouchPhase::Began, 9, 4.5}, {1.5, 3, TouchPhase::Began, 6, 4.5}},
               60, 2.0);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].totalNote, 1);
    EXPECT_EQ(reports[1].totalNote, 3);
}

TEST(JudgeRulesTest, MissedSpecialCVNotesCostLifeAndTheLastOneFailsThePlay) {
    auto chart = ParseChart("InitBeat,120,4\nSCV,0,6,4.5,10080\nSCV,0,3,4.5,15120\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeOptions options;
    options.allowCVNotes = true;
    JudgeSession::SpecialCVSuddenDeath = true;
    JudgeSession session(*chart, clocks, host, testing::Identity(), options);
    PlayScript(session, clocks, {}, 60, 2.0);
    EXPECT_EQ(host.special, -100'000 * 2 - 1'000'000);
    EXPECT_EQ(session.stageCV, 1);  // the two came within three seconds

    JudgeSession::SpecialCVSuddenDeath = false;
    RecordingHost lenient;
    auto again = ParseChart("InitBeat,120,4\nSCV,0,6,4.5,10080\nSCV,0,3,4.5,15120\n");
    JudgeSession mild(*again, clocks, lenient, testing::Identity(), options);
    PlayScript(mild, clocks, {}, 60, 2.0);
    EXPECT_EQ(lenient.special, -200'000);
    JudgeSession::SpecialCVSuddenDeath = true;
}

}  // namespace
}  // namespace zv
