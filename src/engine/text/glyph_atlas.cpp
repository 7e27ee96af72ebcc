/*
 * Draws glyphs on first request and packs their distance fields into square pages, on shelves of
 * similar height. Get looks in the map, has the font draw a missing glyph into a reused bitmap,
 * finds room, copies the pixels and remembers the result. Each copy widens the page's dirty
 * rectangle, which TakeDirty hands over and clears. When no room is left, Reset empties all pages
 * and raises the generation, which makes every position handed out before it invalid.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/text/distance_field.h"

namespace zv::text {
namespace {

// Empty pixels between glyphs, so that bilinear sampling at a quad's edge never reads a neighbour.
constexpr int kGutter = 1;
// A shelf takes glyphs up to this much shorter than itself before a new shelf is opened.
constexpr float kShelfSlack = 1.25f;

// Keeps one box around all writes, which may take in untouched pixels: {10, 10, 20, 20} and {50,
// 0, 60, 5} become {10, 0, 60, 20}.
void Grow(std::optional<PixelRect>& dirty, const PixelRect& r) {
    if (!dirty) {
        dirty = r;
        return;
    }
    dirty->x0 = std::min(dirty->x0, r.x0);
    dirty->y0 = std::min(dirty->y0, r.y0);
    dirty->x1 = std::max(dirty->x1, r.x1);
    dirty->y1 = std::max(dirty->y1, r.y1);
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontCollection& fonts, AtlasOptions options)
    : fonts_(fonts), options_(options), fieldScratch_(std::make_unique<DistanceFieldScratch>()) {
    // A page is at least 256 pixels a side, four ems of the field, whatever the options ask for.
    options_.pageSize = std::max(options_.pageSize, 4 * kSdfEmPixels);
    options_.maxPages = std::max(options_.maxPages, 1);
}

// Defined here because the header just declares DistanceFieldScratch, whose full type is needed to
// delete it.
GlyphAtlas::~GlyphAtlas() = default;

// Returns a copy, since a later call may reset the atlas and clear the map.
AtlasGlyph GlyphAtlas::Get(const GlyphKey& key) {
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Stays invisible if the font id is unknown, drawing fails or there is no room. That result is
    // remembered as well, so a space is not sent to FreeType again at each use.
    AtlasGlyph glyph;
    if (key.font < fonts_.FontCount() &&
        fonts_.Get(key.font).RenderSdf(key.glyph, key.synthetic, {kSdfEmPixels, kSdfSpreadPixels, kSdfOversample},
                                       *fieldScratch_, scratch_)) {
        const bool fitsAPage =
            scratch_.width + kGutter <= options_.pageSize && scratch_.rows + kGutter <= options_.pageSize;
        // The gutter is added on the right and at the bottom only; that is enough to part
        // neighbours, since each glyph brings its own.
        std::optional<Placement> spot = Place(scratch_.width + kGutter, scratch_.rows + kGutter);
        if (!spot && fitsAPage) {  // a glyph too big for any page stays undrawn rather than emptying the atlas
            Reset();
            // Cannot fail for lack of space: the pages are empty now and the glyph is known to fit
            // one.
            spot = Place(scratch_.width + kGutter, scratch_.rows + kGutter);
        }
        if (spot) {
            AtlasPage& page = pages_[spot->page];
            for (int y = 0; y < scratch_.rows; ++y)
                std::memcpy(&page.pixels[static_cast<size_t>(spot->y + y) * static_cast<size_t>(page.width) +
                                         static_cast<size_t>(spot->x)],
                            &scratch_.pixels[static_cast<size_t>(y) * static_cast<size_t>(scratch_.width)],
                            static_cast<size_t>(scratch_.width));
            // The gutter is left out because it is already zero, from the page's creation or from
            // Reset.
            Grow(page.dirty, PixelRect{spot->x, spot->y, spot->x + scratch_.width, spot->y + scratch_.rows});
            const auto w = static_cast<float>(page.width), h = static_cast<float>(page.height);
            const auto em = static_cast<float>(kSdfEmPixels);
            glyph.visible = true;
            glyph.page = static_cast<std::uint16_t>(spot->page);
            glyph.u0 = static_cast<float>(spot->x) / w;
            glyph.v0 = static_cast<float>(spot->y) / h;
            glyph.u1 = static_cast<float>(spot->x + scratch_.width) / w;
            glyph.v1 = static_cast<float>(spot->y + scratch_.rows) / h;
            glyph.left = scratch_.left / em;
            // The bitmap counts its top upwards from the baseline and the quad counts downwards,
            // hence the sign: 48 pixels up at 64 to the em becomes -0.75.
            glyph.top = -scratch_.top / em;
            glyph.width = static_cast<float>(scratch_.width) / em;
            glyph.height = static_cast<float>(scratch_.rows) / em;
        }
    }
    // Stored after any Reset, which would otherwise wipe the new entry along with the old ones.
    glyphs_.emplace(key, glyph);
    return glyph;
}

// Tries the pages in order, so gaps in early pages fill before a new one is made. Empty means the
// size exceeds a page or all allowed pages are full; Get tells the two apart.
std::optional<GlyphAtlas::Placement> GlyphAtlas::Place(int width, int height) {
    if (width > options_.pageSize || height > options_.pageSize) return std::nullopt;
    for (size_t page = 0; page < pages_.size(); ++page)
        if (auto spot = PlaceOnPage(page, width, height)) return spot;
    if (pages_.size() >= static_cast<size_t>(options_.maxPages)) return std::nullopt;
    const auto side = static_cast<size_t>(options_.pageSize);
    // pages_ and space_ are parallel and must grow together. The zeroed pixels read as far outside
    // any outline, so unused room draws nothing.
    pages_.push_back(
        AtlasPage{options_.pageSize, options_.pageSize, std::vector<std::uint8_t>(side * side), std::nullopt});
    space_.emplace_back();
    return PlaceOnPage(pages_.size() - 1, width, height);
}

// Looks for a shelf of nearly the right height, then opens a new one, then settles for any taller
// shelf with room. The order matters: taking tall shelves first would waste the strip above small
// glyphs.
std::optional<GlyphAtlas::Placement> GlyphAtlas::PlaceOnPage(size_t page, int width, int height) {
    PageSpace& space = space_[page];
    const int size = options_.pageSize;
    const auto take = [&](Shelf& shelf) {
        const int x = shelf.x;
        shelf.x += width;
        return Placement{page, x, shelf.y};
    };
    // The slack bounds the waste: a glyph 40 high goes on a shelf of up to 50, not on one of 51.
    for (Shelf& shelf : space.shelves)
        if (height <= shelf.height && static_cast<float>(height) * kShelfSlack >= static_cast<float>(shelf.height) &&
            shelf.x + width <= size)
            return take(shelf);
    // Shelves stack downwards without gaps, and a shelf's height is fixed by the glyph that opens
    // it. The width needs no check, as Place has turned away anything wider than a page.
    if (space.nextY + height <= size) {
        space.shelves.push_back(Shelf{space.nextY, height, 0});
        space.nextY += height;
        return take(space.shelves.back());
    }
    for (Shelf& shelf : space.shelves)  // a full page still takes a small glyph on a taller shelf
        if (height <= shelf.height && shelf.x + width <= size) return take(shelf);
    return std::nullopt;
}

// Reading and clearing go together, so a caller that drops the result loses that update. An
// unknown page gives nothing.
std::optional<PixelRect> GlyphAtlas::TakeDirty(size_t page) {
    if (page >= pages_.size()) return std::nullopt;
    return std::exchange(pages_[page].dirty, std::nullopt);
}

// The pages keep their memory and are marked dirty as a whole, so that the next upload also
// overwrites the old glyphs on the renderer's side.
void GlyphAtlas::Reset() {
    glyphs_.clear();
    for (size_t page = 0; page < pages_.size(); ++page) {
        std::fill(pages_[page].pixels.begin(), pages_[page].pixels.end(), std::uint8_t{0});
        pages_[page].dirty = PixelRect{0, 0, pages_[page].width, pages_[page].height};
        space_[page] = PageSpace{};
    }
    ++generation_;
}

}  // namespace zv::text
