/*
 * Steps tweens in a world by exact amounts of time and compares each value they hand out. A tween
 * is made with an owner, a range and a setter, shaped through its TweenHandle, and then stepped by
 * the world once a frame until it completes, is killed or loses its owner. The handle can still be
 * asked or told things after the tween has ended. Most tests first take a step that shows the
 * start value, often one of zero seconds, and only then let time pass.
 */
#include "base/clock.h"
#include "engine/anim/ease.h"
#include "engine/anim/tintable.h"
#include "engine/anim/tween.h"
#include "engine/anim/tween_runner.h"
#include "engine/anim/tween_targets.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

constexpr double kFrame = 0.25;  // quarter seconds keep the expected values exact

// The smallest component that can be tinted, with its colour open so that tests can set and read
// it directly.
class Swatch : public Component, public Tintable {
public:
    glm::vec4 colour{1.0f};
    [[nodiscard]] glm::vec4 Tint() const override { return colour; }
    void SetTint(const glm::vec4& c) override { colour = c; }
};

class TweenTest : public ::testing::Test {
protected:
    // The raised limit on a frame's time keeps steps of a quarter or half second from being cut
    // short. The world must be built before the owner is created in it, which the order of the
    // fields below ensures.
    TweenTest() : world_(clock_), owner_(world_.CreateObject("owner")) { world_.MutableTime().maximumDeltaTime = 10.0; }
    void Step(int frames = 1, double seconds = kFrame) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(seconds);
            world_.Step(seconds);
        }
    }
    // A float tween from 0 to 10 that records every value it hands out.
    TweenHandle Record(float duration, std::vector<float>& seen) {
        // The setter holds a reference to the vector, so the vector must live for as long as the
        // tween is stepped.
        return Tween<float>(owner_.Watch(), 0.0f, 10.0f, duration, [&seen](float v) { seen.push_back(v); });
    }

    ManualClock clock_;
    World world_;
    Object& owner_;
};

TEST_F(TweenTest, RunsFromStartToEndWithTheDefaultEaseAndCompletesOnce) {
    std::vector<float> seen;
    int completions = 0;
    TweenHandle tween = Record(1.0f, seen).OnComplete([&] { ++completions; });
    Step();  // the frame it was made in shows the start
    Step(4);
    // The default ease is out-quad: a quarter of the way gives 1 - 0.75^2 = 0.4375. The first step
    // hands out the start without using up its 0.25 s, so the end comes with the fifth.
    const std::vector<float> expected = {0.0f, 10.0f * 0.4375f, 10.0f * 0.75f, 10.0f * 0.9375f, 10.0f};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << i;
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    Step(3);
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_EQ(TweenRunner::Of(world_).ActiveCount(), 0u);
}

// Starts a tween from its late update, after the frame's tweens have stepped.
class LateStarter : public Component {
public:
    std::vector<float>* seen = nullptr;

protected:
    void LateUpdate() override {
        // Lets only the first late update start a tween; otherwise each frame would add another.
        if (std::exchange(started_, true)) return;
        Tween<float>(Watch(), 0.0f, 10.0f, 1.0f, [this](float v) { seen->push_back(v); }).SetEase(Ease::Linear);
    }

private:
    bool started_ = false;
};

TEST_F(TweenTest, ATweenMadeAfterTheTweensSteppedStillShowsItsStartFirst) {
    std::vector<float> seen;
    owner_.AddComponent<LateStarter>().seen = &seen;
    Step(3);
    // Three steps give two values: the tween is made too late in the first, shows its start in the
    // second and moves by 2.5 in the third.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 2.5f}));
}

TEST_F(TweenTest, DestroyedOwnerEndsTheTweenWithoutCallingIt) {
    std::vector<float> seen;
    bool completed = false;
    Object& target = world_.CreateObject("target");
    auto& swatch = target.AddComponent<Swatch>();
    TweenHandle fade = TweenAlpha(swatch, 1.0f, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    // This tween belongs to the lasting owner and is linked to the target as well, so losing
    // either one ends it.
    Record(1.0f, seen).LinkTo(target.Watch());
    Step(2);
    const size_t before = seen.size();
    world_.Destroy(target);
    // The handle reports the end right after the destruction, before another step has run.
    EXPECT_FALSE(fade.IsActive());
    Step(8);
    EXPECT_EQ(seen.size(), before);
    EXPECT_FALSE(completed);
    fade.Complete();  // harmless on a dead tween
    fade.Kill();
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotIndependentOnes) {
    std::vector<float> scaled;
    std::vector<float> independent;
    Record(1.0f, scaled).SetEase(Ease::Linear);
    Record(1.0f, independent).SetEase(Ease::Linear).SetIndependent();
    world_.MutableTime().timeScale = 0.0f;
    Step(3);
    // Held tweens still call their setter each frame, with an unchanged value.
    EXPECT_EQ(scaled, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(independent, (std::vector<float>{0.0f, 2.5f, 5.0f}));
}

TEST_F(TweenTest, DurationOfZeroOrLessEndsAtItsFirstStepEvenWithTimeStopped) {
    world_.MutableTime().timeScale = 0.0f;
    // NaN is included because it fails every ordinary comparison: a check such as duration <= 0
    // would let it through.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        std::vector<float> seen;
        int completions = 0;
        // Endless cycles must not keep a tween without length alive: it hands out its end value
        // once, never its start, and completes.
        TweenHandle tween = Record(duration, seen).SetCycles(-1, CycleMode::Yoyo).OnComplete([&] { ++completions; });
        Step();
        ASSERT_EQ(seen.size(), 1u) << duration;
        EXPECT_EQ(seen[0], 10.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, CycleModesShapeTheLaterPasses) {
    struct Case {
        CycleMode mode;
        std::vector<float> expected;  // at 0, 0.5, 1.0 ... 3.0 s of a 1 s out-quad tween over three passes
    };
    // The modes part in the second pass. Halfway through it Yoyo eases the mirrored ratio and
    // gives 7.5, Rewind runs the eased curve backwards and gives 10 - 7.5 = 2.5, and Incremental
    // starts from where the first pass ended and gives 17.5. Restart shows 0 at each inner
    // boundary, since that moment already belongs to the next pass, and 10 only at the very end.
    const Case cases[] = {
        {CycleMode::Restart, {0, 7.5f, 0, 7.5f, 0, 7.5f, 10}},
        {CycleMode::Yoyo, {0, 7.5f, 10, 7.5f, 0, 7.5f, 10}},
        {CycleMode::Rewind, {0, 7.5f, 10, 2.5f, 0, 7.5f, 10}},
        {CycleMode::Incremental, {0, 7.5f, 10, 17.5f, 20, 27.5f, 30}},
    };
    for (const Case& c : cases) {
        std::vector<float> seen;
        Record(1.0f, seen).SetCycles(3, c.mode);
        // A step of zero seconds shows the start, so the later steps fall on exact half seconds.
        Step(1, 0.0);
        Step(6, 0.5);
        EXPECT_EQ(seen, c.expected) << int(c.mode);
        Step(2, 0.5);
        EXPECT_EQ(seen.size(), c.expected.size());
    }
}

TEST_F(TweenTest, DelayCarriesTheRestOfTheFrame) {
    std::vector<float> seen;
    Record(1.0f, seen).SetEase(Ease::Linear).SetDelay(0.6f);
    Step(1, 0.0);
    Step(2, 0.5);
    // Nothing is handed out during the delay, not even the start value. After 1.0 s in all, 1.0 -
    // 0.6 = 0.4 s of the tween have run.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 4.0f, 1e-5f);  // 0.4 s past the delay
}

TEST_F(TweenTest, TweenToReadsTheStartWhenItBegins) {
    Object& target = world_.CreateObject("moved");
    target.GetTransform().SetLocalPosition({1, 2, 3});
    TweenLocalPosition(target, {5, 2, 3}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    target.GetTransform().SetLocalPosition({3, 2, 3});  // moved before the tween begins
    Step(1, 0.0);
    Step(1, 0.5);
    EXPECT_FLOAT_EQ(target.GetTransform().LocalPosition().x, 3.0f);
    Step(1, 0.5);
    // Halfway from 3 to 5. Had the start been read when the tween was made, this would be halfway
    // from 1 to 5, which is 3.
    EXPECT_FLOAT_EQ(target.GetTransform().LocalPosition().x, 4.0f);
}

TEST_F(TweenTest, KillCompleteAndEndlessTweens) {
    std::vector<float> seen;
    int completions = 0;
    TweenHandle endless = Record(1.0f, seen).SetCycles(-1, CycleMode::Yoyo).OnComplete([&] { ++completions; });
    Step(1, 0.0);
    // 45 quarter seconds are 11.25 s, so the tween is in pass 11 counted from 0, an odd one that
    // runs from 10 back to 0.
    Step(45, 0.25);
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(completions, 0);
    endless.Complete();  // the end of the pass it is in: an odd pass runs back to the start
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(endless.IsActive());

    std::vector<float> other;
    TweenHandle killed = Record(1.0f, other).OnComplete([&] { ++completions; });
    Step(1, 0.25);
    killed.Kill();
    Step(4);
    // The single value is the start shown before the kill; a plain kill hands out nothing more and
    // does not report completion.
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(completions, 1);

    TweenHandle finished = Record(2.0f, other).OnComplete([&] { ++completions; });
    // With true, killing first jumps to the end: 10 is handed out and completion reported without
    // a step.
    finished.Kill(true);
    EXPECT_EQ(other.back(), 10.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, AFailingCallbackEndsOnlyItsTween) {
    std::vector<float> seen;
    // The first call, with 0, passes, and the throw comes in the second frame. This tween was made
    // before the recording one, which must still get its value in that frame.
    TweenHandle bad = Tween<float>(owner_.Watch(), 0.0f, 1.0f, 1.0f, [](float v) {
        if (v > 0.0f) throw std::runtime_error("broken setter");
    });
    Record(1.0f, seen);
    Step(3);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(seen.size(), 3u);
}

class Host : public Component {};

// The duration is the last argument and the fade starts from the swatch's current alpha. The
// journal is written after the wait, so it must outlive the routine.
Routine FadeThenNote(Ref<Swatch> swatch, std::vector<std::string>* journal) {
    co_await TweenAlpha(*swatch, 0.0f, 0.5f);
    journal->push_back("faded " + std::to_string(swatch->colour.a));
}

TEST_F(TweenTest, ARoutineAwaitsATweenToItsEnd) {
    Object& target = world_.CreateObject("notice");
    auto& swatch = target.AddComponent<Swatch>();
    Host& host = owner_.AddComponent<Host>();
    std::vector<std::string> journal;
    host.StartRoutine(FadeThenNote(Ref<Swatch>(&swatch), &journal));
    // These two steps show the start and 0.25 s of a fade that lasts 0.5 s.
    Step(2);
    EXPECT_TRUE(journal.empty());
    Step();  // the fade ends in this frame's animation phase; the routine goes on in the next frame
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, std::vector<std::string>{"faded 0.000000"});
}

TEST_F(TweenTest, ColourAndAlphaTweensKeepTheOtherChannels) {
    Object& target = world_.CreateObject("image");
    auto& swatch = target.AddComponent<Swatch>();
    swatch.colour = {1.0f, 0.5f, 0.0f, 1.0f};
    TweenAlpha(swatch, 0.2f, 1.0f);
    Step(1, 0.0);
    Step(4);
    EXPECT_EQ(swatch.colour, glm::vec4(1.0f, 0.5f, 0.0f, 0.2f));
    TweenColour(swatch, {0, 0, 1, 1}, 0.5f).SetEase(Ease::Linear);
    Step(1, 0.0);
    Step(1);
    // Halfway between the colour left by the first tween and opaque blue; the alpha is halfway
    // from 0.2 to 1.
    EXPECT_EQ(swatch.colour, glm::vec4(0.5f, 0.25f, 0.5f, 0.6f));
    Object& plain = world_.CreateObject("plain");
    Component& untintable = plain.AddComponent<Component>();
    // A component that is not Tintable gives a handle that is already inactive, so callers need no
    // check of their own.
    EXPECT_FALSE(TweenAlpha(untintable, 0.0f, 1.0f).IsActive());
}

}  // namespace
}  // namespace zv
