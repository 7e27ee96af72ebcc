// The kit's panel: a rectangle with two opposite corners cut, a gradient fill, a 3-unit line and a soft glow.
// Buttons, rows, tabs and dialogs are all drawn with it.
#pragma once

#include "ui/widgets/shape_graphic.h"
#include "ui/widgets/theme.h"

#include <optional>

namespace zv::kit {

struct PanelLook {
    Fill fill{theme::kPanelHigh.WithAlpha(0.92f), theme::kPanel.WithAlpha(0.92f)};
    Color line = theme::kLine;
    float lineWidth = theme::kLineWidth;
    float cut = theme::kCut;
    uint8_t corners = kOppositeCorners;
    Color glow = kClear;
    float glowReach = theme::kGlow;
    // A short bright mark along the top edge, from the left: the accent of menu tiles.
    std::optional<Color> accent;

    // The looks every screen shares.
    static PanelLook Plain();
    static PanelLook Primary();   // the one main action: orange to red, no line
    static PanelLook Selected();  // purple, bright line
    static PanelLook Tinted(Color colour);  // a line and glow of the colour, as the difficulty cards
    static PanelLook Filled(Color colour);  // solid in the colour, as the chosen difficulty
};

class PanelShape : public ComponentOf<PanelShape, ShapeGraphic> {
public:
    PanelLook look = PanelLook::Plain();
    // Added to the glow while pressed or lit, 0..1.
    float highlight = 0.0f;

protected:
    void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;

private:
    std::vector<glm::vec2> outline_;
};

}  // namespace zv::kit
