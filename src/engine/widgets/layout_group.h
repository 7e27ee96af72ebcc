// Layout groups: place the children of a rectangle in a row, a column or a grid, with padding, spacing and
// alignment, optionally sizing them from what they ask for (see LayoutElement).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/widgets/layout_element.h"

namespace zv {

class RectTransform;

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Where children that do not fill the group sit: a column (0 left, 0.5 centre, 1 right) and a row
// (0 top, 0.5 middle, 1 bottom).
enum class ChildAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public LayoutController {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // The share of the free space that lies before the children along `axis` (0 across, 1 down).
    [[nodiscard]] float AlignmentOnAxis(int axis) const;

protected:
    // The children that take part, in sibling order (kept in a member so that a layout allocates nothing).
    const std::vector<RectTransform*>& Children();
    // Puts `child` at `position` (from this rectangle's top-left corner, y down) with `size` along `axis`.
    void PlaceAlong(RectTransform& child, int axis, float position, float size);
    [[nodiscard]] RectTransform* OwnRect() const;

private:
    std::vector<RectTransform*> children_;
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool controlChildWidth = false;  // set the children's widths from their sizes
    bool controlChildHeight = false;
    bool childForceExpandWidth = true;  // hand out free space as if every child were flexible
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void PlaceChildren() override;
    [[nodiscard]] bool Sizes(int axis, LayoutSizes& sizes) const override;

protected:
    explicit LinearLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    void PlaceOnAxis(int axis);
    [[nodiscard]] LayoutSizes ChildSizes(const RectTransform& child, int axis) const;
    int mainAxis_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

// Cells of one size, filled row by row from the top-left corner.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void PlaceChildren() override;
    [[nodiscard]] bool Sizes(int axis, LayoutSizes& sizes) const override;
    // Columns and rows for `count` cells in the group's present width.
    [[nodiscard]] glm::ivec2 GridShape(int count) const;
};

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };

// Sizes its own rectangle to what its contents ask for (a label's text, a group's children).
class ContentSizeFitter : public LayoutController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    void SetOwnSize(const Rect& parentRect) override;
};

}  // namespace zv
