// The busy overlay's count, mask and animation clock, the important-action lock and the two action helpers.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "engine/scene/world.h"
#include "online/client_fixture.h"
#include "online/host/busy_overlay.h"
#include "online/host/important_action.h"
#include "online/host/important_action_lock.h"
#include "online/host/operation_host.h"

namespace zv::online_testing {
namespace {

// A release drops the mask and the input catch at once, even with one user left, while the fade
// obeys the count. Two users and one release leave the count at 1, with no mask but the picture
// still opaque.
TEST(BusyOverlayTest, MaskFollowsEachReleaseWhileTheAnimationFollowsTheCount) {
    ProcessingAnimationController overlay;
    overlay.Activate();
    overlay.Step(0.1f);
    const float clockAfterOne = overlay.AnimationTime();
    overlay.Activate();  // a second user does not restart the clock
    EXPECT_EQ(overlay.AnimationTime(), clockAfterOne);
    overlay.Inactivate();
    EXPECT_EQ(overlay.UseCount(), 1);
    EXPECT_FALSE(overlay.MaskShown());
    EXPECT_FALSE(overlay.CatchesInput());
    // 30 steps of 0.05 make 1.5 s, ample time for a fade-out to show if the first release had
    // wrongly begun one.
    for (int i = 0; i < 30; ++i) overlay.Step(0.05f);
    EXPECT_FLOAT_EQ(overlay.Opacity(), 1.0f);
    overlay.Inactivate();
    // With the count at 0, these 0.35 s must be enough to fade from 1 to 0.
    for (int i = 0; i < 7; ++i) overlay.Step(0.05f);
    EXPECT_FLOAT_EQ(overlay.Opacity(), 0.0f);
}

// The count is not clamped at zero. An early release takes it to -1, the next Activate brings it
// to 0 and raises no mask, and the one after that reaches 1 and does.
TEST(BusyOverlayTest, ACountBelowZeroRaisesNoMaskThatNobodyLowers) {
    ProcessingAnimationController overlay;
    overlay.Inactivate();  // released before it was acquired
    overlay.Activate();
    EXPECT_EQ(overlay.UseCount(), 0);
    EXPECT_FALSE(overlay.MaskShown());
    overlay.Activate();
    EXPECT_TRUE(overlay.MaskShown());
}

// The picture index must stay in 0 to 4 and the clock below kCycle whatever the step length, or
// the index would run past the last picture.
TEST(BusyOverlayTest, PictureStaysWithinTheFiveForLongFrames) {
    ProcessingAnimationController overlay;
    overlay.Activate();
    // One overlay serves all 54 steps, so a new step length starts from the phase the previous one
    // left behind.
    for (float frame : {0.01f, 0.2f, 0.333f, 0.3333f, 1.0f, 2.7f}) {
        for (int i = 0; i < 9; ++i) {
            overlay.Step(frame);
            EXPECT_GE(overlay.Picture(), 0) << frame;
            EXPECT_LE(overlay.Picture(), 4) << frame;
            EXPECT_LT(overlay.AnimationTime(), ProcessingAnimationController::kCycle) << frame;
        }
    }
}

// Join is tied to the count and not to the fade: the overlay itself is never stepped here, yet the
// routine ends on the world step after the second release.
TEST(BusyOverlayTest, JoinEndsOnceNobodyUsesTheOverlay) {
    ManualClock clock;
    World world(clock);
    OperationHost host(world);
    ProcessingAnimationController overlay;
    overlay.Activate();
    overlay.Activate();
    RoutineHandle join = host.Run(overlay.Join());
    overlay.Inactivate();
    world.Step(0.016);
    EXPECT_TRUE(join.Running());
    overlay.Inactivate();
    world.Step(0.016);
    EXPECT_FALSE(join.Running());
}

// Taking the lock also takes one use of the overlay, and releasing gives it back. Reason::None is
// refused, leaving the release function empty and the count untouched.
TEST(ImportantActionLockTest, OneHolderAndAReleaseThatWorksOnce) {
    ProcessingAnimationController overlay;
    ImportantActionLock lock(overlay);
    ImportantActionLock::Unlock unlock;
    EXPECT_FALSE(lock.TryGetLock(ImportantActionLock::Reason::None, unlock));
    EXPECT_FALSE(unlock);
    EXPECT_EQ(overlay.UseCount(), 0);

    ASSERT_TRUE(lock.TryGetLock(ImportantActionLock::Reason::Network_CloudSaving_Synchronize, unlock));
    EXPECT_EQ(overlay.UseCount(), 1);
    ImportantActionLock::Unlock second;
    // A refusal must not overwrite the reason recorded by the present holder.
    EXPECT_FALSE(lock.TryGetLock(ImportantActionLock::Reason::Network_PlatformUser_SignOut, second));
    EXPECT_EQ(lock.LockReason(), ImportantActionLock::Reason::Network_CloudSaving_Synchronize);

    unlock();
    // A second call must do nothing. If it released again, the overlay's count would end at -1
    // instead of 0.
    unlock();
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(overlay.UseCount(), 0);
    // An old release does nothing to a later holder.
    ASSERT_TRUE(lock.TryGetLock(ImportantActionLock::Reason::Network_PlatformUser_Authenticate, second));
    // This release belongs to the first holding, which is over. Were it to free the lock now, the
    // holder of second would lose it halfway through its action.
    unlock();
    EXPECT_TRUE(lock.IsLocked());
    second();
    EXPECT_FALSE(lock.IsLocked());
}

// The world is built on the clock and the host on the world, so the members must stay declared in
// this order: they are constructed from top to bottom and destroyed in reverse.
class ActionHelperTest : public ::testing::Test {
protected:
    ActionHelperTest() : world_(clock_), host_(world_) {}
    void Frame() {
        clock_.Advance(0.016);
        world_.Step(0.016);
    }
    ManualClock clock_;
    World world_;
    OperationHost host_;
    RecordingUi ui_;
};

// The run is counted before the first wait, and the attempt itself reports no success. The
// caller's predicate judges that from the counter, which must outlive the routine.
Routine Attempt(int* runs, int succeedOn) {
    ++*runs;
    (void)succeedOn;
    co_await NextFrame{};
}

TEST_F(ActionHelperTest, TakeImportantActionUnlocksBeforeTheResultAndEndsTheFrameAfter) {
    // Keeps the completion callback so that the test chooses the moment the action finishes.
    std::function<void(int)> deliver;
    std::vector<std::string> order;
    RoutineHandle handle = host_.Run(TakeImportantAction<int>(
        [&](std::function<void(int)> done) { deliver = std::move(done); },
        [&](int value) { order.push_back("result " + std::to_string(value)); }, [&] { order.push_back("unlock"); }));
    Frame();
    EXPECT_TRUE(handle.Running());
    // Both callbacks run inside this call, unlock first, so the result callback already finds the
    // lock released. The routine itself ends on the next frame.
    deliver(7);
    EXPECT_EQ(order, (std::vector<std::string>{"unlock", "result 7"}));
    Frame();
    EXPECT_FALSE(handle.Running());
}

TEST_F(ActionHelperTest, RetryableActionAsksAtMostRetryTimesAndReports) {
    struct Case {
        int succeedOnRun;  // 0 never
        std::deque<bool> answers;
        int expectRuns;
        int expectQuestions;
        bool expectResult;
    };
    // With 3 retries there are at most 3 questions and 4 runs. In the last row runs 1 and 2 fail,
    // each followed by a yes, and run 3 succeeds, leaving the third answer unasked for.
    const Case cases[] = {
        {1, {}, 1, 0, true},                          // first attempt succeeds: no dialog
        {0, {true, true, true, true}, 4, 3, false},   // asked three times, four runs
        {0, {false}, 1, 1, false},                    // the player declines
        {3, {true, true, true}, 3, 2, true},
    };
    for (const auto& c : cases) {
        int runs = 0;
        std::optional<bool> result;
        ui_.questions.clear();
        ui_.answers = c.answers;
        RoutineHandle handle = host_.Run(RetryableImportantAction(
            &ui_, 3, "title", "content", [&] { return Attempt(&runs, c.succeedOnRun); },
            [&] { return c.succeedOnRun != 0 && runs >= c.succeedOnRun; }, [&](bool ok) { result = ok; }));
        // The bound of 20 frames turns a routine that hangs into a failed check, since result
        // would still be empty.
        for (int i = 0; i < 20 && handle.Running(); ++i) Frame();
        EXPECT_EQ(runs, c.expectRuns);
        EXPECT_EQ(int(ui_.questions.size()), c.expectQuestions);
        EXPECT_EQ(result, c.expectResult);
    }
}

}  // namespace
}  // namespace zv::online_testing
