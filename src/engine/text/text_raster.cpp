/*
 * Paints a finished layout into an RGBA image. RasterizeLayout maps each quad to pixels, reads the
 * atlas distance through Sample, turns it into coverage and hands that to Blend; strike bars go
 * through FillRect to the same Blend. The quads hold page numbers and coordinates, so the atlas
 * must still have the contents the layout was made with.
 */
#include "engine/text/text_raster.h"

#include <algorithm>
#include <cmath>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace zv::text {
namespace {

// Mixes the colour in by coverage times its alpha: opaque white at coverage 0.5 over black gives
// 127.5, rounded to 128. Pixels outside the image are dropped here, which lets callers pass any
// position.
void Blend(RgbaImage& image, int x, int y, Rgba8 color, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f) return;
    std::uint8_t* p =
        &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
    const float a = std::min(coverage, 1.0f) * static_cast<float>(color.a) / 255.0f;
    const std::uint8_t channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(
            std::lround(static_cast<float>(p[c]) * (1.0f - a) + static_cast<float>(channels[c]) * a));
    // Alpha moves towards 255 by the same share, so an opaque image stays opaque.
    p[3] = static_cast<std::uint8_t>(std::lround(static_cast<float>(p[3]) * (1.0f - a) + 255.0f * a));
}

// Bilinear sample in texel units, texel centres at +0.5, clamped at the page's edge.
float Sample(const AtlasPage& page, float u, float v) {
    // The arguments are fractions of the page: u = 0.25 on a page 1024 wide gives 255.5, halfway
    // between texels 255 and 256.
    const float x = u * static_cast<float>(page.width) - 0.5f;
    const float y = v * static_cast<float>(page.height) - 0.5f;
    // Floor, not a plain cast, because x can be as low as -0.5 at the page's edge: that must give
    // -1 with a fraction of 0.5, not 0 with a negative one.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        px = std::clamp(px, 0, page.width - 1);
        py = std::clamp(py, 0, page.height - 1);
        return static_cast<float>(
            page.pixels[static_cast<size_t>(py) * static_cast<size_t>(page.width) + static_cast<size_t>(px)]);
    };
    const float top = at(x0, y0) * (1.0f - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1.0f - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1.0f - fy) + bottom * fy;
}

}  // namespace

RgbaImage::RgbaImage(int w, int h, Rgba8 fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r, pixels[i + 1] = fill.g, pixels[i + 2] = fill.b, pixels[i + 3] = fill.a;
    }
}

// Coverage is the overlap of pixel and rectangle, across times down. From x = 1.25 with width 1.5,
// pixels 1 and 2 each get 0.75 across.
void FillRect(RgbaImage& image, float x, float y, float width, float height, Rgba8 color) {
    const int px0 = static_cast<int>(std::floor(x)), px1 = static_cast<int>(std::ceil(x + width));
    const int py0 = static_cast<int>(std::floor(y)), py1 = static_cast<int>(std::ceil(y + height));
    for (int py = py0; py < py1; ++py) {
        const float cy = std::min(static_cast<float>(py + 1), y + height) - std::max(static_cast<float>(py), y);
        for (int px = px0; px < px1; ++px) {
            const float cx = std::min(static_cast<float>(px + 1), x + width) - std::max(static_cast<float>(px), x);
            // Each overlap is cut at zero before multiplying, as two negative ones would make a
            // positive coverage.
            Blend(image, px, py, color, std::max(cx, 0.0f) * std::max(cy, 0.0f));
        }
    }
}

void RasterizeLayout(const TextLayout& layout, const GlyphAtlas& atlas, float originX, float originY, float scale,
                     RgbaImage& image) {
    const auto& pages = atlas.Pages();
    for (const GlyphQuad& quad : layout.quads) {
        // Skips quads whose page the atlas lacks, and empty ones, whose size would be a divisor
        // below.
        if (quad.page >= pages.size() || quad.width <= 0.0f || quad.height <= 0.0f) continue;
        const AtlasPage& page = pages[quad.page];
        const float x0 = originX + quad.x * scale, y0 = originY + quad.y * scale;
        const float w = quad.width * scale, h = quad.height * scale;
        // Atlas pixels under one screen pixel: what fwidth() gives the shader.
        const float texels = std::max(0.5f * ((quad.u1 - quad.u0) * static_cast<float>(page.width) / w +
                                              (quad.v1 - quad.v0) * static_cast<float>(page.height) / h),
                                      1e-4f);
        // Clipping to the image first keeps the loops from visiting pixels that Blend would drop.
        const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int px1 = std::min(image.width, static_cast<int>(std::ceil(x0 + w)));
        const int py1 = std::min(image.height, static_cast<int>(std::ceil(y0 + h)));
        for (int py = py0; py < py1; ++py) {
            // Samples at the pixel's centre, hence the half.
            const float v = quad.v0 + (static_cast<float>(py) + 0.5f - y0) / h * (quad.v1 - quad.v0);
            for (int px = px0; px < px1; ++px) {
                const float u = quad.u0 + (static_cast<float>(px) + 0.5f - x0) / w * (quad.u1 - quad.u0);
                // The outline lies at 128, which gives distance 0 and coverage 0.5. The division
                // by texels makes the soft edge about one screen pixel wide at any scale: 32 atlas
                // pixels drawn over 16 give texels = 2.
                const float distance = (Sample(page, u, v) - 128.0f) / 128.0f * static_cast<float>(kSdfSpreadPixels);
                Blend(image, px, py, quad.color, std::clamp(distance / texels + 0.5f, 0.0f, 1.0f));
            }
        }
    }
    // Bars come last so that they lie over the glyphs.
    for (const TextDecoration& bar : layout.decorations)
        FillRect(image, originX + bar.x * scale, originY + bar.y * scale, bar.width * scale, bar.thickness * scale,
                 bar.color);
}

}  // namespace zv::text
