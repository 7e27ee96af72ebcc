/*
 * Finds a finished layout by its text, style and box, or has the layouter make one. entries_ holds
 * the layouts in order of use and index_ maps a hash to iterators into that list, so the two must
 * change together. A hit moves its entry to the front; a miss on a full cache refills the entry at
 * the back. A layout that someone outside still holds is replaced, not rewritten, so holders never
 * see theirs change.
 */
#include "engine/text/layout_cache.h"

#include <bit>
#include <cmath>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layouter.h"

namespace zv::text {
namespace {

// Box sides that mean "no limit" are keyed alike, and a NaN never makes a key that cannot equal itself.
float KeySide(float side) {
    // Zero and negative sides also count as no limit, and Get passes the adjusted sides on to the
    // layouter, so key and layout agree.
    return (std::isfinite(side) && side > 0.0f) ? side : kUnbounded;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

std::uint64_t FloatBits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Narrows the search and need not be unique, because Get compares the real values afterwards.
// Whatever is hashed must also count in that comparison, or equal requests would land under
// different hashes.
std::uint64_t Hash(std::string_view text, const TextStyle& s, float boxWidth, float boxHeight) {
    std::uint64_t hash = std::hash<std::string_view>()(text);
    const std::uint64_t color = (std::uint64_t{s.color.r} << 24) | (std::uint64_t{s.color.g} << 16) |
                                (std::uint64_t{s.color.b} << 8) | s.color.a;
    // The switches share one word, a bit each: wrap and bold alone give 1 | 8 = 9.
    for (const std::uint64_t v :
         {std::uint64_t{s.family}, FloatBits(s.size), color, std::uint64_t(s.align), std::uint64_t(s.verticalAlign),
          FloatBits(s.lineSpacing), FloatBits(s.tracking),
          std::uint64_t{s.wrap} | std::uint64_t{s.shrinkToFit} << 1 | std::uint64_t{s.richText} << 2 |
              std::uint64_t{s.bold} << 3 | std::uint64_t{s.italic} << 4 | std::uint64_t{s.tabularFigures} << 5 |
              std::uint64_t{s.carets} << 6,
          FloatBits(s.minSize), FloatBits(boxWidth), FloatBits(boxHeight)})
        hash = Mix(hash, v);
    return hash;
}

}  // namespace

// Room for at least one entry is needed, because a miss on a full cache takes the last entry of
// the list.
LayoutCache::LayoutCache(TextLayouter& layouter, size_t capacity)
    : layouter_(layouter), capacity_(capacity == 0 ? 1 : capacity) {}

std::shared_ptr<const TextLayout> LayoutCache::Get(std::string_view text, const TextStyle& style, float boxWidth,
                                                   float boxHeight) {
    boxWidth = KeySide(boxWidth);
    boxHeight = KeySide(boxHeight);
    const std::uint64_t hash = Hash(text, style, boxWidth, boxHeight);
    const std::uint32_t generation = layouter_.Atlas().Generation();
    const auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Entry& entry = *it->second;
        if (entry.text != text || !(entry.style == style) || entry.boxWidth != boxWidth || entry.boxHeight != boxHeight)
            continue;
        // Splicing relinks the node without moving it, so the iterators kept in index_ stay valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        // The atlas has been emptied since, so the glyph positions in this layout are out of date
        // though its key still matches.
        if (entry.layout->atlasGeneration != generation) {
            // A count above 1 means a caller holds this layout too. It keeps the old object, and
            // the cache fills a new one.
            if (entry.layout.use_count() > 1) entry.layout = std::make_shared<TextLayout>();
            layouter_.Layout(text, style, boxWidth, boxHeight, *entry.layout);
            ++layouts_;
        }
        return entry.layout;
    }

    // A miss: reuse the least recently used entry's storage when the cache is full.
    if (entries_.size() >= capacity_) {
        // With room for two, using A, B, A and then C evicts B, since the second use of A moved it
        // to the front.
        const auto oldest = std::prev(entries_.end());
        // The old key must go while the entry still has its old hash. Several entries can share a
        // hash, so the iterator decides which one to erase; erasing by hash would orphan the
        // others.
        const auto [from, to] = index_.equal_range(oldest->hash);
        for (auto it = from; it != to; ++it)
            if (it->second == oldest) {
                index_.erase(it);
                break;
            }
        entries_.splice(entries_.begin(), entries_, oldest);
    } else {
        entries_.emplace_front();
    }
    Entry& entry = entries_.front();
    entry.hash = hash;
    // Assigning into the old string reuses its buffer where it is large enough.
    entry.text.assign(text);
    entry.style = style;
    entry.boxWidth = boxWidth;
    entry.boxHeight = boxHeight;
    if (!entry.layout || entry.layout.use_count() > 1) entry.layout = std::make_shared<TextLayout>();
    layouter_.Layout(text, style, boxWidth, boxHeight, *entry.layout);
    ++layouts_;
    index_.emplace(hash, entries_.begin());
    return entry.layout;
}

// The index would hold dangling iterators if the list alone were emptied. Layouts held by callers
// live on, and the count of layouts made goes on.
void LayoutCache::Clear() {
    entries_.clear();
    index_.clear();
}

}  // namespace zv::text
