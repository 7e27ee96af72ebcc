#include "engine/text/text_layouter.h"

#include <hb.h>
#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/text/glyph_atlas.h"

namespace zv::text {
namespace {

// Widths and heights within this many canvas units of the box still fit, so rounding never forces a wrap.
constexpr float kFitTolerance = 0.01f;
// Halvings of the shrink range: 12 settle the size to well under a unit for any sensible range.
constexpr int kShrinkSteps = 12;
constexpr float kSmallestSize = 1.0f;

bool Bounded(float v) { return std::isfinite(v) && v > 0.0f; }

bool IsSpaceCode(char32_t c) { return c == ' ' || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x205F; }

// Characters that belong with their neighbour's face: a space or mark drawn from a fallback face would split the
// run, and with it the shaping of a word or a cluster.
bool FollowsPreviousFace(char32_t c) {
  return IsSpaceCode(c) || (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace

TextLayouter::TextLayouter(const FontCollection& fonts, GlyphAtlas& atlas) : fonts_(fonts), atlas_(atlas) {
  static std::once_flag breakTables;
  std::call_once(breakTables, [] { init_linebreak(); });
  buffer_ = hb_buffer_create();
}

TextLayouter::~TextLayouter() { hb_buffer_destroy(buffer_); }

void TextLayouter::Layout(std::string_view text, const TextStyle& asked, float boxWidth, float boxHeight,
                          TextLayout& out) {
  out.Clear();
  TextStyle style = asked;
  if (!std::isfinite(style.tracking)) style.tracking = 0.0f;
  if (!std::isfinite(style.lineSpacing) || style.lineSpacing < 0.0f) style.lineSpacing = 1.0f;
  if (!std::isfinite(style.minSize)) style.minSize = style.size;
  if (!fonts_.HasFamily(style.family) || !Bounded(style.size)) {
    out.fits = false;
    out.atlasGeneration = atlas_.Generation();
    return;
  }
  const float maxWidth = Bounded(boxWidth) ? boxWidth : kUnbounded;
  const float maxHeight = Bounded(boxHeight) ? boxHeight : kUnbounded;
  ParseRichText(text, style.size, style.color, style.richText, rich_);
  out.links = rich_.links;
  const FontMetrics& metrics = fonts_.Get(fonts_.Primary(style.family, 0).font).Metrics();
  lineHeightEm_ = metrics.ascender - metrics.descender + metrics.lineGap;
  Shape(style);

  float scale = 1.0f;
  Fit fit = Wrap(style, scale, maxWidth, maxHeight);
  if (!fit.fits && style.shrinkToFit) {
    const float lowest = std::min(1.0f, std::max(style.minSize, kSmallestSize) / style.size);
    float low = lowest, high = 1.0f;
    if (Wrap(style, low, maxWidth, maxHeight).fits) {
      for (int step = 0; step < kShrinkSteps; ++step) {
        const float middle = 0.5f * (low + high);
        (Wrap(style, middle, maxWidth, maxHeight).fits ? low : high) = middle;
      }
    }
    scale = low;
    fit = Wrap(style, scale, maxWidth, maxHeight);
  }
  Emit(style, scale, boxWidth, boxHeight, fit, out);
}

void TextLayouter::Shape(const TextStyle& style) {
  glyphs_.clear();
  paragraphs_.clear();
  const std::u32string& text = rich_.text;
  breaks_.resize(text.size());
  if (!text.empty())
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, breaks_.data());

  std::uint32_t paragraphBegin = 0, paragraphText = 0;
  std::uint32_t span = 0;
  bool inRun = false;
  std::uint32_t runBegin = 0, runSpan = 0;
  FaceChoice runFace;
  const auto glyphCount = [&] { return static_cast<std::uint32_t>(glyphs_.size()); };
  for (std::uint32_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    while (rich_.spans[span].end <= i) ++span;
    if (c == '\n') {
      if (inRun) ShapeRun(runBegin, i, runSpan, runFace, style);
      inRun = false;
      paragraphs_.push_back(Paragraph{paragraphBegin, glyphCount(), paragraphText, i, style.size});
      paragraphBegin = glyphCount();
      paragraphText = i + 1;
      continue;
    }
    const std::uint16_t flags = rich_.spans[span].attributes.flags;
    const FaceChoice face = (inRun && runSpan == span && FollowsPreviousFace(c) && fonts_.Get(runFace.font).Has(c))
                                ? runFace
                                : fonts_.Choose(style.family, flags, c);
    if (!inRun || face != runFace || span != runSpan) {
      if (inRun) ShapeRun(runBegin, i, runSpan, runFace, style);
      inRun = true, runBegin = i, runSpan = span, runFace = face;
    }
  }
  if (inRun) ShapeRun(runBegin, static_cast<std::uint32_t>(text.size()), runSpan, runFace, style);
  paragraphs_.push_back(
      Paragraph{paragraphBegin, glyphCount(), paragraphText, static_cast<std::uint32_t>(text.size()), style.size});
}

void TextLayouter::ShapeRun(std::uint32_t begin, std::uint32_t end, std::uint32_t span, FaceChoice face,
                            const TextStyle& style) {
  const std::u32string& text = rich_.text;
  hb_buffer_clear_contents(buffer_);
  hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                      begin, static_cast<int>(end - begin));
  hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer_);
  // Spaced-out letters must not fuse into ligatures.
  static const hb_feature_t kNoLigatures[] = {{HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END}};
  const Font& font = fonts_.Get(face.font);
  hb_shape(font.Shaper(), buffer_, style.tracking != 0.0f ? kNoLigatures : nullptr, style.tracking != 0.0f ? 1 : 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
  const float perUnit = 1.0f / font.UnitsPerEm();
  const float extra = ((face.synthetic & kSyntheticBold) ? kSyntheticBoldEm : 0.0f) + style.tracking;
  for (unsigned i = 0; i < count; ++i)
    glyphs_.push_back(ShapedGlyph{infos[i].codepoint, face, infos[i].cluster, span,
                                  static_cast<float>(positions[i].x_advance) * perUnit + extra,
                                  static_cast<float>(positions[i].x_offset) * perUnit,
                                  static_cast<float>(positions[i].y_offset) * perUnit});
}

bool TextLayouter::CanBreakBefore(std::uint32_t glyph) const {
  if (glyph == 0) return false;
  const std::uint32_t cluster = glyphs_[glyph].cluster;
  return cluster != glyphs_[glyph - 1].cluster && cluster > 0 && breaks_[cluster - 1] == LINEBREAK_ALLOWBREAK;
}

bool TextLayouter::IsSpace(std::uint32_t glyph) const { return IsSpaceCode(rich_.text[glyphs_[glyph].cluster]); }

float TextLayouter::GlyphSize(std::uint32_t glyph, float scale) const {
  return rich_.spans[glyphs_[glyph].span].attributes.size * scale;
}

TextLayouter::Fit TextLayouter::Wrap(const TextStyle& style, float scale, float maxWidth, float maxHeight) {
  lines_.clear();
  Fit fit;
  const float spacing = style.lineSpacing;
  const auto advance = [&](std::uint32_t g) { return glyphs_[g].advance * GlyphSize(g, scale); };
  const auto pushLine = [&](const Paragraph& paragraph, std::uint32_t begin, std::uint32_t end) {
    const float emptySize = paragraph.emptySize;
    LineRange line{begin, end};
    line.textBegin = begin < paragraph.end ? glyphs_[begin].cluster : paragraph.textBegin;
    line.textEnd = end < paragraph.end ? glyphs_[end].cluster : paragraph.textEnd;
    std::uint32_t visibleEnd = end;
    while (visibleEnd > begin && IsSpace(visibleEnd - 1)) --visibleEnd;
    for (std::uint32_t g = begin; g < visibleEnd; ++g) line.width += advance(g);
    if (visibleEnd > begin) line.width -= style.tracking * GlyphSize(visibleEnd - 1, scale);
    line.size = emptySize * scale;
    if (end > begin) {
      line.size = 0.0f;
      for (std::uint32_t g = begin; g < end; ++g) line.size = std::max(line.size, GlyphSize(g, scale));
    }
    line.height = line.size * lineHeightEm_ * spacing;
    fit.width = std::max(fit.width, line.width);
    fit.height += line.height;
    if (line.width > maxWidth + kFitTolerance) fit.fits = false;
    lines_.push_back(line);
  };

  for (const Paragraph& paragraph : paragraphs_) {
    std::uint32_t start = paragraph.begin;
    std::uint32_t lastBreak = start;
    float x = 0.0f;
    for (std::uint32_t g = paragraph.begin; g < paragraph.end; ++g) {
      if (g > start && CanBreakBefore(g)) lastBreak = g;
      const float width = advance(g);
      while (style.wrap && g > start && !IsSpace(g) && x + width > maxWidth + kFitTolerance) {
        std::uint32_t end = lastBreak;
        if (end <= start) {
          // No break opportunity: the word is cut, which never counts as fitting.
          fit.fits = false;
          end = g;
          while (end > start + 1 && glyphs_[end].cluster == glyphs_[end - 1].cluster) --end;
        }
        pushLine(paragraph, start, end);
        start = end;
        lastBreak = start;
        x = 0.0f;
        for (std::uint32_t k = start; k < g; ++k) x += advance(k);
      }
      x += width;
    }
    pushLine(paragraph, start, paragraph.end);
  }
  if (fit.height > maxHeight + kFitTolerance) fit.fits = false;
  return fit;
}

void TextLayouter::Emit(const TextStyle& style, float scale, float boxWidth, float boxHeight, const Fit& fit,
                        TextLayout& out) {
  out.size = style.size * scale;
  out.fits = fit.fits;
  out.width = fit.width;
  out.height = fit.height;
  const float blockWidth = Bounded(boxWidth) ? boxWidth : fit.width;
  float top = 0.0f;
  if (Bounded(boxHeight) && style.verticalAlign == VAlign::Middle) top = 0.5f * (boxHeight - fit.height);
  if (Bounded(boxHeight) && style.verticalAlign == VAlign::Bottom) top = boxHeight - fit.height;
  out.y = top;
  const FontMetrics& metrics = fonts_.Get(fonts_.Primary(style.family, 0).font).Metrics();

  // A run of characters sharing a strike or a link, flushed into one bar or one area.
  struct Strike {
    float x0 = 0, x1 = 0, y = 0, thickness = 0;
    Rgba8 color{};
    bool open = false;
  };
  struct LinkRun {
    float x0 = 0, x1 = 0;
    std::int32_t link = -1;
  };

  // Drawing a glyph may refill an atlas that ran out of room; the layout is then made once more on the new pages.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint32_t generation = atlas_.Generation();
    out.quads.clear();
    out.decorations.clear();
    out.lines.clear();
    out.linkAreas.clear();
    float y = top;
    float minLeft = kUnbounded;
    for (const LineRange& line : lines_) {
      float left = 0.0f;
      if (style.align == HAlign::Centre) left = 0.5f * (blockWidth - line.width);
      if (style.align == HAlign::Right) left = blockWidth - line.width;
      minLeft = std::min(minLeft, left);
      const float baseline =
          y + 0.5f * (line.height - line.size * (metrics.ascender - metrics.descender)) + line.size * metrics.ascender;
      TextLine metricsOut{y,    line.height, baseline, left, line.width, static_cast<std::uint32_t>(out.quads.size()),
                          0,    line.textBegin, line.textEnd};

      Strike strike;
      LinkRun link;
      const auto flushStrike = [&] {
        if (strike.open && strike.x1 > strike.x0)
          out.decorations.push_back(TextDecoration{strike.x0, strike.y, strike.x1 - strike.x0, strike.thickness,
                                                   strike.color});
        strike.open = false;
      };
      const auto flushLink = [&] {
        if (link.link >= 0 && link.x1 > link.x0)
          out.linkAreas.push_back(LinkArea{link.link, link.x0, y, link.x1 - link.x0, line.height});
        link.link = -1;
      };

      std::uint32_t visibleEnd = line.end;
      while (visibleEnd > line.begin && IsSpace(visibleEnd - 1)) --visibleEnd;
      float pen = left;
      for (std::uint32_t g = line.begin; g < visibleEnd; ++g) {
        const ShapedGlyph& shaped = glyphs_[g];
        const SpanAttributes& span = rich_.spans[shaped.span].attributes;
        const float size = span.size * scale;
        const float rise = span.rise * scale;
        const AtlasGlyph atlasGlyph = atlas_.Get(GlyphKey{shaped.face.font, shaped.face.synthetic, shaped.glyph});
        if (atlasGlyph.visible)
          out.quads.push_back(GlyphQuad{pen + (shaped.offsetX + atlasGlyph.left) * size,
                                        baseline - rise + (atlasGlyph.top - shaped.offsetY) * size,
                                        atlasGlyph.width * size, atlasGlyph.height * size, atlasGlyph.u0,
                                        atlasGlyph.v0, atlasGlyph.u1, atlasGlyph.v1, span.color, atlasGlyph.page,
                                        span.flags, span.link});
        const float next = pen + shaped.advance * size;
        if (span.flags & kSpanStrike) {
          const FontMetrics& face = fonts_.Get(fonts_.Primary(style.family, span.flags).font).Metrics();
          const float thickness = face.strikeThickness * size;
          const float barY = baseline - rise - face.strikePosition * size - 0.5f * thickness;
          if (!strike.open || strike.color != span.color || strike.y != barY || strike.thickness != thickness) {
            flushStrike();
            strike = Strike{pen, pen, barY, thickness, span.color, true};
          }
          strike.x1 = next - style.tracking * size;
        } else {
          flushStrike();
        }
        if (span.link != link.link) {
          flushLink();
          link = LinkRun{pen, pen, span.link};
        }
        link.x1 = next;
        pen = next;
      }
      flushStrike();
      flushLink();
      metricsOut.quadCount = static_cast<std::uint32_t>(out.quads.size()) - metricsOut.firstQuad;
      out.lines.push_back(metricsOut);
      y += line.height;
    }
    out.x = lines_.empty() ? 0.0f : minLeft;
    out.atlasGeneration = atlas_.Generation();
    if (atlas_.Generation() == generation) break;
  }
}

}  // namespace zv::text
