// Remembers layouts by text, style and box, so that a label that stands still is neither laid out again nor
// allocates. Holds the most recently used `capacity` layouts; one made before the atlas last started again is
// made anew on its next use.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"

namespace zv::text {

class TextLayouter;

inline constexpr size_t kLayoutCacheCapacity = 1024;

class LayoutCache {
public:
    explicit LayoutCache(TextLayouter& layouter, size_t capacity = kLayoutCacheCapacity);

    // The layout of `text` in the box; a holder keeps it alive after the cache has let it go.
    std::shared_ptr<const TextLayout> Get(std::string_view text, const TextStyle& style, float boxWidth,
                                          float boxHeight);

    [[nodiscard]] size_t Size() const { return entries_.size(); }
    [[nodiscard]] std::uint64_t Layouts() const { return layouts_; }  // layouts made, for tests and benchmarks
    void Clear();

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::string text;
        TextStyle style;
        float boxWidth = 0, boxHeight = 0;
        std::shared_ptr<TextLayout> layout;
    };
    using Entries = std::list<Entry>;

    TextLayouter& layouter_;
    size_t capacity_;
    Entries entries_;  // most recently used first
    std::unordered_multimap<std::uint64_t, Entries::iterator> index_;
    std::uint64_t layouts_ = 0;
};

}  // namespace zv::text
