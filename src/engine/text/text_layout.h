// The result of laying out a text: glyph quads over the atlas, strike lines, lines and link areas, in canvas
// units from the box's top-left corner with y growing down. Plain data for any renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/text_style.h"

namespace zv::text {

struct GlyphQuad {
    float x = 0, y = 0, width = 0, height = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Rgba8 color{};
    std::uint16_t page = 0;   // atlas page
    std::uint16_t flags = 0;  // SpanFlags of the character
    std::int32_t link = -1;   // index into TextLayout::links
};

// A horizontal bar (strike-through), top-left corner and size.
struct TextDecoration {
    float x = 0, y = 0, width = 0, thickness = 0;
    Rgba8 color{};
};

struct TextLine {
    float top = 0, height = 0, baseline = 0;
    float left = 0, width = 0;  // the inked extent, trailing spaces left out
    std::uint32_t firstQuad = 0, quadCount = 0;
    std::uint32_t textBegin = 0, textEnd = 0;  // code points of the text with its tags taken out, line end excluded
};

// Where a link's characters sit on one line: a link broken over lines has one area a line.
struct LinkArea {
    std::int32_t link = -1;
    float x = 0, y = 0, width = 0, height = 0;
};

// A place a text cursor can stand: before the character `textIndex` (code points of the text without tags), or at
// the end of a line. A line that wraps ends with the index the next line starts with.
struct CaretStop {
    std::uint32_t textIndex = 0;
    std::uint32_t line = 0;
    float x = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<TextDecoration> decorations;
    std::vector<TextLine> lines;
    std::vector<LinkArea> linkAreas;
    std::vector<std::string> links;  // link targets, as written in the tags
    std::vector<CaretStop> carets;   // only when TextStyle::carets; in line order, left to right
    // The block of lines: its top-left corner and size. With an unbounded width, lines align within `width`.
    float x = 0, y = 0, width = 0, height = 0;
    float size = 0;    // the em size used, below the asked one after shrinking
    bool fits = true;  // false when the text overflows the box even at the smallest allowed size
    std::uint32_t atlasGeneration = 0;

    // The link target under a point, for taps; nullptr when there is none.
    [[nodiscard]] const std::string* LinkAt(float px, float py) const;
    // Where the cursor stands before character `textIndex` (at the start of a line rather than the end of the one
    // before it); nullptr without carets or when the index is past the end.
    [[nodiscard]] const CaretStop* CaretAt(std::uint32_t textIndex) const;
    // The caret stop nearest a point: the line under y, then the stop nearest x on it.
    [[nodiscard]] const CaretStop* CaretNear(float px, float py) const;
    void Clear();
};

}  // namespace zv::text
