// A dense stretch of a long chart, judged with ten fingers down: after the first frames, a frame allocates nothing.
#include "allocation_counter.h"
#include "judge_fixture.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing::ManualJudgeClocks;
using testing::RecordingHost;

TEST(JudgeAllocationTest, AJudgingFrameAllocatesNothing) {
    // Eight notes a beat at 120 a minute for four minutes: 16 notes a second, links and snakes among them.
    std::string text = "InitBeat,120,4\n";
    for (int i = 0; i < 4000; ++i) {
        const int tick = 5040 + i * 630;
        text += (i % 3 == 0 ? "S,1," : "S,0,") + std::to_string(1 + i % 10) + ",4.5," + std::to_string(tick) + "\n";
        if (i % 40 == 0) {
            text += "BeginSnake\nSQ,6,3,0," + std::to_string(tick) + "\nSQ,7,3,0," + std::to_string(tick + 5040) +
                    "\nSQ,6,3,0," + std::to_string(tick + 10080) + "\nEndSnake\n";
        }
    }
    auto chart = testing::ParseChart(text);
    ManualJudgeClocks clocks;
    RecordingHost host;
    host.hp.reserve(20'000);  // the recording is the test's, not the judge's
    JudgeSession session(*chart, clocks, host, testing::Identity(), {});
    // Ten fingers held across the frame and the snake's path: every frame offers them to links and snakes.
    std::vector<TouchEvent> downs;
    for (int id = 1; id <= 10; ++id) {
        downs.push_back({TouchPhase::Began, id, static_cast<float>(id), id == 10 ? 3.0f : 4.5f, 59.0 + testing::kInputAhead});
    }
    clocks.song = 59.0f;
    session.Pump(downs);
    for (int frame = 0; frame < 30; ++frame) {  // warm up the scratch lists
        clocks.song += 1.0f / 60.0f;
        session.Pump({});
    }
    long allocations = 0;
    {
        const testing_support::AllocationScope scope;
        for (int frame = 0; frame < 120; ++frame) {
            clocks.song += 1.0f / 60.0f;
            session.Update(1.0f / 60.0f, clocks.song);
            session.Pump({});
        }
        allocations = scope.Count();
    }
    EXPECT_GT(session.System().SlotCount.GetCount(EJudgeResult::Decrypted), 0);
    EXPECT_LT(session.System().ActiveJudgerCount(), 200u);  // only what is near the judge clock
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace zv
