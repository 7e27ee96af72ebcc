// Pages of signed-distance-field glyphs kept as CPU bitmaps (one byte a pixel) for the renderer to upload: each
// page reports the rectangle written since the renderer last took it. Glyphs are drawn on first use and never move.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_collection.h"

namespace zv::text {

// Glyphs are drawn this many pixels to the em, with distances stored out to this many pixels either side of the
// outline. The em size keeps corners crisp when a heading is shown several times larger; the spread leaves room
// for the anti-aliased edge down to an eighth of the drawn size (a 28-unit label in a small window), and for a
// thin outline or glow; a wider one costs atlas room and precision.
inline constexpr int kSdfEmPixels = 64;
inline constexpr int kSdfSpreadPixels = 4;
// Coverage is drawn this many times finer than the field. With each edge pixel's offset estimated from its
// coverage gradient, 1 keeps curves smooth at five times the drawn size; 2 is smoother still at four times the cost.
inline constexpr int kSdfOversample = 1;
inline constexpr int kAtlasPageSize = 2048;
inline constexpr int kAtlasMaxPages = 8;

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct AtlasPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // R8 rows, top row first
    std::optional<PixelRect> dirty;
};

// Where a glyph sits in the atlas, and where its quad sits around the pen, in em (y down, from the baseline).
struct AtlasGlyph {
    bool visible = false;  // false for spaces and glyphs that could not be drawn
    std::uint16_t page = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float left = 0, top = 0, width = 0, height = 0;
};

struct GlyphKey {
    FontId font = 0;
    std::uint8_t synthetic = 0;
    std::uint32_t glyph = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct AtlasOptions {
    int pageSize = kAtlasPageSize;
    int maxPages = kAtlasMaxPages;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(const FontCollection& fonts, AtlasOptions options = {});
    ~GlyphAtlas();

    // The glyph, drawn now if it is new. When every page is full the atlas starts again empty and `Generation()`
    // moves on: layouts made before then must be made again (LayoutCache does so).
    AtlasGlyph Get(const GlyphKey& key);

    [[nodiscard]] const std::vector<AtlasPage>& Pages() const { return pages_; }
    // The part of page `page` written since the last call, which the renderer uploads.
    std::optional<PixelRect> TakeDirty(size_t page);
    [[nodiscard]] std::uint32_t Generation() const { return generation_; }
    [[nodiscard]] size_t GlyphCount() const { return glyphs_.size(); }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageSpace {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    struct KeyHash {
        size_t operator()(const GlyphKey& k) const {
            return std::hash<std::uint64_t>()((std::uint64_t{k.font} << 40) ^ (std::uint64_t{k.synthetic} << 32) ^
                                              k.glyph);
        }
    };

    struct Placement {
        size_t page = 0;
        int x = 0, y = 0;
    };
    std::optional<Placement> Place(int width, int height);
    std::optional<Placement> PlaceOnPage(size_t page, int width, int height);
    void Reset();

    const FontCollection& fonts_;
    AtlasOptions options_;
    std::vector<AtlasPage> pages_;
    std::vector<PageSpace> space_;
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    std::uint32_t generation_ = 0;
    SdfBitmap scratch_;
    std::unique_ptr<DistanceFieldScratch> fieldScratch_;
};

}  // namespace zv::text
