// Lays out rich text in a box: tags, font fallback, shaping, line breaking, wrapping, alignment and
// shrink-to-fit. Keeps its working buffers between calls, so laying out into a reused TextLayout seldom allocates.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/font_collection.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"

struct hb_buffer_t;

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
  struct ShapedGlyph {
    std::uint32_t glyph = 0;
    FaceChoice face;
    std::uint32_t cluster = 0;  // index of its first code point
    std::uint32_t span = 0;
    float advance = 0, offsetX = 0, offsetY = 0;  // em
  };
  struct Paragraph {
    std::uint32_t begin = 0, end = 0;  // glyphs
    std::uint32_t textBegin = 0, textEnd = 0;
    float emptySize = 0;               // the size of an empty paragraph's line
  };
  struct LineRange {
    std::uint32_t begin = 0, end = 0;  // glyphs
    std::uint32_t textBegin = 0, textEnd = 0;
    float width = 0, height = 0, size = 0;
  };
  struct Fit {
    float height = 0, width = 0;
    bool fits = true;
  };

  void Shape(const TextStyle& style);
  void ShapeRun(std::uint32_t begin, std::uint32_t end, std::uint32_t span, FaceChoice face, const TextStyle& style);
  Fit Wrap(const TextStyle& style, float scale, float maxWidth, float maxHeight);
  void Emit(const TextStyle& style, float scale, float boxWidth, float boxHeight, const Fit& fit, TextLayout& out);
  [[nodiscard]] bool CanBreakBefore(std::uint32_t glyph) const;
  [[nodiscard]] bool IsSpace(std::uint32_t glyph) const;
  [[nodiscard]] float GlyphSize(std::uint32_t glyph, float scale) const;

  const FontCollection& fonts_;
  GlyphAtlas& atlas_;
  hb_buffer_t* buffer_ = nullptr;
  RichText rich_;
  std::vector<char> breaks_;
  std::vector<ShapedGlyph> glyphs_;
  std::vector<Paragraph> paragraphs_;
  std::vector<LineRange> lines_;
  float lineHeightEm_ = 1.0f;  // of the family's regular face, before line spacing
};

}  // namespace zv::text
