/*
 * Drives scroll views with simulated fingers, frame by frame, and checks where the content comes
 * to rest. A fixture builds a viewport over a taller column; the tests send presses and moves, run
 * frames, and read the content's y, which is 0 at the top and 3000 at the bottom. The distances
 * expected of a content drag leave out its first step, which only passes the drag threshold. Other
 * tests bind a scrollbar, override the end of a drag, put a button inside the column and log a
 * finger entering and leaving widgets.
 */
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scrollbar.h"
#include "widgets_fixture.h"

#include <cmath>

namespace zv {
namespace {

using testing_support::WidgetWorld;

// A 1000 x 1000 viewport in the middle of the screen over a 1000 x 4000 column that starts at its top.
struct ScrollFixture {
    WidgetWorld w;
    // Both pointers stay null until Build has run, so Y() and any use of view need it first.
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;

    // View has to derive from ScrollView, since the fixture keeps it through a base pointer. The
    // returned reference has the derived type, so a test can still reach the fields a subclass
    // adds.
    template <class View = ScrollView>
    View& Build(MovementType type = MovementType::Elastic) {
        Object& viewport = WidgetWorld::Box(*w.canvas, "Viewport", {0, 0}, {1000, 1000});
        viewport.AddComponent<Image>();
        auto& scroll = viewport.AddComponent<View>();
        Object& column = viewport.AddChild("Content");
        auto& rect = column.AddComponent<RectTransform>();
        // Anchored along the viewport's top edge with the pivot at its own top, so y starts at 0
        // and grows as the content moves up, as far as 4000 - 1000 = 3000. With stretched anchors
        // a sizeDelta.x of 0 means exactly as wide as the viewport.
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {0, 4000};
        column.AddComponent<Image>();
        scroll.content = &rect;
        scroll.movementType = type;
        view = &scroll;
        content = &rect;
        w.Frame();
        return scroll;
    }
    float Y() const { return content->anchoredPosition.y; }
};

TEST(ScrollViewTest, DragFollowsTheFingerThenGlidesAndSlowsByTheDecelerationRate) {
    ScrollFixture f;
    f.Build();
    // Up by 20 pixels a frame: the first step only passes the drag threshold.
    f.w.Down(1, 1280, 720);
    f.w.Frame();
    for (int i = 1; i <= 10; ++i) {
        f.w.Move(1, 1280, 720 + 20.0f * float(i));
        f.w.Frame();
    }
    // Ten moves of 20 less the first: 9 x 20 = 180.
    EXPECT_FLOAT_EQ(f.Y(), 180.0f);
    EXPECT_GT(f.view->Velocity().y, 500.0f);
    f.w.Up(1, 1280, 920);
    f.w.Frame();
    // Position and speed are taken after the release frame, so the ratio below spans exactly 60
    // frames of free glide.
    const float released = f.Y();
    const float speed = f.view->Velocity().y;
    EXPECT_GT(released, 180.0f);  // it glides on

    f.w.Frames(60);
    EXPECT_NEAR(f.view->Velocity().y / speed, 0.135f, 0.005f);  // a second later
    EXPECT_GT(f.Y(), released + 100.0f);
    f.w.Frames(600);
    // Exactly zero, not merely small: shrinking by a constant factor would still leave a tiny
    // speed after 660 frames, so a slow glide has to be cut off.
    EXPECT_EQ(f.view->Velocity().y, 0.0f);
    const float rest = f.Y();
    f.w.Frames(10);
    EXPECT_EQ(f.Y(), rest);
    // A glide never takes it further than the column allows.
    EXPECT_LE(rest, 3000.0f);
}

TEST(ScrollViewTest, AFingerComingDownCatchesAGlide) {
    ScrollFixture f;
    f.Build();
    f.w.Drag(1, {1280, 720}, {0, 30}, 10);
    ASSERT_GT(f.view->Velocity().y, 0.0f);
    f.w.Down(2, 1280, 720);
    f.w.Frame();
    // Finger 2 stays down without moving, so the place reached in the frame of its press must
    // hold.
    const float caught = f.Y();
    f.w.Frames(30);
    EXPECT_EQ(f.Y(), caught);
}

struct PullCase {
    MovementType type;
    bool followsLess;   // while held past the end, the content trails the finger
    bool reachesFinger; // it follows the finger all the way
    float afterRelease; // where it rests a second after the release
};

TEST(ScrollViewTest, PullingPastTheTopByMovementType) {
    const PullCase cases[] = {
        {MovementType::Elastic, true, false, 0.0f},
        {MovementType::Clamped, false, false, 0.0f},
        {MovementType::Unrestricted, false, true, -380.0f},
    };
    for (const PullCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        ScrollFixture f;
        f.Build(c.type);
        // Without inertia the release adds no glide. The elastic view can then only be moved by
        // its spring, and the unrestricted one stays where the finger left it.
        f.view->inertia = false;
        // Down by 400 pixels: the first 20 only pass the threshold.
        f.w.Down(1, 1280, 720);
        f.w.Frame();
        for (int i = 1; i <= 20; ++i) {
            f.w.Move(1, 1280, 720 - 20.0f * float(i));
            f.w.Frame();
        }
        // Past the top y is negative. Nineteen of the twenty moves count, so a view that follows
        // fully is at -19 x 20 = -380.
        const float held = f.Y();
        if (c.followsLess) {
            EXPECT_LT(held, 0.0f);
            EXPECT_GT(held, -380.0f);
        }
        if (c.reachesFinger) {
            EXPECT_FLOAT_EQ(held, -380.0f);
        }
        if (c.type == MovementType::Clamped) {
            EXPECT_EQ(held, 0.0f);
        }
        f.w.Up(1, 1280, 320);
        f.w.Frames(60);
        EXPECT_NEAR(f.Y(), c.afterRelease, 1e-3f);
        EXPECT_EQ(f.view->Velocity(), glm::vec2(0.0f));
    }
}

TEST(ScrollViewTest, ElasticFlingIntoTheBottomEndSpringsBackToIt) {
    ScrollFixture f;
    f.Build();
    // The position counts from the bottom: 0.1 puts y at 0.9 x 3000 = 2700. Seven counted steps of
    // 60 add 420 before any elastic resistance, enough to reach beyond 3000.
    f.view->SetVerticalNormalizedPosition(0.1f);  // near the bottom
    f.w.Frame();
    f.w.Drag(1, {1280, 720}, {0, 60}, 8);  // a hard flick upwards, past the end
    bool over = false;
    // Every frame is checked for the overshoot, because the final position alone could not tell a
    // spring back from a hard stop.
    for (int i = 0; i < 120; ++i) {
        f.w.Frame();
        over = over || f.Y() > 3000.0f;
    }
    EXPECT_TRUE(over);
    EXPECT_FLOAT_EQ(f.Y(), 3000.0f);
    EXPECT_FLOAT_EQ(f.view->VerticalNormalizedPosition(), 0.0f);
}

TEST(ScrollViewTest, AHorizontalViewIgnoresTheVerticalPartOfADrag) {
    ScrollFixture f;
    f.Build();
    f.content->sizeDelta = {3000, 1000};
    // With both anchors on one point sizeDelta is the size itself, so 3000 units in a 1000 unit
    // viewport can scroll sideways. The left pivot makes x = 0 the start, and nine counted steps
    // of -20 give -180.
    f.content->anchorMax = {0, 1};
    f.content->pivot = {0, 1};
    f.view->vertical = false;
    f.view->inertia = false;
    f.w.Frame();
    f.w.Drag(1, {1280, 720}, {-20, 15}, 10);
    EXPECT_FLOAT_EQ(f.content->anchoredPosition.x, -180.0f);
    EXPECT_EQ(f.Y(), 0.0f);
}

TEST(ScrollViewTest, BoundScrollbarShowsTheShareInSightAndMovesTheContent) {
    ScrollFixture f;
    f.Build();
    Object& bar = WidgetWorld::Box(*f.w.canvas, "Bar", {600, 0}, {40, 1000});
    Object& handle = bar.AddChild("Handle");
    auto& handleRect = handle.AddComponent<RectTransform>();
    // With no size of its own the handle fills just the span between its anchors, which the
    // scrollbar sets.
    handleRect.sizeDelta = {0, 0};
    handle.AddComponent<Image>();
    auto& scrollbar = bar.AddComponent<Scrollbar>();
    scrollbar.handleRect = &handleRect;
    f.view->verticalScrollbar = &scrollbar;
    f.w.Frame();
    // 1000 of 4000 units in sight make 0.25. At value 1 the handle takes the top quarter of the
    // bar, so its lower anchor is at 0.75.
    EXPECT_FLOAT_EQ(scrollbar.Size(), 0.25f);
    EXPECT_FLOAT_EQ(scrollbar.Value(), 1.0f);  // at the top
    EXPECT_FLOAT_EQ(handleRect.anchorMin.y, 0.75f);

    scrollbar.SetValue(0.0f);
    f.w.Frame();
    EXPECT_FLOAT_EQ(f.Y(), 3000.0f);
    // Dragging the handle's middle to the bar's middle puts the view halfway.
    f.w.Drag(2, {1880, 220 + 125}, {0, 25}, 15);
    // The handle is 250 long and starts with its middle at 345; 15 x 25 = 375 brings that to 720,
    // half of its 750 units of travel. No step is lost to the threshold here, unlike in a content
    // drag.
    EXPECT_NEAR(f.view->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(f.Y(), 1500.0f, 0.5f);
}

// A paged view as game code writes it: the usual drag, then a glide to the nearest page.
class PagedView : public ScrollView {
public:
    float page = 1000.0f;
    int ends = 0;
    void OnEndDrag(PointerEvent& event) override {
        // The base class ends the drag first. StopMovement has to follow, or the speed left from
        // the drag would carry the content off the page set below.
        ScrollView::OnEndDrag(event);
        ++ends;
        StopMovement();
        const float y = content->anchoredPosition.y;
        // Rounds to whole pages: y = 600 gives 1 and so 1000, and 1180 also gives 1. page must not
        // be 0.
        content->anchoredPosition.y = std::nearbyint(y / page) * page;
    }
};

TEST(ScrollViewTest, DerivedViewsOverrideTheDragSteps) {
    ScrollFixture f;
    auto& paged = f.Build<PagedView>();
    f.w.Drag(1, {1280, 400}, {0, 40}, 16);  // 600 units: nearer the second page
    EXPECT_EQ(paged.ends, 1);
    f.w.Frames(30);
    EXPECT_EQ(f.Y(), 1000.0f);
    f.w.Drag(1, {1280, 400}, {0, 20}, 10);  // 180 units: back to the same page
    f.w.Frames(30);
    EXPECT_EQ(f.Y(), 1000.0f);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

class Hover : public Component, public PointerEnterExitHandler {
public:
    // Borrowed, and to be set before the first pointer event. Widgets sharing one log show the
    // order of events across them.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(PointerEvent&) override { log->push_back("enter " + GetObject().Name()); }
    void OnPointerExit(PointerEvent&) override { log->push_back("exit " + GetObject().Name()); }
};

TEST(ScrollViewTest, AButtonInsideScrollsWhenDraggedAndClicksWhenTapped) {
    ScrollFixture f;
    f.Build();
    Object& row = WidgetWorld::Box(f.content->GetObject(), "Row", {0, 0}, {1000, 4000});
    row.AddComponent<Image>();
    auto& button = row.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Connect(button.Watch(), [&] { ++clicks; });
    f.w.Frame();
    // The row covers the whole column, so the press lands on the button; once it becomes a drag
    // the view takes over and the button must let go without a click.
    f.w.Drag(1, {1280, 720}, {0, 20}, 10);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.Pressed());
    EXPECT_GT(f.Y(), 0.0f);
    // The drag left a glide behind, which would move y during the tap and spoil the comparison
    // below.
    f.view->StopMovement();
    f.w.Frame();
    const float y = f.Y();
    f.w.Down(2, 1280, 720);
    // Two pixels of movement stay under the drag threshold, so this still counts as a tap.
    f.w.Up(2, 1282, 720);
    f.w.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.Y(), y);
}

TEST(EventSystemTest, AFingerEntersAndLeavesWhatItMovesOver) {
    WidgetWorld w;
    std::vector<std::string> log;
    for (const char* name : {"Left", "Right"}) {
        Object& box = WidgetWorld::Box(*w.canvas, name, {name[0] == 'L' ? -300.0f : 300.0f, 0}, {400, 400});
        box.AddComponent<Image>();
        box.AddComponent<Hover>().log = &log;
    }
    w.Frame();
    // Left spans x from 780 to 1180 and Right from 1380 to 1780, so this is the middle of Left and
    // 1280 is over neither.
    w.Down(1, 980, 720);
    w.Frame();
    w.Move(1, 1280, 720);  // between the two
    w.Move(1, 1580, 720);
    w.Frame();
    // Lifting the finger also ends its stay: the last exit comes while it is still over Right.
    w.Up(1, 1580, 720);
    w.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter Left", "exit Left", "enter Right", "exit Right"}));
}

}  // namespace
}  // namespace zv
