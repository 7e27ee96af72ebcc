// Lays out rich text in a box: tags, font fallback, shaping, line breaking, wrapping, alignment and
// shrink-to-fit. Keeps its working buffers between calls, so laying out into a reused TextLayout seldom allocates.
//
// The whole path, for a label drawn each frame:
//   FontCollection fonts;  LoadStandardFamilies(fonts, reader);   // once, from the packs' font files
//   GlyphAtlas atlas(fonts);  TextLayouter layouter(fonts, atlas);  LayoutCache cache(layouter);
//   auto layout = cache.Get(text, style, width, height);          // free while nothing changes
//   for each page p: if (auto rect = atlas.TakeDirty(p)) upload that part of atlas.Pages()[p];
//   draw layout->quads from the label's top-left corner with kSdfTextFragmentShader, and layout->decorations
//   as plain bars; test taps with layout->LinkAt.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/font_collection.h"
#include "engine/text/line_wrapper.h"
#include "engine/text/shaped_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"

namespace zv::text {

class GlyphAtlas;

class TextLayouter {
public:
    TextLayouter(const FontCollection& fonts, GlyphAtlas& atlas);
    ~TextLayouter();
    TextLayouter(const TextLayouter&) = delete;
    TextLayouter& operator=(const TextLayouter&) = delete;

    // Lays `text` (UTF-8, tags when style.richText) out in a box of `boxWidth` x `boxHeight` canvas units;
    // kUnbounded (or any non-finite or non-positive value) lifts that limit.
    void Layout(std::string_view text, const TextStyle& style, float boxWidth, float boxHeight, TextLayout& out);

    [[nodiscard]] GlyphAtlas& Atlas() { return atlas_; }

private:
    void Emit(const TextStyle& style, float scale, float boxWidth, float boxHeight, const WrapResult& fit,
              TextLayout& out);
    void AddCarets(const WrappedLine& line, std::uint32_t lineIndex, float left, float scale, TextLayout& out) const;

    const FontCollection& fonts_;
    GlyphAtlas& atlas_;
    TextShaper shaper_;
    ShapedText shaped_;
    std::vector<WrappedLine> lines_;
};

}  // namespace zv::text
