/*
 * Runs animators on hand-built controller graphs and checks which clip events fire, which state is
 * reached and what the clips write into their objects. The fixture owns a manual clock and a
 * world, and its Make adds an animator whose named events are recorded in a list. Tests then move
 * time with Step, or with Evaluate where the animator is driven directly, and drain the list after
 * each move so that each check sees just the latest events. Parameters set between steps take
 * effect when the next step evaluates the transitions.
 */
#include "base/clock.h"
#include "engine/anim/animated_property.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/anim/tintable.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {
namespace {

using Lines = std::vector<std::string>;

// A component that can be tinted, giving the TintA curve a target whose colour the test can read
// back.
class Swatch : public Component, public Tintable {
public:
    glm::vec4 colour{1.0f};
    [[nodiscard]] glm::vec4 Tint() const override { return colour; }
    void SetTint(const glm::vec4& c) override { colour = c; }
};

// Holds a plain float that a clip reaches through a member pointer, with no interface in between.
class Gauge : public Component {
public:
    float level = 0.0f;
};

std::shared_ptr<Clip> EventClip(std::string name, float length, bool loop, std::vector<std::pair<float, std::string>> events) {
    auto clip = std::make_shared<Clip>(std::move(name), length, loop);
    for (auto& [time, event] : events) clip->AddEvent(time, event);
    return clip;
}

// Builds a transition that depends on one condition and leaves exitTime at its default. The
// threshold matters for the numeric modes; If and IfNot are used with it left at 0.
AnimatorTransition On(std::string to, std::string parameter, ConditionMode mode = ConditionMode::If,
                      float threshold = 0.0f) {
    AnimatorTransition transition;
    transition.to = std::move(to);
    transition.conditions.push_back({std::move(parameter), mode, threshold});
    return transition;
}

// Builds a transition without conditions. exitTime is a fraction of the clip, not seconds: 1.0 on
// a clip of 0.3 s leaves after 0.3 s.
AnimatorTransition AtExit(std::string to, float exitTime) {
    AnimatorTransition transition;
    transition.to = std::move(to);
    transition.exitTime = exitTime;
    return transition;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : world_(clock_), object_(world_.CreateObject("panel")) {
        // Raises the cap on a single frame so that steps of several seconds reach the animator
        // whole.
        world_.MutableTime().maximumDeltaTime = 100.0;
    }
    // Adds an animator to the shared object and records events under the listed names. An event
    // with another name leaves no entry in heard_ unless the test binds its own handler.
    Animator& Make(std::vector<AnimatorParameter> parameters, std::vector<AnimatorLayer> layers) {
        auto controller = std::make_shared<AnimatorController>(std::move(parameters), std::move(layers));
        Animator& animator = object_.AddComponent<Animator>(controller);
        for (const char* name : {"a", "b", "c", "end", "start", "tick"}) {
            animator.OnEvent(name, object_.Watch(), [this](const ClipEvent& e) { heard_.push_back(e.name); });
        }
        return animator;
    }
    void Step(double seconds) {
        // The clock and the world move by the same amount, so code reading either sees the same
        // frame length.
        clock_.Advance(seconds);
        world_.Step(seconds);
    }
    // Returns the events since the last call and leaves the list empty.
    Lines Heard() { return std::exchange(heard_, {}); }

    // Declaration order is initialisation order here: world_ is built from clock_, and object_
    // refers to something world_ creates.
    ManualClock clock_;
    World world_;
    Object& object_;
    Lines heard_;
};

TEST_F(AnimatorTest, EveryEventFiresOncePerPassInOrderAcrossALongFrame) {
    AnimatorLayer layer{.name = "Base", .states = {{.name = "Loop", .clip = EventClip("loop", 1.0f, true,
                                                                                       {{0.25f, "a"}, {0.75f, "b"}})}}};
    Make({}, {layer});
    Step(0.1);
    EXPECT_EQ(Heard(), Lines{});
    // Events come due at 0.25, 0.75, 1.25, 1.75 and 2.25, and each must fire although one frame
    // covers them all. The next "b", at 2.75, lies beyond 2.6.
    Step(2.5);  // to 2.6: two whole passes and a quarter
    EXPECT_EQ(Heard(), (Lines{"a", "b", "a", "b", "a"}));
    // A frame that ends exactly on an event fires it. The following step starts on that same point
    // and must not fire it again, so each frame covers the time after its start up to and
    // including its end.
    Step(0.15);  // to 2.75 exactly
    EXPECT_EQ(Heard(), (Lines{"b"}));
    Step(0.01);
    EXPECT_EQ(Heard(), Lines{});
}

TEST_F(AnimatorTest, EventsAtTheStartAndTheEndOfAClipBothFire) {
    AnimatorLayer layer{.name = "Base",
                        .states = {{.name = "Once", .clip = EventClip("once", 1.0f, false, {{0.0f, "start"}, {1.0f, "end"}})}}};
    Make({}, {layer});
    // Even a frame of no length fires an event at time zero, because the first frame includes its
    // starting point.
    Step(0.0);
    EXPECT_EQ(Heard(), (Lines{"start"}));
    // The clip does not loop, so the 4 s beyond its end add nothing; "end" fires once and the next
    // step is silent.
    Step(5.0);
    EXPECT_EQ(Heard(), (Lines{"end"}));
    Step(5.0);
    EXPECT_EQ(Heard(), Lines{});
}

TEST_F(AnimatorTest, ALongFrameRunsThroughSeveralStatesWithTheTimeLeftOver) {
    AnimatorState intro{.name = "Intro", .clip = EventClip("intro", 1.0f, false, {{0.5f, "a"}, {1.0f, "end"}}),
                        .transitions = {AtExit("Show", 1.0f)}};
    AnimatorState show{.name = "Show", .clip = EventClip("show", 0.5f, true, {{0.1f, "b"}}),
                       .transitions = {On("Out", "Leave")}};
    AnimatorState out{.name = "Out", .clip = EventClip("out", 0.2f, false, {{0.0f, "c"}})};
    Animator& animator = Make({{.name = "Leave", .type = ParameterType::Trigger}}, {{.name = "Base", .states = {intro, show, out}}});
    Step(1.35);  // 1 s of intro, then 0.35 s of show
    EXPECT_EQ(Heard(), (Lines{"a", "end", "b"}));
    EXPECT_TRUE(animator.IsInState("Show"));
    // Show got the 0.35 s that Intro left over, and 0.35 of its 0.5 s length is 0.7.
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.7f, 1e-5f);
    Step(0.3);  // show passes 0.6 (its second "b") before the trigger is seen next frame
    EXPECT_EQ(Heard(), (Lines{"b"}));
    animator.SetTrigger("Leave");
    // The trigger is seen at the start of this frame, and entering Out at its time zero fires the
    // "c" placed there.
    Step(0.01);
    EXPECT_EQ(Heard(), (Lines{"c"}));
    EXPECT_TRUE(animator.IsInState("Out"));
    EXPECT_FALSE(animator.GetBool("Leave"));  // the trigger was used up
}

TEST_F(AnimatorTest, ConditionsOnEveryParameterKind) {
    // Greater is strict, so a level of exactly 2.0 stays in Idle and 2.5 leaves it.
    AnimatorState idle{.name = "Idle",
                       .transitions = {On("Up", "Level", ConditionMode::Greater, 2.0f), On("Flag", "On"),
                                       On("Three", "Count", ConditionMode::Equals, 3.0f)}};
    AnimatorState up{.name = "Up", .transitions = {On("Idle", "Level", ConditionMode::Less, 1.0f)}};
    AnimatorState flag{.name = "Flag", .transitions = {On("Idle", "On", ConditionMode::IfNot)}};
    AnimatorState three{.name = "Three", .transitions = {On("Idle", "Count", ConditionMode::NotEqual, 3.0f)}};
    Animator& animator = Make({{.name = "Level", .type = ParameterType::Float},
                               {.name = "On", .type = ParameterType::Bool},
                               {.name = "Count", .type = ParameterType::Int}},
                              {{.name = "Base", .states = {idle, up, flag, three}}});
    struct Move {
        std::function<void()> set;
        std::string state;
    };
    // The rows build on each other, since parameters keep their values. Level has to fall to 0.5
    // before the On and Count rows; at 2.5 the machine would be drawn from Idle to Up again.
    const std::vector<Move> moves = {
        {[&] { animator.SetFloat("Level", 2.0f); }, "Idle"},  {[&] { animator.SetFloat("Level", 2.5f); }, "Up"},
        {[&] { animator.SetFloat("Level", 0.5f); }, "Idle"},  {[&] { animator.SetBool("On", true); }, "Flag"},
        {[&] { animator.SetBool("On", false); }, "Idle"},     {[&] { animator.SetInteger("Count", 3); }, "Three"},
        {[&] { animator.SetInteger(AnimatorHash("Count"), 4); }, "Idle"},
    };
    for (const Move& move : moves) {
        move.set();
        Step(0.016);
        EXPECT_TRUE(animator.IsInState(move.state)) << move.state << " but in " << animator.CurrentState().name;
    }
    animator.SetTrigger("Missing");  // logged, nothing else
    Step(0.016);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsAndLoopingExitTimes) {
    AnimatorState spin{.name = "Spin", .clip = EventClip("spin", 1.0f, true, {}), .transitions = {AtExit("Rest", 0.5f)}};
    // With both an exit time and a condition, the condition must hold when the exit point is
    // passed. In a looping clip that point returns on each pass, at 0.5, 1.5 and so on.
    spin.transitions[0].conditions.push_back({"Stop", ConditionMode::If});
    AnimatorState rest{.name = "Rest"};
    AnimatorState hit{.name = "Hit", .clip = EventClip("hit", 0.3f, false, {}), .transitions = {AtExit("Spin", 1.0f)}};
    AnimatorLayer layer{.name = "Base", .states = {spin, rest, hit}, .anyState = {On("Hit", "Hit")}};
    Animator& animator = Make({{.name = "Stop", .type = ParameterType::Bool}, {.name = "Hit", .type = ParameterType::Trigger}},
                              {layer});
    Step(0.7);
    animator.SetBool("Stop", true);
    Step(0.5);  // to 1.2: the exit at 0.5 was passed before the flag was set, the next comes at 1.5
    EXPECT_TRUE(animator.IsInState("Spin"));
    // Moves from 1.2 to 1.6, passing the exit at 1.5 with Stop now set.
    Step(0.4);
    EXPECT_TRUE(animator.IsInState("Rest"));
    animator.SetTrigger("Hit");
    Step(0.1);
    EXPECT_TRUE(animator.IsInState("Hit"));
    Step(0.1);
    EXPECT_TRUE(animator.IsInState("Hit"));  // the any-state transition does not restart it
    // Hit has run 0.2 s, so this frame uses 0.1 s to finish it and carries 0.1 s into Spin. Stop
    // is still set, but Spin's exit at 0.5 has not come yet.
    Step(0.2);
    EXPECT_TRUE(animator.IsInState("Spin"));
}

TEST_F(AnimatorTest, ClipsDriveTransformsTintActivityAndFieldsOfChildren) {
    Object& child = object_.AddChild("Badge");
    auto& swatch = child.AddComponent<Swatch>();
    auto& gauge = object_.AddComponent<Gauge>();
    Object& flash = object_.AddChild("Flash");
    auto clip = std::make_shared<Clip>("show", 1.0f);
    // An empty path means the animator's own object and a name means a child. The last path
    // matches nothing, and the other curves must still be applied.
    clip->Add("", properties::LocalPositionX(), Curve::Linear(0, 0, 1, 100))
        .Add("Badge", properties::TintA(), Curve::Linear(0, 0, 1, 1))
        .Add("Flash", properties::Active(), Curve::Linear(0, 1, 1, 0))
        .Add("", properties::Field<Gauge>("level", &Gauge::level), Curve::Linear(0, 0, 1, 2))
        .Add("Missing/Path", properties::LocalScaleX(), Curve::Linear(0, 0, 1, 1));
    Make({}, {{.name = "Base", .states = {{.name = "Show", .clip = clip}}}});
    // A quarter of the way along, the curves give x = 25, alpha 0.25 and level 0.5. The activity
    // curve stands at 0.75, which counts as on; at 0.75 s it has dropped to 0.25, which counts as
    // off.
    Step(0.25);
    EXPECT_FLOAT_EQ(object_.GetTransform().LocalPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(swatch.colour.a, 0.25f);
    EXPECT_FLOAT_EQ(gauge.level, 0.5f);
    EXPECT_TRUE(flash.ActiveSelf());
    Step(0.5);
    EXPECT_FALSE(flash.ActiveSelf());
    // Time runs to 1.75 s on a clip of 1 s, and x holds its last value of 100 instead of wrapping
    // or extrapolating.
    Step(1.0);
    EXPECT_FLOAT_EQ(object_.GetTransform().LocalPosition().x, 100.0f);
}

TEST_F(AnimatorTest, CrossFadesBlendAndLayersOverride) {
    auto left = std::make_shared<Clip>("left", 1.0f, true);
    // Constant curves keep the expected positions independent of how far each clip has run, so x
    // shows the blend weights alone.
    left->Add("", properties::LocalPositionX(), Curve::Constant(0, 1, 0.0f));
    auto right = std::make_shared<Clip>("right", 1.0f, true);
    right->Add("", properties::LocalPositionX(), Curve::Constant(0, 1, 10.0f));
    auto high = std::make_shared<Clip>("high", 1.0f, true);
    high->Add("", properties::LocalPositionX(), Curve::Constant(0, 1, 20.0f));
    AnimatorTransition fade = On("Right", "Go");
    fade.duration = 0.5f;
    AnimatorLayer base{.name = "Base", .states = {{.name = "Left", .clip = left, .transitions = {fade}},
                                                  {.name = "Right", .clip = right}}};
    // The upper layer starts in a state without a clip, so despite its weight of 0.5 it leaves the
    // base layer's result untouched at first.
    AnimatorLayer top{.name = "Top", .weight = 0.5f, .states = {{.name = "Off"}, {.name = "High", .clip = high}}};
    Animator& animator = Make({{.name = "Go", .type = ParameterType::Trigger}}, {base, top});
    Step(0.1);
    animator.SetTrigger("Go");
    // The fade starts with this frame: 0.25 of 0.5 s is half way, so x = 0 * 0.5 + 10 * 0.5 = 5.
    Step(0.25);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(object_.GetTransform().LocalPosition().x, 5.0f);
    Step(0.25);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_FLOAT_EQ(object_.GetTransform().LocalPosition().x, 10.0f);
    // The second argument is the layer index. With High playing, the half-weighted layer mixes 10
    // * 0.5 + 20 * 0.5 = 15.
    animator.Play("High", 1);
    Step(0.1);
    EXPECT_FLOAT_EQ(object_.GetTransform().LocalPosition().x, 15.0f);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeIsStoppedAndDisablingResets) {
    AnimatorState first{.name = "First", .clip = EventClip("first", 0.5f, false, {{0.5f, "end"}}),
                        .transitions = {AtExit("Second", 1.0f)}};
    Animator& animator = Make({{.name = "On", .type = ParameterType::Bool}},
                              {{.name = "Base", .states = {first, {.name = "Second"}}}});
    // With timeScale at 0 a scaled animator would get no time at all; this one receives the full
    // 0.6 s, enough to finish First's 0.5 s.
    animator.updateMode = AnimatorUpdateMode::Unscaled;
    world_.MutableTime().timeScale = 0.0f;
    animator.SetBool("On", true);
    Step(0.6);
    EXPECT_EQ(Heard(), Lines{"end"});
    EXPECT_TRUE(animator.IsInState("Second"));
    // Disabling takes effect at once, without a step: the layer returns to its first state and the
    // parameters to their defaults.
    animator.SetEnabled(false);
    EXPECT_TRUE(animator.IsInState("First"));
    EXPECT_FALSE(animator.GetBool("On"));
    animator.SetEnabled(true);
    // Runs First from its beginning. Had the earlier 0.6 s been kept, the state would be Second.
    Step(0.2);
    EXPECT_TRUE(animator.IsInState("First"));
}

TEST_F(AnimatorTest, AnEventThatDestroysOrDeactivatesItsAnimatorStopsIt) {
    AnimatorLayer layer{.name = "Base", .states = {{.name = "Loop", .clip = EventClip("loop", 0.1f, true, {{0.05f, "tick"}, {0.06f, "a"}})}}};
    Animator& animator = Make({}, {layer});
    // This handler joins the recording one bound by Make, which still hears the "tick".
    animator.OnEvent("tick", object_.Watch(), [this](const ClipEvent&) { object_.SetActive(false); });
    // The frame holds about ten passes, but deactivation stops the animator after the first
    // "tick", before even the "a" due 0.01 s later.
    Step(1.0);
    EXPECT_EQ(Heard(), Lines{"tick"});
    Object& other = world_.CreateObject("other");
    auto controller = std::make_shared<AnimatorController>(std::vector<AnimatorParameter>{},
                                                           std::vector<AnimatorLayer>{layer});
    Animator& doomed = other.AddComponent<Animator>(controller);
    int ticks = 0;
    doomed.OnEvent("tick", other.Watch(), [&](const ClipEvent&) {
        ++ticks;
        // Destroy comes last because it frees the animator that holds this handler while the
        // handler is running. The loop in Evaluate must likewise notice and return without firing
        // the remaining passes, and doomed must not be used after the call.
        world_.Destroy(other);
    });
    doomed.Evaluate(1.0f);  // between frames the object is freed at once
    EXPECT_EQ(ticks, 1);
}

class Receiver : public Component {
public:
    int shows = 0;
    void Show() { ++shows; }
};

TEST_F(AnimatorTest, EventsCarryTheirArgumentsAndCopiesKeepTheirOwnReceivers) {
    auto clip = std::make_shared<Clip>("panel", 1.0f);
    ClipEvent bool_event;
    bool_event.time = 0.2f;
    bool_event.name = "SetAnimatorBoolTrue";
    // The text travels with the event, and the handler below reads it as the name of the parameter
    // to set.
    bool_event.text = "Go";
    clip->AddEvent(bool_event);
    clip->AddEvent(0.4f, "Show");
    int fallbacks = 0;
    ClipEvent fallback;
    fallback.time = 0.6f;
    fallback.name = "Unbound";
    // A call stored in the clip itself runs where the animator has no handler for the event's
    // name.
    fallback.call = [&] { ++fallbacks; };
    clip->AddEvent(fallback);
    Animator& animator = Make({{.name = "Go", .type = ParameterType::Bool}},
                              {{.name = "Base", .states = {{.name = "Panel", .clip = clip}}}});
    auto& receiver = object_.AddComponent<Receiver>();
    animator.OnEvent("Show", receiver, &Receiver::Show);
    animator.OnEvent("SetAnimatorBoolTrue", object_.Watch(),
                     [&animator](const ClipEvent& e) { animator.SetBool(e.text, true); });
    Step(0.1);
    // The copy is taken at 0.1 s, before the first event at 0.2, so the single long step below
    // carries both animators over all three events.
    std::unique_ptr<Component> copy = animator.Clone();
    ASSERT_NE(copy, nullptr);
    Object& twin = world_.CreateObject("twin");
    auto& twinAnimator = static_cast<Animator&>(twin.AddComponent(std::move(copy)));
    Step(1.0);
    EXPECT_TRUE(animator.GetBool("Go"));
    EXPECT_EQ(receiver.shows, 1);  // the copy's pass did not reach the original's receiver
    EXPECT_EQ(fallbacks, 2);       // the clip's own call serves both, having no handler bound
    // The handler that sets Go belongs to the original alone, so the copy passes the same event
    // without changing its own parameter.
    EXPECT_FALSE(twinAnimator.GetBool("Go"));
    EXPECT_TRUE(twinAnimator.IsInState("Panel"));
}

TEST_F(AnimatorTest, AbsurdFrameLengthsEndInBoundedTime) {
    AnimatorLayer layer{.name = "Base", .states = {{.name = "Loop", .clip = EventClip("loop", 0.001f, true, {{0.0f, "tick"}})}}};
    Animator& animator = Make({}, {layer});
    // Time comes from Evaluate alone, so the world is not stepped here.
    animator.updateMode = AnimatorUpdateMode::Manual;
    // Infinite, NaN and negative lengths must not move time. Between them the three calls fire
    // just the "tick" at time zero.
    animator.Evaluate(std::numeric_limits<float>::infinity());
    animator.Evaluate(std::numeric_limits<float>::quiet_NaN());
    animator.Evaluate(-5.0f);
    EXPECT_EQ(Heard().size(), 1u);  // only the start of the first pass
    animator.Evaluate(3.0f);     // 3000 passes: the last thousand fire
    EXPECT_EQ(Heard().size(), 1001u);
    // This would be about 1e33 passes, more than a 64-bit counter can hold, so passes must be
    // neither counted in an integer unchecked nor walked one by one.
    animator.Evaluate(1e30f);
    EXPECT_TRUE(animator.IsInState("Loop"));
}

// The constructor checks the graph, so a bad name or condition surfaces when the controller is
// built and not while it plays. Each refused case breaks one rule.
TEST_F(AnimatorTest, ControllerRefusesBrokenGraphs) {
    auto make = [](std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states) {
        return AnimatorController(std::move(parameters), {{.name = "Base", .states = std::move(states)}});
    };
    EXPECT_THROW(make({}, {{.name = "A", .transitions = {On("B", "Go")}}, {.name = "B"}}), std::invalid_argument);
    EXPECT_THROW(make({{.name = "Go"}}, {{.name = "A", .transitions = {On("Nowhere", "Go")}}}), std::invalid_argument);
    // With neither condition nor exit time, nothing would say when to take this transition.
    AnimatorTransition bare;
    bare.to = "A";
    EXPECT_THROW(make({}, {{.name = "A", .transitions = {bare}}}), std::invalid_argument);
    // Greater compares numbers, and a trigger has none to compare.
    EXPECT_THROW(make({{.name = "Go", .type = ParameterType::Trigger}},
                      {{.name = "A", .transitions = {On("A", "Go", ConditionMode::Greater, 1.0f)}}}),
                 std::invalid_argument);
    EXPECT_THROW(make({}, {{.name = "A"}, {.name = "A"}}), std::invalid_argument);
    // The counterpart to the refusals: a state may lead back to itself as long as the parameter is
    // declared and fits the condition.
    EXPECT_NO_THROW(make({{.name = "Go"}}, {{.name = "A", .transitions = {On("A", "Go")}}}));
}

}  // namespace
}  // namespace zv
