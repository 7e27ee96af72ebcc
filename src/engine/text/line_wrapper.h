// Breaks shaped text into lines no wider than a box at a given scale, and measures the block they make.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/shaped_text.h"
#include "engine/text/text_style.h"

namespace zv::text {

struct WrappedLine {
    std::uint32_t begin = 0, end = 0;  // glyphs
    std::uint32_t textBegin = 0, textEnd = 0;
    float width = 0, height = 0, size = 0;  // inked width, line height, largest glyph size; canvas units
};

struct WrapResult {
    float width = 0, height = 0;
    bool fits = true;  // false when a line is too wide, the block too tall, or a word had to be cut
};

// Widths and heights within this many canvas units of the box still fit, so rounding never forces a wrap.
inline constexpr float kFitTolerance = 0.01f;

// `lineHeightEm` is the family's natural line height; `maxWidth` and `maxHeight` may be kUnbounded.
WrapResult WrapLines(const ShapedText& text, const TextStyle& style, float lineHeightEm, float scale, float maxWidth,
                     float maxHeight, std::vector<WrappedLine>& lines);

}  // namespace zv::text
