// The base of the kit's drawn shapes: a graphic that rebuilds its triangles in its rectangle's local units each
// frame (the buffers keep their capacity, so a steady screen allocates nothing) and tints them like any graphic.
#pragma once

#include "engine/widgets/graphic.h"
#include "ui/widgets/shape_mesh.h"

namespace zv::kit {

class ShapeGraphic : public Graphic {
public:
    void Emit(EmitContext& context) override;

protected:
    // `origin` is the rectangle's bottom-left corner in local units.
    virtual void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) = 0;

private:
    ShapeMesh mesh_;
};

}  // namespace zv::kit
