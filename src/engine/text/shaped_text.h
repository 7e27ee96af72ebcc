// Text after tags, font choice and shaping: glyphs with their advances in em, the paragraphs between line ends
// and where lines may break. The same at every size, so shrinking only wraps it again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/font_collection.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_style.h"

struct hb_buffer_t;

namespace zv::text {

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    FaceChoice face;
    std::uint32_t cluster = 0;  // index of its first code point
    std::uint32_t span = 0;
    float advance = 0, offsetX = 0, offsetY = 0;  // em
};

// Glyphs between line ends; an empty one still makes a line.
struct Paragraph {
    std::uint32_t begin = 0, end = 0;  // glyphs
    std::uint32_t textBegin = 0, textEnd = 0;
    float emptySize = 0;  // the size of an empty paragraph's line
};

struct ShapedText {
    RichText rich;
    std::vector<char> breaks;  // libunibreak's verdict after each code point
    std::vector<ShapedGlyph> glyphs;
    std::vector<Paragraph> paragraphs;

    [[nodiscard]] bool CanBreakBefore(std::uint32_t glyph) const;
    [[nodiscard]] bool IsSpace(std::uint32_t glyph) const;
    // The glyph's size in canvas units once the whole text is scaled by `scale`.
    [[nodiscard]] float GlyphSize(std::uint32_t glyph, float scale) const {
        return rich.spans[glyphs[glyph].span].attributes.size * scale;
    }
    [[nodiscard]] float Advance(std::uint32_t glyph, float scale) const {
        return glyphs[glyph].advance * GlyphSize(glyph, scale);
    }
};

// Keeps its HarfBuzz buffer between texts. Not thread-safe.
class TextShaper {
public:
    explicit TextShaper(const FontCollection& fonts);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Reads tags and shapes `text` into `out`, reusing its storage.
    void Shape(std::string_view text, const TextStyle& style, ShapedText& out);

private:
    void ShapeRun(std::uint32_t begin, std::uint32_t end, std::uint32_t span, FaceChoice face, const TextStyle& style,
                  ShapedText& out);

    const FontCollection& fonts_;
    hb_buffer_t* buffer_ = nullptr;
};

}  // namespace zv::text
