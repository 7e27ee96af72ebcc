/*
 * Checks the parts that animate or export interface content: state transitions, clock and badge
 * fills, the text printer, linked sliders, mesh text and platform-bound actions. Static functions
 * are called directly with numbers, while components are added to objects in a SettingsWorld,
 * whose frames run their routines.
 */
#include "settings_fixture.h"

#include "engine/widgets/image.h"
#include "engine/widgets/slider.h"
#include "ui/anim/animated_widgets.h"
#include "ui/anim/scriptable_animator.h"
#include "ui/settings/platform_ui_action.h"
#include "ui/text/obj_writer.h"

namespace zv::ui {
namespace {

using testing_support::SettingsWorld;

TEST(ScriptableAnimator, AMoveRunsItsTimeAndReportsTheStatesAtItsEnd) {
    SettingsWorld world;
    Object& object = world.GetWorld().CreateObject("A");
    auto& animator = object.AddComponent<ScriptableAnimator>();
    animator.transitionTime = 0.1f;
    std::vector<float> seen;
    std::vector<std::pair<int, int>> ends;
    animator.RegisterProperty<float>([&](const float& v) { seen.push_back(v); },
                                     [](const float& a, const float& b, float t) { return a + (b - a) * t; });
    // A state needs one value for each registered property, so an empty one is refused here;
    // properties therefore have to be registered before states.
    EXPECT_THROW(animator.RegisterState(0, {}), std::invalid_argument);
    animator.RegisterState(0, {0.0f}).RegisterState(1, {10.0f});
    animator.RegisterOnAnimationEnd([&](int from, int to) { ends.emplace_back(from, to); });
    // Lets the animator apply state 0, so the move below starts from a known value.
    world.Frames(2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 0.0f);
    seen.clear();
    // Moves from 0 to 10 in 0.1 s. The seventh step stands at 7/60 s, a ratio of about 1.167, so
    // the last value seen is about 11.67.
    animator.Transition(1);
    world.Frames(12);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(0, 1));
    EXPECT_GT(seen.back(), 10.0f);  // the last step passes a ratio above 1, unclamped
    EXPECT_EQ(seen.size(), 7u);     // steps at 1/60 .. 7/60 s, the first beyond 0.1 s ending it

    animator.Transition(0);
    animator.Transition(1);  // back before the routine looked: no move
    world.Frames(12);
    EXPECT_EQ(ends.size(), 1u);
}

TEST(AnimatedWidgets, TheClockFillSweepsBackAndForthSwitchingDirectionAtWholeNumbers) {
    SettingsWorld world;
    Object& object = world.GetWorld().CreateObject("Clock");
    object.AddComponent<RectTransform>();
    auto& image = object.AddComponent<Image>();
    auto& clock = object.AddComponent<AnimatableClockFill>();
    struct Case {
        float x;
        float fill;
        bool clockwise;
    };
    // The fraction gives the fill and the whole part the direction: 1.5 is half full and
    // anticlockwise, 2.0 starts an empty clockwise sweep. Below zero only one point is fixed: -3
    // is empty and clockwise.
    for (const Case c : {Case{0.5f, 0.5f, true}, Case{1.5f, 0.5f, false}, Case{2.0f, 0.0f, true}, Case{-3.0f, 0.0f, true}}) {
        clock.Run(c.x);
        EXPECT_FLOAT_EQ(image.fillAmount, c.fill) << c.x;
        EXPECT_EQ(image.fillClockwise, c.clockwise) << c.x;
    }
}

TEST(AnimatedWidgets, ThePrinterShowsWholeCharactersOfTheBodyBetweenHeadAndTail) {
    // The count is cut to a whole number and held between 0 and the body's length, while head and
    // tail show in any case. It counts characters, not bytes, so a Chinese character is not split.
    EXPECT_EQ(AnimatableTextPrinter::Printed("<", "abcdef", ">", 3.9f), "<abc>");
    EXPECT_EQ(AnimatableTextPrinter::Printed("<", "abc", ">", 40.0f), "<abc>");
    EXPECT_EQ(AnimatableTextPrinter::Printed("<", "abc", ">", -1.0f), "<>");
    EXPECT_EQ(AnimatableTextPrinter::Printed("", "监听站", "", 2.0f), "监听");
}

TEST(AnimatedWidgets, TheBadgeFillSweepsInThenFades) {
    SettingsWorld world;
    Object& object = world.GetWorld().CreateObject("Badge");
    object.AddComponent<RectTransform>();
    auto& image = object.AddComponent<Image>();
    // The first half of the time fills, the second fades. At 0.25, halfway through the fill, 1 -
    // 0.5^3 = 0.875 is reached, so the sweep slows towards its end; at 0.75 the fade is halfway.
    BadgesBackgroundAnimator::Paint(image, 0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.875f);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    BadgesBackgroundAnimator::Paint(image, 0.75f);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(image.color.a, 0.5f);
}

TEST(AnimatedWidgets, ASyncerMovesEveryOtherMemberOnceAndReportsOnce) {
    SettingsWorld world;
    Object& object = world.GetWorld().CreateObject("Sync");
    auto make = [&](const char* name) {
        Object& child = object.AddChild(name);
        child.AddComponent<RectTransform>();
        return Ref<Slider>(&child.AddComponent<Slider>());
    };
    auto& syncer = object.AddComponent<SlidableSyncer>();
    syncer.sliders = {make("a"), make("b"), make("c")};
    int reports = 0;
    syncer.slidableSynced.Connect(syncer.Watch(), [&](float) { ++reports; });
    world.Frames(1);
    // Moving one slider sets the other two, whose own changes must not start further rounds; the
    // single report shows that they do not.
    syncer.sliders[0]->SetValue(0.4f);
    EXPECT_FLOAT_EQ(syncer.sliders[1]->Value(), 0.4f);
    EXPECT_FLOAT_EQ(syncer.sliders[2]->Value(), 0.4f);
    EXPECT_EQ(reports, 1);
}

TEST(ObjWriter, WritesPositionsNormalsUvsAndFacesWithTurnedAxes) {
    EXPECT_EQ(ObjWriter::MeshToString({}, {}, {}, {}), "\n\n");
    EXPECT_EQ(ObjWriter::MeshToString({{1, 2, 3}}, {}, {}, {}), "v 1 2 -3\n\n\n");
    // Positions have z negated, but normals have x and y negated and keep z, which is the same
    // turn followed by a flip of the whole normal. Indices come in from 0 and go out from 1, one
    // number serving position, uv and normal alike. They are not checked against the vertex lists.
    EXPECT_EQ(ObjWriter::MeshToString({}, {{1, 0.5f, 2}}, {{0.25f, 1}}, {0, 1, 2}),
              "\nvn -1 -0.5 2\n\nvt 0.25 1\nf 1/1/1 2/2/2 3/3/3\n");
    // Faces are taken in threes, so a count that is no multiple of three throws.
    EXPECT_THROW((void)ObjWriter::MeshToString({}, {}, {}, {0, 1}), std::out_of_range);
}

TEST(PlatformUIAction, ActsOnlyInTheChinaEditionAndItsAndroidFlavour) {
    const BuildFlavour build = ThisBuild();
    const bool expected[6] = {false, false, false, true, false, true};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(PlatformUIAction::Matches(EPlatformMatch(i), build), expected[i]) << i;
    // The nearest values on either side of the valid 0 to 5; both must be named in the message.
    for (int bad : {-1, 6}) {
        try {
            (void)PlatformUIAction::Matches(EPlatformMatch(bad), build);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(std::string(error.what()), "platformMatch got unknown value:" + std::to_string(bad));
        }
    }
    SettingsWorld world;
    int runs = 0;
    Object& object = world.GetWorld().CreateObject("Action");
    auto& action = object.AddComponent<PlatformUIAction>();
    action.activationTime = ActivationTime::Enabled;
    action.execution = [&] { ++runs; };
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(runs, 1);
    // With destroyMe set, the next enabling still runs the action, and the whole object goes, not
    // just this component.
    action.destroyMe = true;
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(object.Destroyed());
}

}  // namespace
}  // namespace zv::ui
