// Anchored rectangles: a widget's box relative to its parent's box, in canvas units (x right, y up).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace zv {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    [[nodiscard]] bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    [[nodiscard]] glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public ComponentOf<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};  // pivot's offset from the anchors' reference point
    glm::vec2 sizeDelta{100.0f, 100.0f};     // size beyond the anchors' span

    // Fills the parent's box with the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void SetSize(glm::vec2 size) { sizeDelta = size; }

    // The box in this object's own space (pivot at the origin), as the last layout found it.
    [[nodiscard]] const Rect& LocalRect() const { return rect_; }
    [[nodiscard]] glm::vec2 Size() const { return {rect_.width, rect_.height}; }
    // Places the box within `parent` (the parent's local rect) and sets the object's local position.
    void Layout(const Rect& parent);
    // The box corners in world space: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(glm::vec3 (&corners)[4]) const;
    // A canvas point inside the box, given in world (canvas) coordinates.
    [[nodiscard]] bool ContainsWorld(const glm::vec2& point) const;

private:
    Rect rect_;
};

}  // namespace zv
