// RawImage: any texture on a canvas (a render target, a video's frames), with its own uv rectangle.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/texture.h"
#include "engine/widgets/graphic.h"

namespace zv {

class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    TexturePtr texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Emit(EmitContext& context) override;
};

}  // namespace zv
