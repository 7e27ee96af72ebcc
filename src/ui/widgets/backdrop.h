// The world behind every screen: a listening station at night. Deep ink, a violet and a teal haze, a faint grid
// and drifting dust. The haze breathes slowly so that a still screen still feels alive.
#pragma once

#include "ui/widgets/shape_graphic.h"

#include "engine/scene/ref.h"

namespace zv {
class ParticleSystem;
}

namespace zv::kit {

class BackdropShape : public ComponentOf<BackdropShape, ShapeGraphic> {
public:
    BackdropShape() { raycastTarget = false; }
    float gridStep = 160.0f;  // canvas units between grid lines
    float breathe = 0.0f;     // 0..1 phase of the haze, advanced by the backdrop's own clock

protected:
    void Update() override;
    void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;
};

// Dust: a particle system simulated in canvas units and drawn in the canvas's order, behind the screen.
class DustField : public ComponentOf<DustField, ShapeGraphic> {
public:
    DustField();
    DustField(const DustField& other);
    ~DustField() override;

protected:
    void Start() override;
    void Update() override;
    void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;

private:
    // On this object but disabled: the field steps it and draws its particles in the canvas's order.
    Ref<ParticleSystem> system_;
    bool seeded_ = false;
};

}  // namespace zv::kit
