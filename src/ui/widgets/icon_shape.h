// The kit's icons, drawn as flat shapes so that they stay sharp at any size: back, play, pause, close, confirm,
// add and settings.
#pragma once

#include "ui/widgets/shape_graphic.h"

namespace zv::kit {

enum class Icon : uint8_t { Back, Play, Pause, Close, Check, Plus, Gear, Diamond, Dot };

class IconShape : public ComponentOf<IconShape, ShapeGraphic> {
public:
    IconShape() { raycastTarget = false; }
    Icon icon = Icon::Back;
    float stroke = 8.0f;  // line icons: canvas units

protected:
    void Build(ShapeMesh& mesh, glm::vec2 origin, glm::vec2 size) override;

private:
    std::vector<glm::vec2> polygon_;
};

}  // namespace zv::kit
