// Draws a layout through the atlas on the CPU with the same distance-field maths as the renderer's shader: for
// pictures of text in tools and tests, where no GPU is at hand.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/text_style.h"

namespace zv::text {

class GlyphAtlas;
struct TextLayout;

// Straight-alpha RGBA, rows top first.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    RgbaImage() = default;
    RgbaImage(int w, int h, Rgba8 fill);
};

// Blends `layout` into `image`; a canvas unit of the layout lands on `scale` pixels, its origin on (originX, originY).
void RasterizeLayout(const TextLayout& layout, const GlyphAtlas& atlas, float originX, float originY, float scale,
                     RgbaImage& image);

// Blends an axis-aligned rectangle with anti-aliased edges, in pixels.
void FillRect(RgbaImage& image, float x, float y, float width, float height, Rgba8 color);

}  // namespace zv::text
