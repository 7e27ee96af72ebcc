/*
 * Drives callback tweens through a whole world on a manual clock and checks when their callbacks
 * run. Anim calls the step callback once at the start, the AnimRunner component calls it again as
 * frames pass, and the returned AnimWait tells when the tween is over. The calls name no world or
 * runner, so the fixture adds a runner before a test starts a tween. Time moves only through Step,
 * which makes frame counts predictable up to rounding.
 */
#include "base/clock.h"
#include "engine/anim/anim_runner.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// An empty component, needed because routines are started on a component and tween targets are
// held by reference to one.
class Host : public Component {};

// Notes the frame in which the wait let it go on. Both pointers are used after the suspension, so
// they must outlive the routine.
Routine WaitForTween(AnimWait wait, World* world, int64_t* resumedIn) {
    co_await wait;
    *resumedIn = world->Time().frameCount;
}

class QuickAnimationTest : public ::testing::Test {
protected:
    QuickAnimationTest() : world_(clock_) {
        Object& holder = world_.CreateObject("Runner");
        holder.AddComponent<AnimRunner>();
    }
    // The clock moves first and the world then steps by the same amount, so the two stay in
    // agreement.
    void Step(int frames = 1, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(seconds);
            world_.Step(seconds);
        }
    }
    // Declared before the world, which is built on it and so must also be destroyed before it.
    ManualClock clock_;
    World world_;
};

TEST_F(QuickAnimationTest, FirstCallInsideTheCallLastCallExactlyOne) {
    std::vector<float> seen;
    int finishes = 0;
    int64_t finishedIn = -1;
    AnimWait wait = Anim::QuickAnimation<int>(
        7, 1.0f, Ease::OutSine,
        [&](int target, float v) {
            EXPECT_EQ(target, 7);
            seen.push_back(v);
        },
        [&] {
            ++finishes;
            finishedIn = world_.Time().frameCount;
        });
    // No frame has run yet: this value came from inside the call itself.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_FALSE(wait.Finished());
    Step(70);
    // One second takes 60 steps, or 61 if the summed frame times fall just short, plus the call
    // made at the start.
    EXPECT_GE(seen.size(), 61u);
    EXPECT_LE(seen.size(), 62u);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(wait.Finished());
    // With one call at the start and one per frame, the last of 61 calls falls in frame 60.
    EXPECT_EQ(finishedIn, int64_t(seen.size() - 1));
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(QuickAnimationTest, StandsStillWhileTimeIsStopped) {
    std::vector<float> seen;
    Anim::QuickLinearAnimation<int>(0, 0.5f, [&](int, float v) { seen.push_back(v); });
    world_.MutableTime().timeScale = 0.0f;
    Step(5);
    // A stopped clock does not stop the calls: one at the start and five from the steps, all with
    // 0.
    EXPECT_EQ(seen, std::vector<float>(6, 0.0f));
    world_.MutableTime().timeScale = 1.0f;
    Step(40);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(AnimRunner::Instance()->RunningCount(), 0u);
}

TEST_F(QuickAnimationTest, ZeroOrNegativeDurationReachesOneAtTheFirstStep) {
    world_.MutableTime().timeScale = 0.0f;  // where 0 / 0 used to hand out not-a-number
    for (float duration : {0.0f, -2.0f}) {
        std::vector<float> seen;
        int finishes = 0;
        AnimWait wait = Anim::QuickAnimation<int>(
            0, duration, Ease::InCubic, [&](int, float v) { seen.push_back(v); }, [&] { ++finishes; });
        EXPECT_EQ(seen, std::vector<float>{0.0f});
        // One step is enough even though scaled time adds nothing, so a duration of zero or less
        // must be handled without dividing by it.
        Step();
        EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f})) << duration;
        EXPECT_EQ(finishes, 1);
        EXPECT_TRUE(wait.Finished());
        Step(3);
        EXPECT_EQ(seen.size(), 2u);
    }
    std::vector<float> linear;
    Anim::QuickLinearAnimation<int>(0, 0.0f, [&](int, float v) { linear.push_back(v); });
    Step();
    EXPECT_EQ(linear, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(QuickAnimationTest, AWaitingRoutineResumesInTheFrameTheTweenFinished) {
    Object& object = world_.CreateObject("waiter");
    Host& host = object.AddComponent<Host>();
    int64_t finishedIn = -1;
    int64_t resumedIn = -1;
    AnimWait wait = Anim::QuickAnimation<int>(
        0, 0.1f, Ease::Linear, [](int, float) {}, [&] { finishedIn = world_.Time().frameCount; });
    host.StartRoutine(WaitForTween(wait, &world_, &resumedIn));
    Step(10);
    // Both frame numbers start at -1 and would compare equal if nothing had run, so this makes
    // sure the tween did finish.
    ASSERT_GT(finishedIn, 0);
    EXPECT_EQ(resumedIn, finishedIn);
}

TEST_F(QuickAnimationTest, ATweenStartedWhenAnotherEndsStepsFromTheNextFrame) {
    std::vector<float> hue;
    Anim::QuickLinearAnimation<int>(
        0, 2.0f * float(kFrame), [&](int, float v) { hue.push_back(v * 6.5f); },
        [&] {
            // Runs inside the first tween's finish, while the runner is still stepping. Its
            // opening call adds the second 6.5 at once; the next two frames add 6.75 and 7.
            Anim::QuickLinearAnimation<int>(0, 2.0f * float(kFrame), [&](int, float v) { hue.push_back(6.5f + v * 0.5f); });
        });
    Step(5);
    EXPECT_EQ(hue, (std::vector<float>{0.0f, 3.25f, 6.5f, 6.5f, 6.75f, 7.0f}));
    EXPECT_EQ(AnimRunner::Instance()->RunningCount(), 0u);
}

TEST_F(QuickAnimationTest, ATweenOfADestroyedTargetEndsQuietly) {
    Object& target = world_.CreateObject("target");
    Host& host = target.AddComponent<Host>();
    int calls = 0;
    bool finished = false;
    AnimWait wait = Anim::QuickAnimation<Ref<Host>>(
        Ref<Host>(&host), 1.0f, Ease::Linear, [&](Ref<Host> h, float) { calls += h ? 1 : 100; },
        [&] { finished = true; });
    Step(2);
    world_.Destroy(target);
    Step(5);
    // One call at the start and two from the steps. A call with a dead reference would have added
    // 100.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(finished);
    // The wait is over although the finish callback was skipped; otherwise a routine awaiting it
    // would hang.
    EXPECT_TRUE(wait.Finished());
}

TEST_F(QuickAnimationTest, OneRunnerSurvivesLoadsAndLaterOnesRemoveThemselves) {
    Step();  // the runner keeps itself across loads when it starts
    AnimRunner* first = AnimRunner::Instance();
    ASSERT_NE(first, nullptr);
    // The new scene brings a runner of its own, which has to give way to the one that was kept.
    world_.Scenes().Define("Next", [](Scene& scene) { scene.CreateRoot("Runner").AddComponent<AnimRunner>(); });
    world_.Scenes().Load("Next");
    Step(2);
    EXPECT_EQ(AnimRunner::Instance(), first);
    EXPECT_EQ(Anim::routineRunnder.TryGet(), first);
    Object* second = world_.Scenes().Active()->FindRoot("Runner");
    ASSERT_NE(second, nullptr);
    // Only the extra component goes; the object that carried it stays in the scene.
    EXPECT_EQ(second->GetComponent<AnimRunner>(), nullptr);
    std::vector<float> seen;
    Anim::QuickLinearAnimation<int>(0, 0.05f, [&](int, float v) { seen.push_back(v); });
    Step(5);
    EXPECT_EQ(seen.back(), 1.0f);
}

}  // namespace
}  // namespace zv
