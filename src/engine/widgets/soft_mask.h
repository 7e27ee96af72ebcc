// Soft mask: shows its subtree only inside its rectangle, fading it out over a band at each edge (a list whose
// rows melt into the panel instead of being cut). The subtree's geometry is cut along the bands' edges, so
// the fade is exact whatever the widgets' shapes, rotations or pictures.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/scene/component.h"

namespace zv {

class SoftMask : public Component {
public:
    // Widths of the fades inside the edges, in canvas units: left, bottom, right, top.
    glm::vec4 feather{48.0f, 48.0f, 48.0f, 48.0f};
    float alpha = 1.0f;  // the mask's strength over its whole area (fading a masked panel in)

    // The canvas gathers the subtree here, then hands it to Apply.
    [[nodiscard]] DrawList& Scratch() { return scratch_; }
    // Adds the gathered geometry to `target`, cut to the rectangle and faded at its edges.
    void Apply(const DrawList& source, DrawList& target);

private:
    struct ClipVertex {
        Vertex vertex;
        glm::vec2 local;  // in the mask's own space
    };
    using Polygon = std::vector<ClipVertex>;
    void ClipTriangle(const ClipVertex (&corners)[3]);
    void EmitPolygon(const Polygon& polygon);
    [[nodiscard]] float Fade(glm::vec2 local) const;

    DrawList scratch_;
    // Kept between frames, so that a standing screen allocates nothing.
    Polygon polygon_, clipped_;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    glm::mat4 toLocal_{1.0f};
    glm::vec4 box_{0.0f};    // x0, y0, x1, y1
    glm::vec4 inner_{0.0f};  // where the fades end
};

}  // namespace zv
