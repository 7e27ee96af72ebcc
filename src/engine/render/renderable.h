// Things that cameras draw: they add their geometry to a draw list when the camera sees their layer.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace zv {

class DrawList;
class Camera;

struct DrawContext {
    DrawList& list;
    const Camera& camera;
    int targetWidth;
    int targetHeight;
};

class Renderable : public Component {
public:
    // Drawn in ascending queue, then sorting order, then distance (far first when transparent).
    int renderQueue = 3000;
    int sortingOrder = 0;

    virtual void Draw(DrawContext& context) = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace zv
