/*
 * Arranges child rectangles in rows, columns or grids, and fits a rectangle to its contents. Sizes
 * flow upwards: a group sums up its children's wishes, nested groups included, for the group or
 * fitter around it. Positions flow downwards: once a group's own rectangle is laid out, it writes
 * its children's anchors, size deltas and positions. The children's own rectangles are laid out
 * after that.
 */
#include "engine/widgets/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

namespace zv {
namespace {

float PaddingAlong(const Padding& p, int axis) {
    return axis == 0 ? p.left + p.right : p.top + p.bottom;
}
float PaddingStart(const Padding& p, int axis) {
    return axis == 0 ? p.left : p.top;
}

// The size a child has now along `axis`, for groups that do not set it.
float ActualSize(const RectTransform& child, int axis) {
    // With both anchors at one point, `sizeDelta` is the size itself and is current at once. A
    // stretched child has to be asked for its laid-out size.
    if (child.anchorMin[axis] == child.anchorMax[axis]) return child.sizeDelta[axis];
    return child.Size()[axis];
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// --- LayoutGroup ------------------------------------------------------------------------------------------------

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int index = int(childAlignment);
    // This relies on the enum running in rows of three: `LowerCenter` is 7, so 7 % 3 gives 0.5
    // across and 7 / 3 gives 1 down.
    return float(axis == 0 ? index % 3 : index / 3) * 0.5f;
}

RectTransform* LayoutGroup::OwnRect() const {
    return GetObject().GetComponent<RectTransform>();
}

const std::vector<RectTransform*>& LayoutGroup::Children() {
    // The returned list is this member, so the next call overwrites what an earlier caller still
    // holds.
    children_.clear();
    for (const auto& child : GetObject().Children()) {
        if (TakesPartInLayout(*child)) children_.push_back(child->GetComponent<RectTransform>());
    }
    return children_;
}

void LayoutGroup::PlaceAlong(RectTransform& child, int axis, float position, float size) {
    // Anchored to the top-left corner, so that the positions need not know the group's own size.
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    if (axis == 0) {
        // The anchored position is where the pivot goes: a child 100 wide at position 20 with its
        // pivot at 0.5 gets x = 70.
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        // Here y runs up from the top anchor, so the same numbers give -20 - 50 = -70.
        child.anchoredPosition.y = -position - size * (1.0f - child.pivot.y);
    }
}

// --- LinearLayoutGroup ------------------------------------------------------------------------------------------

LayoutSizes LinearLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes sizes = GetLayoutSizes(child.GetObject(), axis);
    // A child whose size is not controlled can neither shrink nor grow, so its least and preferred
    // sizes are both its actual one.
    if (!control) sizes.min = sizes.preferred = ActualSize(child, axis);
    // Expansion guarantees one share but keeps a larger one: 3 stays 3.
    if (expand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

bool LinearLayoutGroup::Sizes(int axis, LayoutSizes& sizes) const {
    sizes = {};
    int count = 0;
    for (const auto& object : GetObject().Children()) {
        if (!TakesPartInLayout(*object)) continue;
        const LayoutSizes child = ChildSizes(*object->GetComponent<RectTransform>(), axis);
        // Sizes add up along the main axis, while across it the largest child decides.
        if (axis == mainAxis_) {
            sizes.min += child.min;
            sizes.preferred += child.preferred;
            sizes.flexible += child.flexible;
        } else {
            sizes.min = std::max(sizes.min, child.min);
            sizes.preferred = std::max(sizes.preferred, child.preferred);
            sizes.flexible = std::max(sizes.flexible, child.flexible);
        }
        ++count;
    }
    // Children of 50 and 70 with spacing 10 and padding 5 on both sides ask for 140 along the main
    // axis. Across it, the larger one alone would give 80.
    const float gaps = axis == mainAxis_ && count > 1 ? spacing * float(count - 1) : 0.0f;
    sizes.min += gaps + PaddingAlong(padding, axis);
    sizes.preferred += gaps + PaddingAlong(padding, axis);
    return true;
}

void LinearLayoutGroup::PlaceChildren() {
    PlaceOnAxis(0);
    PlaceOnAxis(1);
}

void LinearLayoutGroup::PlaceOnAxis(int axis) {
    RectTransform* own = OwnRect();
    if (!own) return;
    const std::vector<RectTransform*>& children = Children();
    if (children.empty()) return;
    const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    const float inner = own->Size()[axis] - PaddingAlong(padding, axis);
    const float start = PaddingStart(padding, axis);
    const float align = AlignmentOnAxis(axis);

    if (axis != mainAxis_) {
        for (RectTransform* child : children) {
            const LayoutSizes s = ChildSizes(*child, axis);
            float size = ActualSize(*child, axis);
            // A flexible child fills the inner space, and another takes its preferred size up to
            // that space. The least size wins over both, so a child may stick out. The offset
            // below then turns negative, and a centred child sticks out equally on both sides.
            if (control) size = std::max(s.min, std::min(inner, s.flexible > 0.0f ? inner : s.preferred));
            PlaceAlong(*child, axis, start + (inner - size) * align, size);
        }
        return;
    }

    float totalMin = 0.0f, totalPreferred = 0.0f, totalFlexible = 0.0f;
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        totalMin += s.min;
        totalPreferred += s.preferred;
        totalFlexible += s.flexible;
    }
    // The early return for no children keeps this unsigned subtraction from wrapping.
    const float gaps = spacing * float(children.size() - 1);
    const float available = inner - gaps;
    // Between everyone's least and preferred sizes, everyone grows alike; beyond that the flexible share out.
    const float towardsPreferred =
        totalPreferred > totalMin ? std::clamp((available - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f) : 1.0f;
    // Two children with least size 20 and preferred 60, in 100 available, get (100 - 40) / (120 -
    // 40) = 0.75 of the way, or 50 each. With 180 available, 60 is extra, and flexible shares of 1
    // and 2 receive 20 and 40. Below the total of the least sizes nobody shrinks further and the
    // row overflows.
    const float extra = std::max(0.0f, available - totalPreferred);
    const float perFlexible = totalFlexible > 0.0f ? extra / totalFlexible : 0.0f;
    float used = gaps;
    for (RectTransform* child : children) {
        const LayoutSizes s = ChildSizes(*child, axis);
        used += Lerp(s.min, s.preferred, towardsPreferred) + s.flexible * perFlexible;
    }
    // Any flexible share uses up the extra space, so alignment moves the whole run only when no
    // child is flexible.
    float position = start + std::max(0.0f, inner - used) * align;
    const size_t n = children.size();
    // Rows run left to right and columns top to bottom, unless reversed.
    for (size_t k = 0; k < n; ++k) {
        // Reversing changes which child gets the next slot; positions still advance from the start
        // edge.
        RectTransform* child = children[reverseArrangement ? n - 1 - k : k];
        const LayoutSizes s = ChildSizes(*child, axis);
        const float slot = Lerp(s.min, s.preferred, towardsPreferred) + s.flexible * perFlexible;
        // A child that keeps its own size is aligned inside its slot: 60 in a slot of 100,
        // centred, starts 20 in.
        const float size = control ? slot : ActualSize(*child, axis);
        PlaceAlong(*child, axis, position + (slot - size) * align, size);
        position += slot + spacing;
    }
}

// --- GridLayoutGroup --------------------------------------------------------------------------------------------

glm::ivec2 GridLayoutGroup::GridShape(int count) const {
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounding up gives every cell a place. Rows are then recounted from the columns, so 5
        // cells with 4 fixed rows make 2 columns and 3 rows.
        columns = std::max(1, (count + fixed - 1) / fixed);
    } else {
        const RectTransform* own = OwnRect();
        const float width = own ? own->Size().x - padding.left - padding.right : 0.0f;
        // The last cell needs no spacing after it, so one spacing is added to the width below: 320
        // wide with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
        const float step = cellSize.x + spacing.x;
        // A small allowance, so that a width made exactly for n cells holds n cells.
        columns = step > 0.0f ? std::max(1, int(std::floor((width + spacing.x + 1e-3f) / step))) : 1;
    }
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    return {columns, rows};
}

bool GridLayoutGroup::Sizes(int axis, LayoutSizes& sizes) const {
    int count = 0;
    for (const auto& object : GetObject().Children()) count += TakesPartInLayout(*object) ? 1 : 0;
    sizes = {};
    if (axis == 0) {
        int columns = 1, least = 1;
        if (constraint == Constraint::FixedColumnCount) {
            columns = least = std::max(1, constraintCount);
        } else if (constraint == Constraint::FixedRowCount) {
            columns = least = GridShape(count).x;
        } else {
            // A flexible grid prefers a nearly square shape, 4 columns for 10 cells, but can go
            // down to one column. Its present width plays no part in this answer.
            columns = std::max(1, int(std::ceil(std::sqrt(float(count)))));
        }
        sizes.min = padding.left + padding.right + float(least) * cellSize.x + float(least - 1) * spacing.x;
        sizes.preferred = padding.left + padding.right + float(columns) * cellSize.x + float(columns - 1) * spacing.x;
    } else {
        // The height of a flexible grid, by contrast, follows from its present width, so it
        // changes when the width does.
        const int rows = GridShape(count).y;
        sizes.min = sizes.preferred =
            padding.top + padding.bottom + float(rows) * cellSize.y + float(std::max(rows - 1, 0)) * spacing.y;
    }
    return true;
}

void GridLayoutGroup::PlaceChildren() {
    RectTransform* own = OwnRect();
    if (!own) return;
    const std::vector<RectTransform*>& children = Children();
    if (children.empty()) return;
    const int count = int(children.size());
    const glm::ivec2 shape = GridShape(count);
    // Columns left empty do not count towards alignment: two cells in a five-column grid are
    // centred as a pair.
    const int usedColumns = std::min(shape.x, count);
    const glm::vec2 grid(float(usedColumns) * cellSize.x + float(usedColumns - 1) * spacing.x,
                         float(shape.y) * cellSize.y + float(shape.y - 1) * spacing.y);
    const glm::vec2 inner(own->Size().x - padding.left - padding.right, own->Size().y - padding.top - padding.bottom);
    // A grid larger than the inner space starts at the padding and overflows to the right and the
    // bottom, whatever the alignment.
    const float startX = padding.left + std::max(0.0f, inner.x - grid.x) * AlignmentOnAxis(0);
    const float startY = padding.top + std::max(0.0f, inner.y - grid.y) * AlignmentOnAxis(1);
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row even when the row count is the fixed one. With 3 columns, child 4
        // lands in column 1 of row 1.
        const int column = i % shape.x, row = i / shape.x;
        PlaceAlong(*children[size_t(i)], 0, startX + float(column) * (cellSize.x + spacing.x), cellSize.x);
        PlaceAlong(*children[size_t(i)], 1, startY + float(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

// --- ContentSizeFitter ------------------------------------------------------------------------------------------

void ContentSizeFitter::SetOwnSize(const Rect& parentRect) {
    auto* own = GetObject().GetComponent<RectTransform>();
    if (!own) return;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
        if (fit == FitMode::Unconstrained) continue;
        // The fitter asks about its own object, so a group, label or image beside it supplies the
        // size.
        const LayoutSizes sizes = GetLayoutSizes(GetObject(), axis);
        const float wanted = fit == FitMode::MinSize ? sizes.min : sizes.preferred;
        const float span =
            (axis == 0 ? parentRect.width : parentRect.height) * (own->anchorMax[axis] - own->anchorMin[axis]);
        // `sizeDelta` is added to the span between the anchors. Stretched across a parent 400
        // wide, a wanted 150 needs -250; with the anchors together the span is 0 and it is the
        // wanted size itself.
        own->sizeDelta[axis] = wanted - span;
    }
}

}  // namespace zv
