// Generated cover art for tracks that have no picture yet and for the developer sheets: a sky gradient, a sun with
// rings and three ridges of mountains drawn from a seed, so that two covers with different seeds look different
// even at thumbnail size.
#pragma once

#include "ui/widgets/shape_graphic.h"

namespace zv::kit {

struct CoverLook {
    Color skyTop;
    Color skyBottom;
    uint32_t seed = 1;
};

class CoverArt : public ComponentOf<CoverArt, ShapeGraphic> {
public:
    CoverArt() { raycastTarget = false; }
    CoverLook look{};

protected:
    void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;

private:
    std::vector<glm::vec2> polygon_;
};

}  // namespace zv::kit
