/*
 * Builds one white icon from segments, arcs or a filled polygon, chosen by the icon field.
 * Coordinates are fractions of half the shorter side around the centre, so an icon keeps its
 * proportions in any rectangle.
 */
#include "ui/widgets/icon_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zv::kit {

void IconShape::Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) {
    const float s = std::min(size.x, size.y);
    const glm::vec2 c = origin + size * 0.5f;
    // The unit of all offsets below: a 100 by 60 rectangle gives h = 30, centred, with y growing
    // upwards.
    const float h = s * 0.5f;
    const Color white = kWhite;
    const Fill solid{white, white};
    // The buffer is a member so that its storage is reused. Only Play and Diamond fill it, both
    // with convex outlines.
    polygon_.clear();
    switch (icon) {
        case Icon::Back:
            // stroke is in canvas units and doesn't follow h, so a larger icon needs a larger
            // stroke to look as heavy.
            AddSegment(mesh, c + glm::vec2{h * 0.25f, h * 0.55f}, c + glm::vec2{-h * 0.3f, 0}, stroke, white);
            AddSegment(mesh, c + glm::vec2{-h * 0.3f, 0}, c + glm::vec2{h * 0.25f, -h * 0.55f}, stroke, white);
            break;
        case Icon::Play:
            polygon_ = {c + glm::vec2{-h * 0.55f, -h * 0.7f}, c + glm::vec2{h * 0.75f, 0}, c + glm::vec2{-h * 0.55f, h * 0.7f}};
            AddFill(mesh, polygon_, solid);
            break;
        case Icon::Pause:
            // The bars span -0.45h to -0.15h and 0.15h to 0.45h, which leaves a gap as wide as a
            // bar.
            AddRect(mesh, c + glm::vec2{-h * 0.45f, -h * 0.55f}, {h * 0.3f, h * 1.1f}, white);
            AddRect(mesh, c + glm::vec2{h * 0.15f, -h * 0.55f}, {h * 0.3f, h * 1.1f}, white);
            break;
        case Icon::Close:
            AddSegment(mesh, c + glm::vec2{-h * 0.5f, -h * 0.5f}, c + glm::vec2{h * 0.5f, h * 0.5f}, stroke, white);
            AddSegment(mesh, c + glm::vec2{-h * 0.5f, h * 0.5f}, c + glm::vec2{h * 0.5f, -h * 0.5f}, stroke, white);
            break;
        case Icon::Check:
            AddSegment(mesh, c + glm::vec2{-h * 0.6f, 0}, c + glm::vec2{-h * 0.15f, -h * 0.45f}, stroke, white);
            AddSegment(mesh, c + glm::vec2{-h * 0.15f, -h * 0.45f}, c + glm::vec2{h * 0.6f, h * 0.5f}, stroke, white);
            break;
        case Icon::Plus:
            AddSegment(mesh, c + glm::vec2{-h * 0.55f, 0}, c + glm::vec2{h * 0.55f, 0}, stroke, white);
            AddSegment(mesh, c + glm::vec2{0, -h * 0.55f}, c + glm::vec2{0, h * 0.55f}, stroke, white);
            break;
        case Icon::Gear: {
            AddArc(mesh, c, h * 0.42f, stroke * 1.6f, 0, 360, white);
            constexpr int kTeeth = 8;
            for (int i = 0; i < kTeeth; ++i) {
                const float a = float(i) * 2.0f * std::numbers::pi_v<float> / float(kTeeth);
                const glm::vec2 u{std::cos(a), std::sin(a)};
                // The teeth stand 45 degrees apart. They begin near the ring's outer edge so that
                // they join it: in a 100 unit box with a stroke of 8, the ring reaches about 27
                // and a tooth starts at 26.
                AddSegment(mesh, c + u * (h * 0.52f), c + u * (h * 0.78f), stroke * 1.6f, white);
            }
            break;
        }
        case Icon::Diamond:
            polygon_ = {c + glm::vec2{0, -h * 0.7f}, c + glm::vec2{h * 0.7f, 0}, c + glm::vec2{0, h * 0.7f},
                        c + glm::vec2{-h * 0.7f, 0}};
            AddFill(mesh, polygon_, solid);
            break;
        case Icon::Dot:
            // The band is twice as wide as its radius, which closes the hole and gives a disc of
            // radius 0.64h.
            AddArc(mesh, c, h * 0.32f, h * 0.64f, 0, 360, white);
            break;
    }
}

}  // namespace zv::kit
