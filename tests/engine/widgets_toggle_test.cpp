/*
 * Taps toggles and drags a slider with simulated fingers, then compares their values with the
 * changes they reported. The group fixture puts three toggles under one group and records each
 * change with the toggle's index, so tests can check both the final states and the order of
 * notifications. The slider test follows one finger from press to release and checks rounding, the
 * upper limit and the handle's place.
 */
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"
#include "widgets_fixture.h"

#include <vector>

namespace zv {
namespace {

using testing_support::WidgetWorld;

struct GroupFixture {
    WidgetWorld w;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    // Toggle index and new state, in the order reported. Changes made quietly must not show up
    // here.
    std::vector<std::pair<int, bool>> changes;

    explicit GroupFixture(bool allowSwitchOff) {
        group = &w.canvas->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        for (int i = 0; i < 3; ++i) {
            Object& box = WidgetWorld::Box(*w.canvas, "Tab", {float(i) * 400 - 400, 0}, {300, 120});
            box.AddComponent<Image>();
            Object& mark = WidgetWorld::Box(box, "Mark", {0, 0}, {40, 40});
            auto& toggle = box.AddComponent<Toggle>();
            toggle.graphic = &mark.AddComponent<Image>();
            toggle.SetGroup(group);
            // Connected before the first frame, so what the group switches at its start is
            // recorded too, and a test clears the list before counting. The callback captures
            // this, so the fixture must stay where it was built.
            toggle.onValueChanged.Connect(toggle.Watch(), [this, i](bool on) { changes.emplace_back(i, on); });
            toggles.push_back(&toggle);
        }
        w.Frame();
    }
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (const Toggle* t : toggles) on.push_back(t->IsOn());
        return on;
    }
    void Tap(int i) {
        // The toggles' centres are 400 apart around the middle of the screen: 880, 1280 and 1680.
        const float x = 1280 + float(i) * 400 - 400;
        w.Down(9, x, 720);
        w.Up(9, x, 720);
        w.Frame();
    }
};

TEST(ToggleTest, AGroupWithoutSwitchOffKeepsExactlyOneOn) {
    GroupFixture f(false);
    EXPECT_EQ(f.States(), (std::vector<bool>{true, false, false}));  // the group's start turns the first on
    f.changes.clear();
    f.Tap(2);
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, true}));
    // The old toggle reports off before the new one reports on, so a listener never hears of two
    // being on.
    EXPECT_EQ(f.changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    EXPECT_FALSE(f.toggles[0]->graphic->Enabled());
    EXPECT_TRUE(f.toggles[2]->graphic->Enabled());
    f.changes.clear();
    f.Tap(2);  // the one that is on stays on
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(f.changes.empty());
    // Set from code, quietly, the group still keeps its rule.
    f.toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(f.States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(f.changes.empty());
    // A toggle that leaves the group is free again.
    f.toggles[0]->SetGroup(nullptr);
    // Toggle 1 is still on in the group, and neither switches the other off any more.
    f.toggles[0]->SetIsOn(true);
    EXPECT_EQ(f.States(), (std::vector<bool>{true, true, false}));
}

TEST(ToggleTest, AGroupThatAllowsSwitchOffCanBeAllOff) {
    GroupFixture f(true);
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, false}));
    f.Tap(1);
    // The second tap switches the same toggle off again, which this group permits.
    f.Tap(1);
    EXPECT_EQ(f.States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(f.group->AnyTogglesOn());
    f.Tap(0);
    f.Tap(1);
    // Toggle 0 was on until toggle 1 was tapped: allowing none does not mean allowing two.
    EXPECT_EQ(f.group->FirstActiveToggle(), f.toggles[1]);
    f.toggles[1]->SetInteractable(false);
    // This tap would switch the toggle off if it could still be used.
    f.Tap(1);
    EXPECT_TRUE(f.toggles[1]->IsOn());
}

TEST(SliderTest, PressAndDragMapTheFingerOntoTheRange) {
    WidgetWorld w;
    Object& box = WidgetWorld::Box(*w.canvas, "Slider", {0, 0}, {1000, 96});
    box.AddComponent<Image>();
    Object& area = box.AddChild("Area");
    // The area fills the whole slider, so the handle's anchors are fractions of the full 1000
    // units.
    area.AddComponent<RectTransform>().Stretch();
    Object& handle = WidgetWorld::Box(area, "Handle", {0, 0}, {40, 96});
    handle.AddComponent<Image>();
    auto& slider = box.AddComponent<Slider>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> values;
    slider.onValueChanged.Connect(slider.Watch(), [&](float v) { values.push_back(v); });
    w.Frame();
    // The slider spans x from 780 to 1780. 730 of 1000 units on a range of 0 to 10 is 7.3, which
    // whole numbers turn into 7.
    w.Down(1, 780 + 730, 720);  // 73 % along
    w.Frame();
    EXPECT_EQ(slider.Value(), 7.0f);
    // The handle stands at the rounded value, not under the finger at 0.73.
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->anchorMin.x, 0.7f);
    w.Frame();
    // Dragging the handle far past the right end stops at the top of the range.
    for (int i = 1; i <= 10; ++i) {
        w.Move(1, 1510 + float(i) * 100, 700);
        w.Frame();
    }
    w.Up(1, 2510, 700);
    w.Frame();
    EXPECT_EQ(slider.Value(), 10.0f);
    // The press is the first change reported; setting up the range reported nothing.
    EXPECT_EQ(values.front(), 7.0f);
    EXPECT_EQ(values.back(), 10.0f);
    // A NaN is refused and the last value stays.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.Value(), 10.0f);
}

}  // namespace
}  // namespace zv
