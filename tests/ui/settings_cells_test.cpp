/*
 * Drives the settings cells through their public steps, drags and button presses and compares what
 * they store in the preferences with what they show. Most tests build one cell on a one-page
 * panel, write a preference directly, run frames so that the cell refreshes, and then read its
 * label or buttons. The preset tests at the end work on a board object instead, one of them with
 * the dialogs scene loaded. Reads use a fallback that differs from the expected value, so an
 * absent key cannot pass for a stored one.
 */
#include "settings_fixture.h"

#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/effects/input/input_widgets.h"
#include "ui/settings/settings_cells.h"

#include <cmath>

namespace zv::ui {
namespace {

using testing_support::PanelRig;
using testing_support::SettingsWorld;
using testing_support::TextOf;
using Tab = GenericSettingsPanel::Tab;

// One tab on one page holding the cell that `make` adds; returns the cell and its object.
template <class C>
struct OneCell {
    // Declared first, so it is destroyed last: the rig and the cell point into this world.
    SettingsWorld world;
    std::unique_ptr<PanelRig> rig;
    // The tab owns the cell. This pointer is set while the panel is being created and must not be
    // deleted here.
    C* cell = nullptr;

    template <class... Args>
    explicit OneCell(Args&&... args) {
        // The arguments are kept in a tuple because the cell is built inside a callback, not here.
        // That callback refers to this local tuple, so it has to run before the constructor
        // returns.
        std::tuple<Args...> held(std::forward<Args>(args)...);
        rig = std::make_unique<PanelRig>(world.GetWorld(), 1, 1, [&](GenericSettingsPanel& panel) {
            auto tab = std::make_unique<Tab>("t");
            // The held values are passed on as lvalues, so they are not moved out of the tuple.
            cell = std::apply([&](auto&&... a) { return &tab->template Emplace<C>(a...); }, held);
            panel.Add(0, std::move(tab));
        }, 0);
        world.Frames(2);
    }
    Object& Root() { return *rig->Content(0).Child(0); }
    // The name must belong to a child that carries a button, since neither lookup is checked.
    Button& Child(const char* name) { Object* found = Root().FindChild(name);
        return *found->GetComponent<Button>(); }
};

std::string Shown(int v) { return "v" + std::to_string(v); }

TEST(SettingsCells, SteppersBuildOneMarkPerValueOnlyForUnitSteps) {
    struct Case {
        int lower, upper, step;
        size_t marks;
        float width;
    };
    // The first range has 7 values, which share 600 less 60, about 77.1 wide. Three values come
    // out at 100, less than an equal share of the 600. Step 2 builds no marks at all.
    const Case cases[] = {{0, 6, 1, 7, (600.0f - 60.0f) / 7.0f}, {0, 2, 1, 3, 100.0f}, {0, 6, 2, 0, 0.0f}};
    for (const Case& c : cases) {
        OneCell<NumericCellInt> one("l", "t", "k", c.lower, c.upper, c.step, 0, Shown);
        ASSERT_EQ(one.cell->marks.size(), c.marks) << c.upper << "/" << c.step;
        for (const auto& mark : one.cell->marks) {
            EXPECT_NEAR(mark->GetRect()->sizeDelta.x, c.width, 1e-3);
            EXPECT_FLOAT_EQ(mark->GetRect()->sizeDelta.y, 8.0f);
        }
        // The marks are separate objects, so the template has to stay off or it would show up as
        // one more mark.
        EXPECT_FALSE(one.cell->parts.markTemplate->ActiveSelf());
    }
}

TEST(SettingsCells, AStepperStopsAtItsBoundsAndMarksTheValue) {
    OneCell<NumericCellInt> one("l", "t", "k", 0, 2, 1, 1, Shown);
    // The value is written past the cell, so the buttons, text and marks change when the next
    // frame refreshes them.
    one.world.Prefs().SetInt("k", 0);
    one.world.Frames(1);
    EXPECT_FALSE(one.Child("L").Interactable());
    EXPECT_TRUE(one.Child("R").Interactable());
    EXPECT_EQ(TextOf(one.Root(), "Value"), "v0");
    EXPECT_EQ(one.cell->marks[0]->color, cell_colors::kMarked);
    EXPECT_EQ(one.cell->marks[1]->color, cell_colors::kUnmarked);
    // The value already sits at the lower bound, so the step leaves 0 in place.
    one.cell->Lower();
    EXPECT_EQ(one.world.Prefs().GetInt("k", 9), 0);
    one.world.Prefs().SetInt("k", 40);  // written elsewhere beyond the bounds: shown, then clamped by a step
    one.world.Frames(1);
    EXPECT_EQ(TextOf(one.Root(), "Value"), "v40");
    // One step down from 40 is 39, still above the upper bound, so 2 is stored.
    one.cell->Lower();
    EXPECT_EQ(one.world.Prefs().GetInt("k", 9), 2);
}

TEST(SettingsCells, SliderDragsSnapToWholeStepsFromZero) {
    struct Case {
        float p;
        float stored;
    };
    // The drag position is a fraction of the range: 0.5 gives 0.4 + 0.5 * 2.6 = 1.7. A position of
    // -2 is held at the start of the range and gives 0.4.
    for (const Case c : {Case{0.5f, 1.7f}, Case{0.0f, 0.4f}, Case{1.0f, 3.0f}, Case{-2.0f, 0.4f}}) {
        OneCell<NumericCellFloat> one("l", "t", "speed", 0.4f, 3.0f, 0.05f, 0.7f, nullptr, "a", "b", 6.5f);
        one.cell->Drag(c.p);
        EXPECT_NEAR(one.world.Prefs().GetFloat("speed", -1), c.stored, 1e-5) << c.p;
        // Steps are counted from zero, not from the lower bound, so the stored value divided by
        // the step must be close to a whole number.
        const float q = one.world.Prefs().GetFloat("speed", -1) / 0.05f;
        EXPECT_NEAR(q, std::round(q), 1e-3) << c.p;
    }
    // Half of 90 to 160 is 125, or 12.5 steps of 10, and the tie goes to the even 12, giving 120.
    // A quarter is 107.5, stored as 110, and three quarters is 142.5, stored as 140.
    for (const Case c : {Case{0.5f, 120}, Case{0.25f, 110}, Case{0.75f, 140}}) {
        OneCell<NumericCellSlideInt> one("l", "t", "dist", 90, 160, 10, 110, nullptr, "1", "8", 6.5f);
        one.cell->Drag(c.p);
        EXPECT_EQ(one.world.Prefs().GetInt("dist", -1), int(c.stored)) << c.p;
    }
}

TEST(SettingsCells, TheAppearDurationShowsTheNoteTravelTime) {
    // With this key the cell shows a time worked out from two other preferences instead of its own
    // value: distance * 10 / speed.
    OneCell<NumericCellFloat> one("l", "t", "global_note_appear_duration", 30.0f, 400.0f, 0.1f, 30.0f, nullptr, "a",
                                  "b", 6.5f);
    EXPECT_EQ(TextOf(one.Root(), "Value"), "1571<size=40>ms</size>");  // 110 at 0.7
    one.world.Prefs().SetInt("global_note_appear_distance", 160);
    one.world.Prefs().SetFloat("global_speed_mult", 3.0f);
    one.world.Frames(1);
    // 160 * 10 / 3 is 533.3, shown as whole milliseconds.
    EXPECT_EQ(TextOf(one.Root(), "Value"), "533<size=40>ms</size>");
    EXPECT_FALSE(one.Root().FindChild("Slider")->ActiveSelf());
}

TEST(SettingsCells, ListsWrapAndAValueOutsideTheListShowsTheDefaultUntilAStep) {
    const std::vector<std::string> labels{"a", "b", "c"};
    const std::vector<int> values{0, 2, 4};
    {
        OneCell<EnumCell<int>> one("l", "t", "k", 2, labels, values);
        one.world.Prefs().SetInt("k", 0);
        // From the first value, one step back wraps to the last value, 4, and the step forward
        // returns to 0.
        one.cell->Previous();
        EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 4);
        one.cell->Next();
        EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 0);
    }
    struct Case {
        bool next;
        int stored;
    };
    for (const Case c : {Case{false, 2}, Case{true, 0}}) {  // from outside: previous to index n-2, next to index 0
        int changed = -1;
        OneCell<EnumCell<int>> one("l", "t", "k", 2, labels, values, [&](int v) { changed = v; });
        one.world.Prefs().SetInt("k", 77);
        one.world.Frames(2);
        // The default value 2 stands at index 1, whose label is b. The brackets come from the test
        // lookup, so list labels are looked up as keys.
        EXPECT_EQ(TextOf(one.Root(), "Value"), "[b]");
        EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 77);  // nothing written by showing it
        // With three entries, previous goes to index 1 and stores 2, while next goes to index 0
        // and stores 0. The change callback must receive the same value.
        c.next ? one.cell->Next() : one.cell->Previous();
        EXPECT_EQ(one.world.Prefs().GetInt("k", -1), c.stored);
        EXPECT_EQ(changed, c.stored);
    }
}

TEST(SettingsCells, ALooseStepperStepsFromTheDefaultWhenTheStoredValueIsNotAllowed) {
    auto format = [](std::pair<int, int> at) { return std::to_string(at.first) + ":" + std::to_string(at.second); };
    OneCell<NumericCellLooseInt> one("l", "t", "k", std::vector<int>{10, 20, 40}, 20, format);
    // 33 is not in the list, so the cell shows the default 20 at index 1, which has a neighbour on
    // both sides and keeps both buttons usable.
    one.world.Prefs().SetInt("k", 33);
    one.world.Frames(1);
    EXPECT_EQ(TextOf(one.Root(), "Value"), "1:20");
    EXPECT_TRUE(one.Child("L").Interactable());
    EXPECT_TRUE(one.Child("R").Interactable());
    EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 33);
    // The step starts from the default's index and moves on to index 2, which holds 40. It does
    // not look for the entry nearest to 33.
    one.cell->Raise();
    EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 40);
    one.world.Frames(1);
    EXPECT_FALSE(one.Child("R").Interactable());
    // Unlike the wrapping lists, this stepper stays on its last entry.
    one.cell->Raise();
    EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 40);
}

TEST(SettingsCells, ChoicesLightOnlyTheStoredValue) {
    OneCell<ChoiceCell<int>> one("l", "t", "k", 0, std::vector<std::string>{"off", "on"}, std::vector<int>{0, 1});
    // 7 matches neither choice, so none is lit; there is no fallback to the default here.
    one.world.Prefs().SetInt("k", 7);
    one.world.Frames(1);
    EXPECT_FALSE(one.cell->choices[0]->TabActive());
    EXPECT_FALSE(one.cell->choices[1]->TabActive());
    one.cell->choices[1]->GetObject().GetComponent<Button>()->Press();
    one.world.Frames(1);
    EXPECT_EQ(one.world.Prefs().GetInt("k", -1), 1);
    EXPECT_TRUE(one.cell->choices[1]->TabActive());
    EXPECT_FALSE(one.cell->choices[0]->TabActive());
}

TEST(SettingsCells, OffsetButtonsClampAndRefuseCrossedBounds) {
    // Steps are in seconds and labels in milliseconds, so 0.01 belongs to "+10". The four steps go
    // with the buttons from the far left to the far right.
    OneCell<NumberButtonCell> one("l", "t", "ofs", 0.0f, -0.999f, 0.999f, nullptr, FormatOffsetMs,
                                  std::array<std::string, 4>{"-10", "-1", "+1", "+10"}, -0.01f, -0.001f, 0.001f, 0.01f);
    one.world.Prefs().SetFloat("ofs", 0.995f);
    // 0.995 + 0.01 is 1.005, which is clamped to 0.999.
    one.Child("RRButton").Press();
    EXPECT_FLOAT_EQ(one.world.Prefs().GetFloat("ofs", 0), 0.999f);
    one.world.Frames(1);
    EXPECT_EQ(TextOf(one.Root(), "Value"), "+999");
    EXPECT_EQ(TextOf(one.Root(), "LLButton"), "-10");

    // The lower bound 1 lies above the upper bound -1. Apply must throw before it writes, so the
    // key stays absent. The cell is never laid out, so Apply cannot depend on its widgets.
    NumberButtonCell crossed("l", "t", "x", 0.0f, 1.0f, -1.0f, nullptr, nullptr, {}, 0, 0, 0, 0);
    EXPECT_THROW(crossed.Apply(0.1f), std::invalid_argument);
    EXPECT_FALSE(one.world.Prefs().HasKey("x"));
}

TEST(SettingsCells, TheOffsetButtonSteppedLastTintsItsTextUntilAnotherIsStepped) {
    OneCell<NumberButtonCell> one("l", "t", "ofs", 0.0f, -0.999f, 0.999f, nullptr, FormatOffsetMs,
                                  std::array<std::string, 4>{"-10", "-1", "+1", "+10"}, -0.01f, -0.001f, 0.001f, 0.01f);
    auto* raise = dynamic_cast<HierarchyButton*>(&one.Child("RButton"));
    auto* lower = dynamic_cast<HierarchyButton*>(&one.Child("LButton"));
    ASSERT_TRUE(raise && lower);
    const Label* raiseText = one.Root().FindChild("RButton")->GetComponentInChildren<Label>(true);
    const Label* lowerText = one.Root().FindChild("LButton")->GetComponentInChildren<Label>(true);
    raise->Select();
    // 30 frames are half a second, which leaves time for a gradual tint to arrive before the exact
    // comparison.
    one.world.Frames(30);
    EXPECT_EQ(raiseText->stateTint, raise->colors.selected);
    // If both colours were equal, the tint checks here would pass without showing a change.
    EXPECT_NE(raise->colors.selected, raise->colors.normal);
    lower->Select();
    one.world.Frames(30);
    EXPECT_EQ(raiseText->stateTint, raise->colors.normal);
    EXPECT_EQ(lowerText->stateTint, lower->colors.selected);
}

TEST(SettingsCells, OffsetsShowWholeMillisecondsRoundedHalfToEven) {
    // -0.5 ms rounds to 0 and shows no sign, and 12.5 ms goes to the even 12. Positive values
    // carry a plus.
    const std::pair<float, const char*> cases[] = {{-0.0005f, "0"}, {0.0125f, "+12"}, {-0.999f, "-999"}, {0.0f, "0"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatOffsetMs(seconds), text) << seconds;
}

TEST(SettingsCells, ARecommendedPresetIsLitExactlyWhileAllSixValuesAreStored) {
    SettingsWorld world;
    Object& board = world.GetWorld().CreateObject("Board");
    kit::Node root = kit::MakeCanvas(board);
    kit::Node left = root.Add("Left Board", kit::Panel{});
    left.Add("Highlight Precise", kit::Box{});
    for (const char* name : {"Label", "Tooltip", "Drop Speed", "Appear Distance", "Edge Size", "Space Size",
                             "Early Late", "Aux Time"}) {
        root.Add(name, kit::Text{.raw = "-"});
    }
    root.Add("Apply", kit::Button{.raw = "apply"});
    // Sizes are given counting from 1 and stored counting from 0, so 6 and 5 are stored as 5 and
    // 4. The distance 100 is shown as 2, its place in a scale that starts at 90 and goes up by 10.
    RecommendCell cell(&board, "expert", "expert_tip", 1.3f, 100, 6, 5, 1, 60, Color{1, 0, 0, 1});
    // The cell was given its board when it was made, so layout gets no object of its own.
    cell.Layout(nullptr);
    EXPECT_EQ(TextOf(board, "Drop Speed"), "1.3");
    EXPECT_EQ(TextOf(board, "Appear Distance"), "2");
    EXPECT_EQ(TextOf(board, "Early Late"), "[settings_all]");
    cell.Update();
    EXPECT_FALSE(cell.highlightPrecise->ActiveSelf());
    cell.Apply();
    EXPECT_EQ(world.Prefs().GetInt("global_note_size_edge", -1), 5);
    EXPECT_EQ(world.Prefs().GetInt("global_note_size_space", -1), 4);
    cell.Update();
    EXPECT_TRUE(cell.highlightPrecise->ActiveSelf());
    // One differing value out of the six, 70 instead of 60, is enough to put the highlight out.
    world.Prefs().SetInt("global_sky_line_duration", 70);
    cell.Update();
    EXPECT_FALSE(cell.highlightPrecise->ActiveSelf());
}

TEST(SettingsCells, ARecommendedPresetAppliesOnYesAlsoWhenItsScreenWentMeanwhile) {
    SettingsWorld world;
    // The request opens a yes-or-no dialog, so the dialogs scene has to be loaded first.
    world.GetWorld().Scenes().Define("Dialogs", BuildDialogsScene);
    world.GetWorld().Scenes().Load("Dialogs");
    world.Frames(2);
    Dialogs* dialogs = Dialogs::Instance();
    ASSERT_NE(dialogs, nullptr);
    Object& board = world.GetWorld().CreateObject("Board");
    auto cell = std::make_unique<RecommendCell>(&board, "expert", "expert_tip", 1.3f, 100, 6, 5, 1, 60, kWhite);
    cell->RequestApply();
    world.Frames(1);
    ASSERT_TRUE(dialogs->yesOrNo.root->ActiveSelf());
    EXPECT_EQ(world.Prefs().GetInt("global_note_size_edge", -1), -1) << "nothing before the answer";
    // Cell and board are gone before the answer arrives. The action behind the yes button must
    // therefore carry its own copy of the preset and not reach back into the cell.
    cell.reset();
    world.GetWorld().Destroy(board);
    dialogs->yesOrNo.buttons[0].button->Press();
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat("global_speed_mult", -1), 1.3f);
    EXPECT_EQ(world.Prefs().GetInt("global_note_size_edge", -1), 5);
    EXPECT_EQ(world.Prefs().GetInt("global_sky_line_duration", -1), 60);
}

TEST(SettingsCells, AnIntSliderShowsAStoredValueBeyondItsBoundsAsItIs) {
    OneCell<NumericCellSlideInt> one("l", "t", "size", 0, 9, 1, 8, Shown, "1", "10", 6.5f);
    one.world.Prefs().SetInt("size", 14);
    one.world.Frames(1);
    EXPECT_EQ(TextOf(one.Root(), "Value"), "v14");
    // 14 + 1 is clamped to the upper bound 9, so a raise can lower a value that was stored out of
    // range.
    one.cell->Raise();
    EXPECT_EQ(one.world.Prefs().GetInt("size", -1), 9) << "the next step clamps it";
}

}  // namespace
}  // namespace zv::ui
