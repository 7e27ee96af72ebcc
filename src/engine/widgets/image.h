// Image: a sprite on a canvas, plain, nine-sliced or filled, or a custom mesh supplied by the game.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/widgets/graphic.h"

namespace zv {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image, Graphic> {
public:
    SpritePtr sprite;  // none: a flat rectangle of the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 from the top
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnit = 1.0f;  // sliced borders: sprite pixels per canvas unit
    // Replaces the rectangle with the game's own triangles in local coordinates (custom mesh).
    std::function<void(std::vector<Vertex>&, std::vector<uint32_t>&)> customMesh;

    void SetSprite(SpritePtr value) { sprite = std::move(value); }
    void Emit(EmitContext& context) override;

private:
    void EmitSliced(EmitContext& context, const glm::vec4& rect);
    void EmitFilled(EmitContext& context, const glm::vec4& rect);
    std::vector<Vertex> meshVertices_;
    std::vector<uint32_t> meshIndices_;
};

}  // namespace zv
