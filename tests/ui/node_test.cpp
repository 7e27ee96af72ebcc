/*
 * Checks that UI nodes build widgets with the expected size, text and behaviour, and that a
 * repeating time value wraps at its cycle. The fixture makes a world on a hand-driven clock with
 * one root object, and the tests add nodes to that root and read back the resulting components.
 * Text lookup and sound player are set through free functions outside the world, so the fixture
 * clears both after a test.
 */
#include "ui/widgets/node.h"

#include "base/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/ui_sound.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/button_feel.h"
#include "ui/widgets/tab_strip.h"

#include <gtest/gtest.h>

namespace zv::kit {
namespace {

using kit::Button;

struct NodeFixture : ::testing::Test {
    ManualClock clock;
    World world{clock};
    Object* root = nullptr;
    void SetUp() override {
        // One key has a text and other keys give an empty string, which is what the missing-key
        // check in the button test relies on.
        ui::SetTextLookup([](std::string_view key) { return key == "k_retry" ? std::string("Retry") : std::string(); });
        root = &world.CreateObject("root");
        root->AddComponent<RectTransform>().sizeDelta = {2560, 1440};
    }
    void TearDown() override {
        ui::SetTextLookup(nullptr);
        // The button test installs a player that writes to a local vector, so it must not stay
        // installed once that test has returned.
        ui::SetSoundPlayer(nullptr);
    }
};

TEST_F(NodeFixture, RowsFlowTheirChildrenAndGrowToHoldThem) {
    Node row = Node(*root).Add("Row", Row{.gap = 16});
    row.Add("A", Box{.size = {100, 40}});
    row.Add("B", Box{.size = {200, 80}});
    // Width is 100 + 16 + 200 = 316 and height is that of the tallest child, 80. B starts after A
    // and one gap, at 116.
    EXPECT_EQ(row.Rect().sizeDelta, glm::vec2(316, 80));
    EXPECT_EQ(row.Get().FindChild("B")->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(116, 0));
    Node column = Node(*root).Add("Column", Column{.gap = 8});
    column.Add("A", Box{.size = {100, 40}});
    column.Add("B", Box{.size = {60, 50}});
    // Height is 40 + 8 + 50 = 98. Y points up, so B's place below A and the gap is -(40 + 8) =
    // -48.
    EXPECT_EQ(column.Rect().sizeDelta, glm::vec2(100, 98));
    EXPECT_EQ(column.Get().FindChild("B")->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(0, -48));
}

TEST_F(NodeFixture, ButtonsReadTheirKeyAnswerThePressAndCallTheirOwner) {
    struct Screen : Component {
        int hits = 0;
        void RetryHit() { ++hits; }
    };
    Screen& screen = root->AddComponent<Screen>();
    std::vector<std::string> cues;
    ui::SetSoundPlayer([&](std::string_view cue) { cues.emplace_back(cue); });
    ButtonNode retry = Node(*root).Add("Retry", Button{.text = "k_retry"}).OnClick(screen, &Screen::RetryHit);
    // The lookup gives "Retry", so the capitals come from the button.
    EXPECT_EQ(retry.TextLabel()->Text(), "RETRY");
    PointerEvent press;
    retry.Get().GetComponent<ButtonFeel>()->OnPointerDown(press);
    EXPECT_EQ(cues, std::vector<std::string>{"ui_press"}) << "the cue sounds on the press itself";
    EXPECT_GT(retry.Shape()->highlight, 0.0f);
    retry.Widget().Press();
    EXPECT_EQ(screen.hits, 1);
    Node(*root).Add("Missing", Button{.text = "k_missing"});
    EXPECT_EQ(root->Find("Missing/Text")->GetComponent<Label>()->Text(), "") << "a missing key gives the empty text";
}

TEST_F(NodeFixture, TabsSelectOneAndTellOnlyChanges) {
    std::vector<int> changes;
    TabsNode tabs = Node(*root).Add("Tabs", Tabs{.texts = {"a", "b", "c"}, .selected = 1});
    tabs.OnChanged(root->Watch(), [&](int index) { changes.push_back(index); });
    world.Step(0.016);
    EXPECT_EQ(tabs.Strip().Selected(), 1);
    tabs.Strip().tabs[2].button->Press();
    tabs.Strip().tabs[2].button->Press();
    // There are three tabs, so index 7 matches none and must not be reported. The second press on
    // tab 2 is no change either, which leaves a single entry.
    tabs.Strip().Select(7);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(tabs.Strip().tabs[2].shape->look.fill.from, PanelLook::Selected().fill.from);
}

}  // namespace
}  // namespace zv::kit

#include "ui/widgets/ui_triangles.h"

namespace zv::kit {
namespace {

TEST(UITriangles, TheTimeValueRepeatsEveryCycle) {
    EXPECT_FLOAT_EQ(UITriangles::CycleValue(0.0, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(UITriangles::CycleValue(2.5, 5.0f), 0.5f);
    // 7.5 / 5 is one and a half cycles, and the whole cycle drops out.
    EXPECT_NEAR(UITriangles::CycleValue(7.5, 5.0f), 0.5f, 1e-6f);
    // A cycle of zero length gives 0, not the result of a division by zero.
    EXPECT_EQ(UITriangles::CycleValue(3.0, 0.0f), 0.0f);
}

}  // namespace
}  // namespace zv::kit
