/*
 * Lays out rows, a column and grids in a headless world and compares each child's box with sizes
 * and places worked out by hand. Each test builds a group with its children, runs a frame so that
 * the layout takes place, and then reads the boxes measured from the group's top-left corner.
 * Reading before the frame would give the sizes the boxes were made with. Tables hold the cases
 * for rows and grids, and each case gets a world of its own.
 */
#include "engine/widgets/label.h"
#include "engine/widgets/layout_group.h"
#include "widgets_fixture.h"

#include <vector>

namespace zv {
namespace {

using testing_support::WidgetWorld;

// Minus one stands for a value that is not given. The first three go to the child's LayoutElement,
// while `fixed` is the width its box is made with.
struct ChildSpec {
    float min = -1, preferred = -1, flexible = -1;
    float fixed = 50;  // its own size, for groups that do not set sizes
};

struct RowCase {
    const char* name;
    float groupWidth;
    bool control;
    bool expand;
    ChildAlignment alignment;
    std::vector<ChildSpec> children;
    std::vector<float> widths;  // expected
    std::vector<float> lefts;   // from the group's left edge
};

// The box of `child` relative to the top-left corner of `group`, y down.
Rect FromTopLeft(const RectTransform& group, const RectTransform& child) {
    // Local y points up, so the top is the group's upper edge minus the child's. With a group rect
    // of {-200, -50, 400, 100} and a child at (-140, 20) with rect {-50, -20, 100, 40}, left is
    // -190 + 200 = 10 and top is 50 - 40 = 10. The child must sit directly under the group, as its
    // position is relative to its parent.
    const Rect g = group.LocalRect();
    const glm::vec3 at = child.GetTransform().LocalPosition();
    const Rect c = child.LocalRect();
    const float left = at.x + c.x - g.x;
    const float top = (g.y + g.height) - (at.y + c.y + c.height);
    return {left, top, c.width, c.height};
}

// With three children a width of 1000 leaves 1000 - 20 - 20 = 960. Preferred widths add up to 600,
// so 360 remain: 120 for each child when expanding, or all of it for the flexible one, 200 + 360 =
// 560. A width of 420 leaves 380, which is shared in the ratio 100 : 200 : 300.
TEST(LayoutGroupTest, RowSizesAndPlacesItsChildren) {
    // Padding 10 left and right, 20 top and bottom; spacing 10.
    const RowCase cases[] = {
        {"preferred sizes", 1000, true, false, ChildAlignment::UpperLeft,
         {{-1, 100}, {-1, 200}, {-1, 300}}, {100, 200, 300}, {10, 120, 330}},
        {"force expand shares the rest", 1000, true, true, ChildAlignment::UpperLeft,
         {{-1, 100}, {-1, 200}, {-1, 300}}, {220, 320, 420}, {10, 240, 570}},
        {"the flexible one takes the rest", 1000, true, false, ChildAlignment::UpperLeft,
         {{-1, 100}, {-1, 200, 1}, {-1, 300}}, {100, 560, 300}, {10, 120, 690}},
        {"too narrow: between least and preferred", 420, true, false, ChildAlignment::UpperLeft,
         {{0, 100}, {0, 200}, {0, 300}}, {380.0f / 6, 760.0f / 6, 190}, {10, 20 + 380.0f / 6, 30 + 380.0f / 2}},
        {"never below the least", 100, true, false, ChildAlignment::UpperLeft,
         {{50, 100}, {50, 200}}, {50, 50}, {10, 70}},
        {"own sizes, centred", 1000, false, false, ChildAlignment::MiddleCenter,
         {{-1, -1, -1, 100}, {-1, -1, -1, 100}, {-1, -1, -1, 100}}, {100, 100, 100}, {340, 450, 560}},
        {"own sizes in expanded slots, right aligned", 1000, false, true, ChildAlignment::UpperRight,
         {{-1, -1, -1, 100}, {-1, -1, -1, 100}}, {100, 100}, {395, 890}},
    };
    // In the narrowest case 70 remain for two children of at least 50, so they keep 50 and run
    // past the edge. Centred, three of 100 with their gaps take 320 of 980, so the first starts at
    // 10 + 330 = 340. Expanded slots are (980 - 10) / 2 = 485 wide, and the first child ends at
    // 495, so it starts at 395.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetWorld w;
        Object& row = WidgetWorld::Box(*w.canvas, "Row", {0, 0}, {c.groupWidth, 300});
        auto& group = row.AddComponent<HorizontalLayoutGroup>();
        group.padding = {10, 10, 20, 20};
        group.spacing = 10;
        group.controlChildWidth = c.control;
        group.controlChildHeight = c.control;
        group.childForceExpandWidth = c.expand;
        group.childForceExpandHeight = false;
        group.childAlignment = c.alignment;
        std::vector<RectTransform*> children;
        for (const ChildSpec& spec : c.children) {
            Object& child = WidgetWorld::Box(row, "Child", {0, 0}, {spec.fixed, 40});
            auto& element = child.AddComponent<LayoutElement>();
            element.minWidth = spec.min;
            element.preferredWidth = spec.preferred;
            element.flexibleWidth = spec.flexible;
            // Differs from the box's own height of 40, so the check below can tell whether the
            // group set the height or left it alone.
            element.preferredHeight = 60;
            children.push_back(child.GetComponent<RectTransform>());
        }
        w.Frame();
        const auto& own = *row.GetComponent<RectTransform>();
        for (size_t i = 0; i < children.size(); ++i) {
            const Rect box = FromTopLeft(own, *children[i]);
            EXPECT_NEAR(box.width, c.widths[i], 1e-3f) << "child " << i;
            EXPECT_NEAR(box.x, c.lefts[i], 1e-3f) << "child " << i;
            // Across: a controlled child takes its preferred height; the alignment places it.
            const float height = c.control ? 60.0f : 40.0f;
            EXPECT_NEAR(box.height, height, 1e-3f);
            // Inside the padding 260 of the 300 remain. The centred case keeps its height of 40
            // and so starts at 20 + 110 = 130; the other cases align to the top.
            const float top = c.alignment == ChildAlignment::MiddleCenter ? 20 + (260 - height) / 2 : 20;
            EXPECT_NEAR(box.y, top, 1e-3f);
        }
    }
}

TEST(LayoutGroupTest, ColumnReportsItsSizeToAFitterAndStacksDown) {
    WidgetWorld w;
    // Made only 10 high, so the final height can come from nothing but the fitter.
    Object& column = WidgetWorld::Box(*w.canvas, "Column", {0, 0}, {400, 10});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    // In the order left, right, top, bottom; the different top and bottom would show up a mix-up.
    group.padding = {8, 8, 16, 24};
    group.spacing = 8;
    group.controlChildWidth = true;
    group.controlChildHeight = true;
    group.childForceExpandHeight = false;
    auto& fitter = column.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (float h : {96.0f, 128.0f, 96.0f}) {
        Object& child = WidgetWorld::Box(column, "Item", {0, 0}, {10, 10});
        child.AddComponent<LayoutElement>().preferredHeight = h;
        rows.push_back(child.GetComponent<RectTransform>());
    }
    // One that asks to be left out takes no place.
    Object& ignored = WidgetWorld::Box(column, "Ignored", {0, 0}, {10, 10});
    ignored.AddComponent<LayoutElement>().ignoreLayout = true;
    w.Frame();
    const auto& own = *column.GetComponent<RectTransform>();
    // 376 in all: both paddings, three rows and the two gaps between them. The ignored child adds
    // neither a height nor a gap.
    EXPECT_FLOAT_EQ(own.Size().y, 16 + 96 + 8 + 128 + 8 + 96 + 24);
    // Each top is the one before plus that row's height and the gap: 16 + 96 + 8 = 120, then 120 +
    // 128 + 8 = 256.
    const float tops[] = {16, 120, 256};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Rect box = FromTopLeft(own, *rows[i]);
        EXPECT_FLOAT_EQ(box.y, tops[i]);
        EXPECT_FLOAT_EQ(box.width, 384);  // stretched across, inside the padding
        EXPECT_FLOAT_EQ(box.x, 8);
    }
    EXPECT_FLOAT_EQ(ignored.GetComponent<RectTransform>()->Size().x, 10);

    // Hiding a row closes the gap at the next layout.
    rows[1]->GetObject().SetActive(false);
    w.Frame();
    // The hidden row takes its 128 and one gap of 8 with it, so 376 becomes 240 and the last row
    // moves up to 120.
    EXPECT_FLOAT_EQ(own.Size().y, 16 + 96 + 8 + 96 + 24);
    EXPECT_FLOAT_EQ(FromTopLeft(own, *rows[2]).y, 120);
}

TEST(LayoutGroupTest, GridFillsRowsFromTheTopLeft) {
    struct GridCase {
        GridLayoutGroup::Constraint constraint;
        int count;
        float width;
        glm::ivec2 shape;
    };
    // One unit less in width loses a column: (339 - 20 + 10) / 110 is just under 3, so five cells
    // need three rows of two. With two fixed rows, seven cells round up to four columns.
    const GridCase cases[] = {
        {GridLayoutGroup::Constraint::Flexible, 5, 340, {3, 2}},  // (340 - 20 + 10) / 110 = 3 columns
        {GridLayoutGroup::Constraint::Flexible, 5, 339, {2, 3}},
        {GridLayoutGroup::Constraint::FixedColumnCount, 7, 1000, {4, 2}},
        {GridLayoutGroup::Constraint::FixedRowCount, 7, 1000, {4, 2}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.count);
        WidgetWorld w;
        Object& box = WidgetWorld::Box(*w.canvas, "Grid", {0, 0}, {c.width, 800});
        auto& grid = box.AddComponent<GridLayoutGroup>();
        grid.padding = {10, 10, 10, 10};
        grid.cellSize = {100, 80};
        grid.spacing = {10, 20};
        grid.constraint = c.constraint;
        // The flexible cases get a 4 here as well, and their expected shapes show that it has no
        // effect.
        grid.constraintCount = c.constraint == GridLayoutGroup::Constraint::FixedRowCount ? 2 : 4;
        std::vector<RectTransform*> cells;
        // Made 1 x 1, so the size checked below has to come from the grid.
        for (int i = 0; i < c.count; ++i) cells.push_back(WidgetWorld::Box(box, "Cell", {}, {1, 1}).GetComponent<RectTransform>());
        w.Frame();
        EXPECT_EQ(grid.GridShape(c.count), c.shape);
        const auto& own = *box.GetComponent<RectTransform>();
        for (int i = 0; i < c.count; ++i) {
            const Rect at = FromTopLeft(own, *cells[size_t(i)]);
            // Steps are cell plus spacing: 110 across and 100 down. In three columns, cell 4 is in
            // column 1 of row 1 and so lies at 120, 110.
            EXPECT_FLOAT_EQ(at.x, 10.0f + float(i % c.shape.x) * 110.0f);
            EXPECT_FLOAT_EQ(at.y, 10.0f + float(i / c.shape.x) * 100.0f);
            EXPECT_FLOAT_EQ(at.width, 100.0f);
            EXPECT_FLOAT_EQ(at.height, 80.0f);
        }
        LayoutSizes height;
        // Axis 1 is the height. Two rows prefer 20 + 160 + 20 = 200 and three prefer 20 + 240 + 40
        // = 300, as spacing counts only between rows.
        ASSERT_TRUE(grid.Sizes(1, height));
        EXPECT_FLOAT_EQ(height.preferred, 20.0f + float(c.shape.y) * 80.0f + float(c.shape.y - 1) * 20.0f);
    }
}

}  // namespace
}  // namespace zv
