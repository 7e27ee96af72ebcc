/*
 * Turns a panel's look into triangles. The ready-made looks start from the default values and
 * replace a few fields, so what they leave alone follows the defaults. Build traces the outline
 * once into a reused buffer, then lays glow, fill, line and accent over each other in that order;
 * all but the fill can be left out.
 */
#include "ui/widgets/panel_shape.h"

#include <algorithm>

namespace zv::kit {
namespace {

constexpr float kAccentLength = 72.0f;
constexpr float kAccentThickness = 6.0f;
constexpr float kAccentInset = theme::kInset - 16.0f;
constexpr float kHighlightGlowAlpha = 0.55f;

}  // namespace

PanelLook PanelLook::Plain() { return {}; }

PanelLook PanelLook::Primary() {
    PanelLook look;
    look.fill = {theme::kOrange, theme::kOrangeEnd, {1.0f, -0.35f}};
    look.line = theme::kOrange.WithAlpha(0.0f);
    look.lineWidth = 0.0f;
    look.cut = theme::kCutLarge;
    look.glow = theme::kOrange.WithAlpha(0.28f);
    return look;
}

PanelLook PanelLook::Selected() {
    PanelLook look;
    look.fill = {theme::kPurple, theme::Rgb(0x2A1780), {1.0f, 0.0f}};
    look.line = theme::Rgb(0xC9C2FF);
    look.glow = theme::kPurple.WithAlpha(0.45f);
    return look;
}

PanelLook PanelLook::Tinted(Color colour) {
    PanelLook look;
    look.fill = {theme::kPanelHigh.WithAlpha(0.92f), theme::kPanel.WithAlpha(0.92f)};
    look.line = colour;
    look.glow = colour.WithAlpha(0.18f);
    return look;
}

PanelLook PanelLook::Filled(Color colour) {
    PanelLook look;
    look.fill = {colour, Color::Lerp(colour, theme::kText, 0.12f), {1.0f, 0.0f}};
    look.line = colour;
    look.lineWidth = 0.0f;
    look.glow = colour.WithAlpha(0.35f);
    return look;
}

void PanelShape::Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    // An empty rectangle adds nothing, and the outline below can count on a positive size.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    CutRectOutline(outline_, origin, size, look.cut, look.corners);
    Color glow = look.glow;
    if (highlight > 0.0f) {
        // A look with a transparent line, such as Primary, lights up in the first colour of its
        // fill instead.
        const Color lit = look.line.a > 0.0f ? look.line : look.fill.from;
        glow = Color::Lerp(glow, lit.WithAlpha(kHighlightGlowAlpha), std::clamp(highlight, 0.0f, 1.0f));
    }
    if (glow.a > 0.0f && look.glowReach > 0.0f) AddGlow(mesh, outline_, look.glowReach, glow);
    AddFill(mesh, outline_, look.fill);
    if (look.lineWidth > 0.0f && look.line.a > 0.0f) AddStroke(mesh, outline_, look.lineWidth, look.line);
    if (look.accent) {
        // Local y grows upwards, so the mark's lower edge lies kAccentInset below the top; half
        // the cut shifts it right, away from a cut corner.
        AddRect(mesh, origin + glm::vec2{kAccentInset + look.cut * 0.5f, size.y - kAccentInset},
                {kAccentLength, kAccentThickness}, *look.accent);
    }
}

}  // namespace zv::kit
