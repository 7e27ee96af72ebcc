// The sizes a widget asks of the layout groups that place it (least, preferred, and its share of what is left),
// and the hook by which layout groups and fitters take part in a canvas's layout pass.
#pragma once

#include "engine/scene/component.h"

namespace zv {

class Object;
struct Rect;

struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;  // a share of the space left once everyone has their preferred size
};

// Overrides the sizes a widget would report; a negative value leaves that one to the widget.
class LayoutElement : public ComponentOf<LayoutElement> {
public:
    bool ignoreLayout = false;  // groups neither place nor count this widget
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

// Components that size their own rectangle or place their children. The canvas calls them as it lays out
// its tree in the world's layout phase: `SetOwnSize` before the object's rectangle is placed inside its
// parent, `PlaceChildren` after it and before the children are placed.
class LayoutController : public Component {
public:
    virtual void SetOwnSize(const Rect&) {}
    virtual void PlaceChildren() {}
    // What this controller reports for its object along `axis` (0 across, 1 up), when it knows.
    [[nodiscard]] virtual bool Sizes(int, LayoutSizes&) const { return false; }
};

// The sizes of `object` along `axis`: its layout element's overrides over what its layout group, text or
// picture asks for.
[[nodiscard]] LayoutSizes GetLayoutSizes(const Object& object, int axis);
// Whether a group counts `object` among its children.
[[nodiscard]] bool TakesPartInLayout(const Object& object);

// Runs the layout controllers of `object` around the placing of its rectangle (the canvas's layout pass).
void LayoutObject(Object& object, const Rect& parentRect);

}  // namespace zv
