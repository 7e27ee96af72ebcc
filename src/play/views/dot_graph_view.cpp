/*
 * Mirrors the graph's dots onto a pool of ring children once a frame. Update steps the graph
 * first, adds rings until there is one for each dot, then rewrites the rings in use and disables
 * the rest. Rings and dots pair by index only, so a ring may take over another dot when an earlier
 * one expires; rewriting position, size and look each frame makes that work.
 */
#include "play/views/dot_graph_view.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

#include <algorithm>

namespace zv {

void DotGraphView::Update() {
    graph.Step(static_cast<float>(GetWorld().Time().deltaTime));
    const auto& dots = graph.Dots();
    auto* area = GetObject().GetComponent<RectTransform>();
    while (rings_.size() < dots.size()) {
        Object& ring = GetObject().AddChild("Ring");
        ring.AddComponent<RectTransform>();
        auto& shape = ring.AddComponent<kit::PanelShape>();
        shape.raycastTarget = false;
        rings_.push_back(&shape);
    }
    const glm::vec2 size = area != nullptr ? glm::vec2(area->LocalRect().width, area->LocalRect().height) : glm::vec2(0.0f);
    for (size_t i = 0; i < rings_.size(); ++i) {
        kit::PanelShape& shape = *rings_[i];
        const bool shown = i < dots.size();
        shape.SetEnabled(shown);
        if (!shown) continue;
        const Dot& dot = dots[i];
        const float life = std::clamp(dot.progress / dot.duration, 0.0f, 1.0f);
        auto& rect = *shape.GetObject().GetComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {dot.uvx, dot.uvy};
        rect.anchoredPosition = {0.0f, 0.0f};
        // A fresh dot asks for 96 * 10 = 960 units; in a 400 by 300 area the cap cuts that to 800.
        // Without a rectangle the size is zero and the ring collapses.
        const float side = std::min(ringSize * dot.Zoom(), std::max(size.x, size.y) * 2.0f);
        rect.sizeDelta = {side, side};
        kit::PanelLook look;
        look.fill = {kClear, kClear};
        look.line = theme::kCyan.WithAlpha(1.0f - life);
        look.lineWidth = 4.0f;
        look.cut = side * 0.18f;
        look.corners = kit::kTopLeft | kit::kTopRight | kit::kBottomRight | kit::kBottomLeft;
        shape.look = look;
    }
}

}  // namespace zv
