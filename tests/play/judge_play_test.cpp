// A chart and a touch script through the real judge, at several frame rates.
#include "judge_fixture.h"

#include "content/chart/note_event.h"
#include "core/handover/global_static_info.h"
#include "play/judge/one_slot_judgers.h"
#include "play/judge/slider_judge.h"
#include "play/play_record.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::ManualJudgeClocks;
using testing::ParseChart;
using testing::PlayScript;
using testing::RecordingHost;
using testing::ScriptTouch;

// 120 beats a minute: a beat is 5040 ticks and half a second.
constexpr const char* kChart = R"(InitBeat,120,4
S,0,6,4.5,10080
S,0,3,4.5,20160
S,1,9,4.5,30240
E,0,0,4.5,40320
BeginSnake
SQ,6,4.5,0,50400
SQ,6,4.5,0,55440
EndSnake
SFAKE,0,6,4.5,60480
)";

const std::vector<ScriptTouch> kScript = {
    {0.953, 1, TouchPhase::Began, 6, 4.5},  {1.0, 1, TouchPhase::Ended, 6, 4.5},    // perfect, 47 ms early
    {2.1, 2, TouchPhase::Began, 3, 4.5},    {2.15, 2, TouchPhase::Ended, 3, 4.5},   // good, late
    {2.9, 3, TouchPhase::Began, 9, 4.5},    {3.1, 3, TouchPhase::Ended, 9, 4.5},    // held over the link
    {4.99, 4, TouchPhase::Began, 6, 4.5},   {5.3, 4, TouchPhase::Moved, 6.2f, 4.5}, // the snake, held through
    {5.6, 4, TouchPhase::Ended, 6.2f, 4.5},
};  // the edge tap at 4 s is never touched; the fake note at 6 s is never judged

BestScoreItem PlayAt(double fps, std::vector<ScriptTouch> script = kScript) {
    auto chart = ParseChart(kChart);
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    PlayScript(session, clocks, script, fps, 7.0);
    return MakePlayRecord(OutcomeOf(session, "s/test/detected", true));
}

TEST(JudgePlayTest, ScriptGivesTheRecord) {
    GlobalStaticInfo::ResetJudgeTimingStats();
    const BestScoreItem record = PlayAt(60);
    EXPECT_EQ(record.decrypted, 4);  // the tap, the link, both snake slots
    EXPECT_EQ(record.received, 1);
    EXPECT_EQ(record.lost, 1);
    EXPECT_EQ(record.decryptedEarly, 1);
    EXPECT_EQ(record.decryptedLate, 0);
    EXPECT_EQ(record.receivedLate, 1);
    EXPECT_EQ(record.receivedEarly, 0);
    EXPECT_EQ(record.maxCombo, 3);
    EXPECT_EQ(record.combo, 2);
    EXPECT_EQ(record.score, (4 * 1'010'000 + 500'000 - 10'000) / 6);
    EXPECT_EQ(record.flags, BestScoreItem::FLAG_CLR);
    // -47 ms is 5 ms bin 10 (and 10 ms bin 5); +100 ms is bin 40, cut to 39.
    EXPECT_EQ(GlobalStaticInfo::JudgeTimingStats5ms[10], 1);
    EXPECT_EQ(GlobalStaticInfo::JudgeTimingStats[5], 1);
    EXPECT_EQ(GlobalStaticInfo::JudgeTimingStats5ms[38], 1);
}

TEST(JudgePlayTest, SameTapsScoreTheSameAtEveryFrameRate) {
    const BestScoreItem at60 = PlayAt(60);
    for (const double fps : {30.0, 144.0, 20.0}) {
        const BestScoreItem other = PlayAt(fps);
        EXPECT_EQ(other.score, at60.score) << fps;
        EXPECT_EQ(other.decrypted, at60.decrypted) << fps;
        EXPECT_EQ(other.received, at60.received) << fps;
        EXPECT_EQ(other.lost, at60.lost) << fps;
        EXPECT_EQ(other.decryptedEarly, at60.decryptedEarly) << fps;
        EXPECT_EQ(other.maxCombo, at60.maxCombo) << fps;
    }
}

TEST(JudgePlayTest, TouchKeepsItsStampThroughALongFrame) {
    auto chart = ParseChart("InitBeat,120,4\nS,0,6,4.5,10080\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    clocks.song = 0.9f;
    session.Pump({});
    // The finger came down exactly on the note, but the frame that reads it ends 0.11 s later.
    clocks.song = 1.11f;
    const TouchEvent down{TouchPhase::Began, 7, 6.0f, 4.5f, 1.0 + testing::kInputAhead};
    session.Pump(std::span(&down, 1));
    EXPECT_EQ(session.System().SlotCount.GetCount(EJudgeResult::Decrypted), 1);
    EXPECT_EQ(session.System().imperfectEarly + session.System().imperfectLate, 0);
    EXPECT_EQ(session.trueScore, 1'010'000);
    // The slot's own life change, then the on-time perfect's, which is worth no life of its own.
    const std::vector<std::pair<EJudgeResult, float>> expected{{EJudgeResult::Decrypted, 1.0f}, {EJudgeResult::Decrypted, 0.0f}};
    EXPECT_EQ(host.hp, expected);
}

TEST(JudgePlayTest, TouchesBeforeTheSongSoundsAreNeitherJudgedNorConsumed) {
    auto chart = ParseChart("InitBeat,120,4\nS,1,6,4.5,10080\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    host.playing = false;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    clocks.song = 0.5f;
    const TouchEvent down{TouchPhase::Began, 3, 6.0f, 4.5f, 0.5 + testing::kInputAhead};
    session.Pump(std::span(&down, 1));
    EXPECT_FALSE(session.Touches().possible.at(3)->userData.consumedTap);
    host.playing = true;
    clocks.song = 1.0f;
    session.Pump({});
    EXPECT_EQ(session.System().SlotCount.GetCount(EJudgeResult::Decrypted), 1);  // the held finger takes the link
}

TEST(JudgePlayTest, EqualRanksJudgeBothNotesAndNearerCentreCannotBeatTwentyMilliseconds) {
    // Two taps at one place and one moment: one touch takes both.
    auto twin = ParseChart("InitBeat,120,4\nS,0,6,4.5,10080\nS,0,6,4.5,10080\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession both(*twin, clocks, host, testing::Identity(), {});
    PlayScript(both, clocks, {{1.0, 1, TouchPhase::Began, 6, 4.5}}, 60, 1.5);
    EXPECT_EQ(both.System().SlotCount.GetCount(EJudgeResult::Decrypted), 2);

    // 20 ms apart, the later one touched dead centre: the earlier still wins.
    auto near = ParseChart("InitBeat,120,4\nS,0,4,4.5,10080\nS,0,6,4.5,10282\n");
    JudgeSession one(*near, clocks, host, testing::Identity(), {});
    PlayScript(one, clocks, {{1.01, 1, TouchPhase::Began, 6, 4.5}}, 60, 1.05);
    const auto& judgers = one.System().Judgers();
    EXPECT_EQ(static_cast<OneSlotJudgeTouching&>(*judgers[0]).Slot().Result(), EJudgeResult::Decrypted);
    EXPECT_EQ(static_cast<OneSlotJudgeTouching&>(*judgers[1]).Slot().Result(), EJudgeResult::None);
}

TEST(JudgePlayTest, AllPerfectShowsOnceAtTheLastJudgement) {
    auto chart = ParseChart("InitBeat,120,4\nS,0,6,4.5,10080\nS,0,6,4.5,20160\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    int forgotNothing = 0;
    auto connection = session.events.forgotNothing.Connect([&] { ++forgotNothing; });
    PlayScript(session, clocks, {{1.0, 1, TouchPhase::Began, 6, 4.5}, {2.0, 2, TouchPhase::Began, 6, 4.5}}, 60, 3.0);
    EXPECT_EQ(forgotNothing, 1);
    EXPECT_EQ(host.apfc, std::vector<bool>{false});
    const BestScoreItem record = MakePlayRecord(OutcomeOf(session, "c", true));
    EXPECT_EQ(record.flags, 7);
    EXPECT_EQ(record.score, 1'010'000);
}

TEST(JudgePlayTest, ElevenFingersAndALostFingerUpKeepATrueRecord) {
    std::string text = "InitBeat,120,4\n";
    std::vector<ScriptTouch> script;
    for (int i = 0; i < 11; ++i) {
        text += "S,0," + std::to_string(1 + i) + ",4.5," + std::to_string(10080 + 5040 * i) + "\n";
        // Every finger goes down on its note and never comes up.
        script.push_back({1.0 + 0.5 * i, 100 + i, TouchPhase::Began, static_cast<float>(1 + i), 4.5f});
    }
    auto chart = ParseChart(text);
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    PlayScript(session, clocks, script, 60, 7.0);
    EXPECT_EQ(session.System().SlotCount.GetCount(EJudgeResult::Decrypted), 11);
    EXPECT_EQ(session.maxCombo, 11);
}

TEST(SliderJudgeTest, SlotTimesFollowTheHalfBeat) {
    // One beat, not last: head, head + half and the tail.
    EXPECT_EQ(SliderSlotTimes(5.0f, 0.25f, 5.5f), (std::vector<float>{5.0f, 5.25f, 5.5f}));
    // Last and shorter than half a beat: only the head.
    EXPECT_EQ(SliderSlotTimes(5.0f, 0.25f, 5.01f), std::vector<float>{5.0f});
}

TEST(SliderJudgeTest, AbsurdTempoNeitherHangsNorLeavesASegmentWithoutSlots) {
    // A negative half beat stops after the head; a tail before the head still gets its one slot.
    EXPECT_EQ(SliderSlotTimes(5.0f, -0.25f, 6.0f), std::vector<float>{5.0f});
    EXPECT_EQ(SliderSlotTimes(5.0f, 0.25f, 4.0f), std::vector<float>{5.0f});
    // A half beat too small to move a float on stops too.
    EXPECT_EQ(SliderSlotTimes(1.0e7f, 1.0e-6f, 2.0e7f).size(), 1u);

    // Through the parser: a negative tempo puts the tail before the head.
    auto chart = ParseChart("InitBeat,-120,4\nBeginSnake\nSQ,6,4.5,0,5040\nSQ,6,4.5,0,10080\nEndSnake\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    EXPECT_EQ(session.all, 1);
}

TEST(SliderJudgeTest, LettingGoBrieflyShowsButLosesNothing) {
    auto chart = ParseChart("InitBeat,120,4\nBeginSnake\nSQ,6,4.5,0,10080\nSQ,6,4.5,0,20160\nEndSnake\n");
    ManualJudgeClocks clocks;
    RecordingHost host;
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    std::vector<bool> realLosses;
    auto connection = session.events.snakeState.Connect(
        [&](const SnakeEventGroup&, float, glm::vec2, EJudgeResult r, bool real) {
            if (r == EJudgeResult::Lost) realLosses.push_back(real);
        });
    PlayScript(session, clocks,
               {{0.99, 1, TouchPhase::Began, 6, 4.5}, {1.3, 1, TouchPhase::Ended, 6, 4.5},
                {1.35, 2, TouchPhase::Began, 6, 4.5}, {2.2, 2, TouchPhase::Ended, 6, 4.5}},
               100, 2.5);
    EXPECT_EQ(session.System().SlotCount.GetCount(EJudgeResult::Lost), 0);
    EXPECT_EQ(session.System().SlotCount.GetCount(EJudgeResult::Decrypted), session.all);
    ASSERT_FALSE(realLosses.empty());
    EXPECT_FALSE(realLosses.front());  // shown as let go, not judged
}

}  // namespace
}  // namespace zv
