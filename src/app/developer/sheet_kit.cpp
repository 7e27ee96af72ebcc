/*
 * Builds the sheet's boxes, cut panels and labels as children of a given object. Place fixes the
 * rectangle, and Panel and Text put their components on it. The cut shapes are mesh callbacks that
 * read the rectangle when they run, so a panel resized later keeps its cut size and line width.
 */
#include "app/developer/sheet_kit.h"

#include "engine/render/vertex.h"
#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

#include <array>

namespace zv::sheet {
namespace {

// A 45-degree cut moved inwards by a line's width shortens by (2 - sqrt 2) of it.
constexpr float kCutInset = 0.586f;

// Lists the six corners with the cuts at (x1, y0) and (x0, y1). With a cut of 24 and an inset of
// 3, c is 24 - 3 * 0.586 = 22.24, which keeps the line equally wide along the slanted edges.
std::array<glm::vec2, 6> Outline(const Rect& r, float cut, float inset) {
    const float x0 = r.x + inset, y0 = r.y + inset, x1 = r.x + r.width - inset, y1 = r.y + r.height - inset;
    // The floor matters for square panels: a cut of 0 with an inset would go negative and push
    // points past the corner.
    const float c = std::max(0.0f, cut - inset * kCutInset);
    return {glm::vec2{x0, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1}, {x0 + c, y1}, {x0, y1 - c}};
}

Vertex Corner(glm::vec2 p, const Rect& r, const Color& left, const Color& right) {
    // A rectangle without width takes the left colour instead of dividing by zero.
    const float t = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
    return Vertex{{p, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, Color::Lerp(left, right, t).Packed(), 2.0f};
}

}  // namespace

Object& Place(Object& parent, const char* name, glm::vec2 at, glm::vec2 size) {
    Object& box = parent.AddChild(name);
    auto& rect = box.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    // Callers count y downwards while the anchored position counts it upwards, so {32, 80} becomes
    // {32, -80}.
    rect.anchoredPosition = {at.x, -at.y};
    rect.sizeDelta = size;
    return box;
}

void CutShape(Image& image, const PanelStyle& style) {
    const RectTransform* rect = image.GetRect();
    const Color left = style.fillRight ? style.fill : kWhite;
    const Color right = style.fillRight ? *style.fillRight : kWhite;
    // The colour lives in one place only: in the vertices for a gradient, with the image white, or
    // in the image for a plain fill, with white vertices.
    image.color = style.fillRight ? kWhite : style.fill;
    const float cut = style.cut;
    image.customMesh = [rect, left, right, cut](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
        const Rect& r = rect->LocalRect();
        const auto points = Outline(r, cut, 0.0f);
        for (const glm::vec2& p : points) vertices.push_back(Corner(p, r, left, right));
        // A fan from point 0 makes four triangles, which works because the outline is convex. The
        // indices count from 0, so the vertex list must arrive empty.
        for (uint32_t i = 1; i + 1 < points.size(); ++i) {
            indices.insert(indices.end(), {0u, i, i + 1});
        }
    };
}

Object& Panel(Object& parent, const char* name, glm::vec2 at, glm::vec2 size, const PanelStyle& style) {
    Object& panel = Place(parent, name, at, size);
    CutShape(panel.AddComponent<Image>(), style);
    if (style.lineWidth > 0.0f) {
        // The line is the panel's first child, ahead of anything callers add; FillRow in the track
        // list relies on that.
        Object& line = panel.AddChild("Line");
        auto& lineRect = line.AddComponent<RectTransform>();
        lineRect.Stretch();
        auto& image = line.AddComponent<Image>();
        image.raycastTarget = false;
        image.color = style.line;
        const float cut = style.cut, width = style.lineWidth;
        const RectTransform* rect = &lineRect;
        image.customMesh = [rect, cut, width](std::vector<Vertex>& vertices, std::vector<uint32_t>& indices) {
            const Rect& r = rect->LocalRect();
            const auto outer = Outline(r, cut, 0.0f);
            const auto inner = Outline(r, cut, width);
            for (size_t i = 0; i < outer.size(); ++i) {
                vertices.push_back(Corner(outer[i], r, kWhite, kWhite));
                vertices.push_back(Corner(inner[i], r, kWhite, kWhite));
            }
            const auto n = uint32_t(outer.size());
            for (uint32_t i = 0; i < n; ++i) {
                // Outer points have even indices and inner ones odd. Side 0 joins 0, 2, 3 and 0,
                // 3, 1; the modulo lets side 5 close the ring at vertex 0.
                const uint32_t a = 2 * i, b = 2 * ((i + 1) % n);
                indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
            }
        };
    }
    return panel;
}

Label& Text(Object& parent, std::string value, glm::vec2 at, glm::vec2 size, const TextStyle& style) {
    Object& box = Place(parent, "Text", at, size);
    auto& label = box.AddComponent<Label>();
    label.size = style.size;
    label.color = style.color;
    label.font = style.font;
    label.align = style.align;
    label.verticalAlign = style.verticalAlign;
    label.tracking = style.tracking;
    label.SetText(std::move(value));
    return label;
}

Label& Caption(Object& panel, std::string value, glm::vec2 at) {
    return Text(panel, std::move(value), at, {640.0f, 40.0f}, {.size = 28.0f, .color = kDim, .tracking = 0.25f});
}

}  // namespace zv::sheet
