// The input widgets under real fingers: the accelerating slider, the press button, the hierarchy tint, the
// vertical-only scroll view with its guards, the drag watcher and the button that lets swipes through.
#include "core/handover/screen_handover.h"
#include "effects_fixture.h"
#include "engine/input/input_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/input/input_widgets.h"
#include "ui/effects/presentation_widgets.h"

#include <gtest/gtest.h>

#include <limits>

namespace zv {
namespace {

using testing_support::EffectLog;
using testing_support::WidgetWorld;

// The value depends on where the drag began and how far the finger now is from there, not on steps
// summed frame by frame, which is why moving back gives exactly the starting value. The formula is
// checked alone first, then through touches on a slider that has been laid out.
TEST(EffectsInputWidgetsTest, TheSliderAnswersFasterThanTheDistanceAndWithinZeroToOne) {
    struct Case {
        float start, dx, expected;
    };
    // The curve bends upwards: 206 gives 0.08316, and about three times that distance, 619, gives
    // 0.34758, more than four times the change. It is the same in both directions, so -206 takes
    // off what 206 adds, and distances of 5000 either way stop at 0 and 1.
    for (const Case& c : {Case{0.2f, 206, 0.2f + 0.08316f}, Case{0.2f, 619, 0.2f + 0.34758f}, Case{0.5f, 0, 0.5f},
                          Case{0.2f, -5000, 0.0f}, Case{0.2f, 5000, 1.0f}, Case{0.6f, -206, 0.6f - 0.08316f}}) {
        EXPECT_NEAR(ui::ZorvaneSlider::Proposed(c.start, c.dx, 1.0f), c.expected, 1e-4f);
    }
    WidgetWorld w;
    Object& object = WidgetWorld::Box(*w.canvas, "Slider", {0, 0}, {1200, 200});
    object.AddComponent<Image>();
    auto& slider = object.AddComponent<ui::ZorvaneSlider>();
    Object& handle = WidgetWorld::Box(object, "Handle", {0, 0}, {40, 40});
    slider.handle = handle.GetComponent<RectTransform>();
    std::vector<float> proposed;
    // The signal carries the value the drag asks for. It fires whether or not the slider then
    // takes that value, which the end of this test relies on.
    slider.onValueIsToChangeByDrag.Connect(slider.Watch(), [&](float v) { proposed.push_back(v); });
    w.Frame();  // laid out: touches can find it
    w.Drag(1, {1280, 720}, {100, 0}, 4);
    EXPECT_FALSE(proposed.empty());
    EXPECT_GT(slider.value, 0.2f);
    // The handle is placed through its anchor, so the slider's value is its horizontal anchor,
    // with no conversion to pixels.
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, slider.value);
    // Back to where the drag began (where the finger passed the drag threshold): exactly the starting value.
    const float before = slider.value;
    w.Down(2, 1280, 720);
    w.Frame();
    // The 20 units to 1300 start the drag, so distances count from 1300 and not from 1280. Going
    // to 1500 is then a distance of 200 and coming back to 1300 a distance of 0. The changes of
    // height to 730 and 700 have no effect on the value.
    w.Move(2, 1300, 720);
    w.Frame();
    w.Move(2, 1500, 730);
    w.Frame();
    EXPECT_NE(slider.value, before);
    w.Move(2, 1300, 700);
    w.Frame();
    w.Up(2, 1300, 700);
    w.Frame();
    EXPECT_EQ(slider.value, before);
    slider.enablePassiveValueChange = false;
    // Emptied so that only proposals from the next drag can satisfy the check after it.
    proposed.clear();
    w.Drag(3, {1280, 720}, {-150, 0}, 3);
    EXPECT_FALSE(proposed.empty());
    EXPECT_EQ(slider.value, before);  // the owner decides
}

// The count is read after the press's own frame and again after the release, so acting late or
// acting twice would both show. The last press and release check that a button set not
// interactable ignores the whole touch.
TEST(EffectsInputWidgetsTest, ThePressButtonActsInTheFrameOfThePressAndNeverOnTheRelease) {
    WidgetWorld w;
    Object& object = WidgetWorld::Box(*w.canvas, "Press", {0, 0}, {300, 300});
    object.AddComponent<Image>();
    auto& button = object.AddComponent<ui::PointerDownButton>();
    int acted = 0;
    button.onClick.Connect(button.Watch(), [&] { ++acted; });
    w.Frame();
    w.Down(1, 1280, 720);
    w.Frame();
    EXPECT_EQ(acted, 1);
    w.Up(1, 1280, 720);
    w.Frame();
    EXPECT_EQ(acted, 1);
    button.SetInteractable(false);
    w.Down(2, 1280, 720);
    w.Frame();
    w.Up(2, 1280, 720);
    w.Frame();
    EXPECT_EQ(acted, 1);
}

TEST(EffectsInputWidgetsTest, OnlyThePrimaryMouseButtonPressesAndTheHoveringMouseHighlights) {
    WidgetWorld w;
    InputSystem& input = w.GetWorld().Service<InputSystem>();
    Object& object = WidgetWorld::Box(*w.canvas, "Press", {0, 0}, {300, 300});
    auto& back = object.AddComponent<Image>();
    auto& button = object.AddComponent<ui::PointerDownButton>();
    // The press button is told which graphic to tint. The hierarchy button below is given none and
    // still tints the image on its own object.
    button.targetGraphic = &back;
    Object& rowObject = WidgetWorld::Box(*w.canvas, "Row", {600, 0}, {300, 300});
    auto& rowBack = rowObject.AddComponent<Image>();
    auto& row = rowObject.AddComponent<ui::HierarchyButton>();
    row.colors.highlighted = Color{0.75f, 0.75f, 0.75f, 1.0f};
    // Without a fade the row's tint has its final value when it is checked; with one, the
    // comparison with 0.75 would depend on the time passed.
    row.fadeDuration = 0.0f;
    int acted = 0;
    button.onClick.Connect(button.Watch(), [&] { ++acted; });
    w.Frame();
    // The mouse's buttons are fingers of one device: 1 the secondary, 2 the middle, 0 the primary.
    for (uint8_t secondary : {uint8_t(1), uint8_t(2)}) {
        // The button number is passed both as the finger and as the last argument. The count and
        // the pressed state are both checked afterwards, because a press that does not act could
        // still leave the button looking held.
        input.FingerDown(-1, secondary, 1280, 720, 0.0, secondary);
        w.Frame();
        input.FingerUp(-1, secondary, 1280, 720, 0.0);
        w.Frame();
    }
    EXPECT_EQ(acted, 0);
    EXPECT_FALSE(button.Pressed());
    input.FingerDown(-1, 0, 1280, 720, 0.0, 0);
    w.Frame();
    EXPECT_EQ(acted, 1);
    input.FingerUp(-1, 0, 1280, 720, 0.0);
    w.Frame();
    // Hovering: the row takes its highlighted colour while the mouse is over it, the press button its tint.
    button.colors.highlighted = Color{0.9f, 0.9f, 0.9f, 1.0f};
    // A box at (0, 0) is centred on (1280, 720), so the press button spans 1130 to 1430 and the
    // row, 600 further right, 1730 to 2030. The pointer is therefore over one of them at a time.
    input.PointerHover(1880, 720, 0.0);
    w.Frames(2);
    EXPECT_TRUE(row.Highlighted());
    EXPECT_NEAR(rowBack.stateTint.r, 0.75f, 1e-5f);
    input.PointerHover(1280, 720, 0.0);
    w.Frames(2);
    EXPECT_FALSE(row.Highlighted());
    EXPECT_NEAR(rowBack.stateTint.r, 1.0f, 1e-5f);
    EXPECT_NEAR(back.stateTint.r, 0.9f, 1e-5f);
    input.PointerHover(-1, -1, 0.0);  // the mouse left the window
    w.Frame();
    EXPECT_NEAR(back.stateTint.r, 1.0f, 1e-5f);
    EXPECT_EQ(acted, 1);  // hovering never acts
}

TEST(EffectsInputWidgetsTest, TheHierarchyButtonTintsEveryGraphicBeneathItInactiveOnesToo) {
    WidgetWorld w;
    Object& object = WidgetWorld::Box(*w.canvas, "Row", {0, 0}, {400, 200});
    auto& back = object.AddComponent<Image>();
    auto& button = object.AddComponent<ui::HierarchyButton>();
    button.colors.pressed = Color{0.5f, 0.5f, 0.5f, 1.0f};
    button.fadeDuration = 0.1f;
    Object& icon = WidgetWorld::Box(object, "Icon", {0, 0}, {50, 50});
    auto& iconImage = icon.AddComponent<Image>();
    Object& hidden = WidgetWorld::Box(object, "Hidden", {0, 0}, {50, 50});
    auto& hiddenImage = hidden.AddComponent<Image>();
    // Switched off before the first frame, so it is already inactive when the press comes. If
    // inactive graphics were passed over, this one would keep its old tint and show the wrong
    // colour once it is switched on.
    hidden.SetActive(false);
    w.Frame();
    w.Down(1, 1280, 720);
    // Ten frames outlast the 0.1 second fade, so the tints are compared at its end and not on the
    // way.
    for (int i = 0; i < 10; ++i) w.Frame();
    for (Image* image : {&back, &iconImage, &hiddenImage}) EXPECT_NEAR(image->stateTint.r, 0.5f, 1e-5f);
    button.SetInteractable(false);
    // No frame runs between this call and the check, so with true the disabled colour has to be
    // there at once instead of fading in. The finger is still down at this point.
    button.DoStateTransition(ui::HierarchyButton::VisualState::Disabled, true);
    EXPECT_EQ(hiddenImage.stateTint, button.colors.disabled);
    w.Up(1, 1280, 720);
    w.Frame();
}

TEST(EffectsInputWidgetsTest, TheHierarchyButtonPressedLastShowsTheSelectedColourUntilAnotherIsPressed) {
    WidgetWorld w;
    const Color selected{0.8f, 0.7f, 1.0f, 1.0f};
    std::vector<ui::HierarchyButton*> buttons;
    std::vector<Image*> labels;
    for (int i = 0; i < 2; ++i) {
        // The centres lie at -300 and 300 and each box is 400 wide, so they leave a gap of 200 and
        // the touches at 980 and 1580 hit one button each.
        Object& object = WidgetWorld::Box(*w.canvas, i == 0 ? "Lower" : "Raise", {float(i) * 600 - 300, 0}, {400, 200});
        object.AddComponent<Image>();
        auto& button = object.AddComponent<ui::HierarchyButton>();
        button.colors.selected = selected;
        button.fadeDuration = 0.0f;
        labels.push_back(&WidgetWorld::Box(object, "Text", {0, 0}, {100, 50}).AddComponent<Image>());
        buttons.push_back(&button);
    }
    w.Frame();
    w.Down(1, 980, 720);
    w.Frame();
    w.Up(1, 980, 720);
    w.Frame();
    // The finger is already up here: the selected state outlasts the touch. The colour is read
    // from the child image, so it has to reach the graphics beneath the button too.
    EXPECT_EQ(buttons[0]->State(), ui::HierarchyButton::VisualState::Selected);
    EXPECT_EQ(labels[0]->stateTint, selected);
    EXPECT_EQ(labels[1]->stateTint, kWhite);
    // Nothing tells the first button directly to let go; pressing the second is enough to return
    // it to normal.
    w.Down(2, 1580, 720);
    w.Frame();
    w.Up(2, 1580, 720);
    w.Frame();
    EXPECT_EQ(buttons[0]->State(), ui::HierarchyButton::VisualState::Normal);
    EXPECT_EQ(labels[0]->stateTint, kWhite);
    EXPECT_EQ(labels[1]->stateTint, selected);
    // One that can no longer be used shows as disabled and is no longer selected.
    buttons[1]->SetInteractable(false);
    w.Frame();
    EXPECT_FALSE(buttons[1]->IsSelected());
    EXPECT_EQ(labels[1]->stateTint, buttons[1]->colors.disabled);
}

TEST(EffectsInputWidgetsTest, TheVerticalScrollIgnoresSidewaysMovesHonoursTheDragLockAndGuardsItsSpeed) {
    WidgetWorld w;
    Object& view = WidgetWorld::Box(*w.canvas, "View", {0, 0}, {800, 800});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ui::AbsoluteYScrollRect>();
    Object& content = WidgetWorld::Box(view, "Content", {0, 0}, {800, 4000});
    scroll.content = content.GetComponent<RectTransform>();
    // Without inertia the content stays where the finger leaves it. A glide would carry it on and
    // spoil the later comparison with the position stored in moved.
    scroll.inertia = false;
    w.Frame();
    const glm::vec2 start = content.GetComponent<RectTransform>()->anchoredPosition;
    // The finger moves further sideways than vertically, 60 against 40 a step, so a scroll that
    // followed the stronger direction or both of them would fail here.
    w.Drag(1, {1280, 720}, {60, 40}, 4);
    const glm::vec2 moved = content.GetComponent<RectTransform>()->anchoredPosition;
    EXPECT_FLOAT_EQ(moved.x, start.x);
    EXPECT_GT(moved.y, start.y);
    // A drag that begins under the lock does not scroll, even when the lock goes during it.
    handover::SelectController::CanDrag = false;
    // The lock is read when the drag begins: 40 units are moved under it and 100 more after it is
    // lifted, and the content must not move at all. The flag is static and outlives this test, so
    // it has to be true again at the end.
    w.Down(2, 1280, 720);
    w.Frame();
    w.Move(2, 1280, 760);
    w.Frame();
    handover::SelectController::CanDrag = true;
    w.Move(2, 1280, 860);
    w.Frame();
    w.Up(2, 1280, 860);
    w.Frame();
    EXPECT_EQ(content.GetComponent<RectTransform>()->anchoredPosition, moved);

    EffectLog log;
    scroll.inertia = true;  // a glide keeps its speed from frame to frame
    scroll.SetVelocity({0.0f, 32768.0f});
    w.Frame();
    EXPECT_TRUE(log.warnings.empty());
    // A NaN compares false with every number, so a plain upper limit on the speed would let it
    // through and it would spread into the content's position. Both components return to zero, and
    // comparing the whole list proves that there was one warning, with none for 32768.
    scroll.SetVelocity({0.0f, std::numeric_limits<float>::quiet_NaN()});
    w.Frame();
    EXPECT_EQ(scroll.Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(log.warnings, std::vector<std::string>{"Detected scroll flying off, resetting velocity!"});
}

TEST(EffectsInputWidgetsTest, ASwipeOnATransparentButtonScrollsItsListAndATapClicksItEvenUninteractable) {
    WidgetWorld w;
    Object& view = WidgetWorld::Box(*w.canvas, "List", {0, 0}, {800, 800});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollView>();
    scroll.horizontal = false;
    // The tap further down counts on the item resting exactly where the swipe left it.
    scroll.inertia = false;
    Object& content = WidgetWorld::Box(view, "Content", {0, 0}, {800, 4000});
    scroll.content = content.GetComponent<RectTransform>();
    Object& item = WidgetWorld::Box(content, "Item", {0, 0}, {600, 200});
    item.AddComponent<Image>();
    auto& button = item.AddComponent<ui::EventTransparentButton>();
    // The button sits on top of the list and receives the touch first, so it needs to know which
    // view to hand a swipe to.
    button.targetScrollRect = &scroll;
    auto& catcher = view.AddComponent<ui::DragCatcher>();
    int ended = 0;
    catcher.DragEnded.Connect(catcher.Watch(), [&] { ++ended; });
    int clicks = 0;
    button.onClick.Connect(button.Watch(), [&] { ++clicks; });
    w.Frame();
    const float y0 = content.GetComponent<RectTransform>()->anchoredPosition.y;
    // Five steps of 50 move the list without a click. The passing flag must be down again
    // afterwards, or the next touch would still be treated as part of a swipe.
    w.Drag(1, {1280, 720}, {0, 50}, 5);
    EXPECT_GT(content.GetComponent<RectTransform>()->anchoredPosition.y, y0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.passingEvent);
    button.SetInteractable(false);
    // The item is 200 high and reaches only 100 from its centre, so a tap 250 away from the old
    // centre hits it only because the list followed the swipe.
    w.Down(2, 1280, 720 + 250);
    w.Frame();
    w.Up(2, 1280, 720 + 250);
    w.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ended, 0);  // the button took those drags; the list's own catcher saw none
}

}  // namespace
}  // namespace zv
