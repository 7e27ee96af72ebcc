/*
 * Turns a string and a style into placed quads, bars, lines, link areas and carets. Layout
 * sanitises the style, shapes the text once into shaped_, then wraps it into lines_ at one or more
 * scales until a size is settled. Emit reads both buffers and writes the result, so lines_ must
 * hold the wrap of the very scale Emit is given. The next call overwrites the buffers, so one
 * layouter cannot serve two threads at once.
 */
#include "engine/text/text_layouter.h"

#include <algorithm>
#include <cmath>

#include "engine/text/glyph_atlas.h"

namespace zv::text {
namespace {

// Halvings of the shrink range: 12 settle the size to well under a unit for any sensible range.
constexpr int kShrinkSteps = 12;
// Floor for the shrink range, so that a zero or negative minSize cannot bring the scale down to
// nothing.
constexpr float kSmallestSize = 1.0f;

// Zero, negative, infinite and NaN all count as no limit, so a box of width 0 does not wrap the
// text at all.
bool Bounded(float v) {
    return std::isfinite(v) && v > 0.0f;
}

}  // namespace

// Both references are kept, so the fonts and the atlas must outlive the layouter.
TextLayouter::TextLayouter(const FontCollection& fonts, GlyphAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), shaper_(fonts) {}

TextLayouter::~TextLayouter() = default;

void TextLayouter::Layout(std::string_view text, const TextStyle& asked, float boxWidth, float boxHeight,
                          TextLayout& out) {
    out.Clear();
    // Works on a copy: a NaN or infinite number would otherwise spread into each pen position
    // after it.
    TextStyle style = asked;
    if (!std::isfinite(style.tracking)) style.tracking = 0.0f;
    if (!std::isfinite(style.lineSpacing) || style.lineSpacing < 0.0f) style.lineSpacing = 1.0f;
    if (!std::isfinite(style.minSize)) style.minSize = style.size;
    // Without a family there are no metrics to read, and the size is a divisor further down. The
    // caller gets an empty layout marked as not fitting.
    if (!fonts_.HasFamily(style.family) || !Bounded(style.size)) {
        out.fits = false;
        out.atlasGeneration = atlas_.Generation();
        return;
    }
    const float maxWidth = Bounded(boxWidth) ? boxWidth : kUnbounded;
    const float maxHeight = Bounded(boxHeight) ? boxHeight : kUnbounded;
    // Shaping does not depend on the scale, so the search below repeats only the wrapping.
    shaper_.Shape(text, style, shaped_);
    out.links = shaped_.rich.links;
    const FontMetrics& metrics = fonts_.Get(fonts_.Primary(style.family, 0).font).Metrics();
    const float lineHeightEm = metrics.ascender - metrics.descender + metrics.lineGap;
    const auto wrap = [&](float scale) {
        return WrapLines(shaped_, style, lineHeightEm, scale, maxWidth, maxHeight, lines_);
    };

    float scale = 1.0f;
    WrapResult fit = wrap(scale);
    if (!fit.fits && style.shrinkToFit) {
        // The smallest scale to try: size 40 with minSize 28 gives 0.7. A minSize above the size
        // is capped at 1, so shrinking never enlarges the text.
        const float lowest = std::min(1.0f, std::max(style.minSize, kSmallestSize) / style.size);
        float low = lowest, high = 1.0f;
        // Low is kept as a scale that fits and high as one that does not, so the search is worth
        // running only if the lowest scale fits. Otherwise low stays at the minimum and the text
        // is laid out there, overflowing.
        if (wrap(low).fits) {
            for (int step = 0; step < kShrinkSteps; ++step) {
                const float middle = 0.5f * (low + high);
                (wrap(middle).fits ? low : high) = middle;
            }
        }
        scale = low;
        // The last probe may have been a size that failed, so lines_ is wrapped again at the
        // chosen scale before Emit reads it.
        fit = wrap(scale);
    }
    Emit(style, scale, boxWidth, boxHeight, fit, out);
}

// Walks a line's glyphs with a pen and sets a stop wherever the cluster changes, so several glyphs
// of one cluster share a single stop. It goes on to line.end, trailing spaces included, so the
// cursor can stand after a space that has no ink extent.
void TextLayouter::AddCarets(const WrappedLine& line, std::uint32_t lineIndex, float left, float scale,
                             TextLayout& out) const {
    float pen = left;
    for (std::uint32_t g = line.begin; g < line.end; ++g) {
        const std::vector<ShapedGlyph>& glyphs = shaped_.glyphs;
        if (g == line.begin || glyphs[g].cluster != glyphs[g - 1].cluster)
            out.carets.push_back(CaretStop{glyphs[g].cluster, lineIndex, pen});
        pen += shaped_.Advance(g, scale);
    }
    // The closing stop at the line's right end; an empty line gets this one alone.
    out.carets.push_back(CaretStop{line.textEnd, lineIndex, pen});
}

void TextLayouter::Emit(const TextStyle& style, float scale, float boxWidth, float boxHeight, const WrapResult& fit,
                        TextLayout& out) {
    out.size = style.size * scale;
    out.fits = fit.fits;
    out.width = fit.width;
    out.height = fit.height;
    // With no box width the lines align against the widest extent the wrapper reported.
    const float blockWidth = Bounded(boxWidth) ? boxWidth : fit.width;
    float top = 0.0f;
    // Text taller than the box gets a negative top: a height of 140 in a box of 100 starts at -20
    // and sticks out equally above and below.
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
    // A link of -1 means no link; such runs are opened like others and dropped when flushed.
    struct LinkRun {
        float x0 = 0, x1 = 0;
        std::int32_t link = -1;
    };

    // Drawing a glyph may refill an atlas that ran out of room; the layout is then made once more on the new pages.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Taken before the first glyph is fetched. If it differs at the end, quads made earlier
        // may hold coordinates of pages since refilled, so the output is cleared and built again,
        // at most once more.
        const std::uint32_t generation = atlas_.Generation();
        out.quads.clear();
        out.decorations.clear();
        out.lines.clear();
        out.linkAreas.clear();
        out.carets.clear();
        float y = top;
        float minLeft = kUnbounded;
        for (const WrappedLine& line : lines_) {
            float left = 0.0f;
            if (style.align == HAlign::Centre) left = 0.5f * (blockWidth - line.width);
            if (style.align == HAlign::Right) left = blockWidth - line.width;
            minLeft = std::min(minLeft, left);
            // Centres the ascender-to-descender extent in the line height. At size 40, ascender
            // 0.8, descender -0.2 and height 48, 4 units are left above and the baseline lies 36
            // below y.
            const float baseline = y + 0.5f * (line.height - line.size * (metrics.ascender - metrics.descender)) +
                                   line.size * metrics.ascender;
            TextLine metricsOut{y,    line.height,    baseline,
                                left, line.width,     static_cast<std::uint32_t>(out.quads.size()),
                                0,    line.textBegin, line.textEnd};

            Strike strike;
            LinkRun link;
            const auto flushStrike = [&] {
                if (strike.open && strike.x1 > strike.x0)
                    out.decorations.push_back(
                        TextDecoration{strike.x0, strike.y, strike.x1 - strike.x0, strike.thickness, strike.color});
                strike.open = false;
            };
            // The area takes the full line height rather than the glyphs' own. It reads y by
            // reference, so it has to be flushed before y moves to the next line.
            const auto flushLink = [&] {
                if (link.link >= 0 && link.x1 > link.x0)
                    out.linkAreas.push_back(LinkArea{link.link, link.x0, y, link.x1 - link.x0, line.height});
                link.link = -1;
            };

            // Trailing spaces get no quads, strike or link area, in keeping with the line width
            // that alignment uses.
            std::uint32_t visibleEnd = line.end;
            while (visibleEnd > line.begin && shaped_.IsSpace(visibleEnd - 1)) --visibleEnd;
            float pen = left;
            for (std::uint32_t g = line.begin; g < visibleEnd; ++g) {
                const ShapedGlyph& shaped = shaped_.glyphs[g];
                const SpanAttributes& span = shaped_.rich.spans[shaped.span].attributes;
                const float size = span.size * scale;
                // Subtracted from the baseline below, since y grows down and a positive rise lifts
                // the glyph.
                const float rise = span.rise * scale;
                const AtlasGlyph atlasGlyph =
                    atlas_.Get(GlyphKey{shaped.face.font, shaped.face.synthetic, shaped.glyph});
                // A glyph without a picture adds no quad but still moves the pen.
                if (atlasGlyph.visible)
                    out.quads.push_back(GlyphQuad{pen + (shaped.offsetX + atlasGlyph.left) * size,
                                                  baseline - rise + (atlasGlyph.top - shaped.offsetY) * size,
                                                  atlasGlyph.width * size, atlasGlyph.height * size, atlasGlyph.u0,
                                                  atlasGlyph.v0, atlasGlyph.u1, atlasGlyph.v1, span.color,
                                                  atlasGlyph.page, span.flags, span.link});
                const float next = pen + shaped.advance * size;
                if (span.flags & kSpanStrike) {
                    // Metrics come from the style's family, not from the face that supplied the
                    // glyph, so a fallback glyph in the middle does not make the bar jump.
                    const FontMetrics& face = fonts_.Get(fonts_.Primary(style.family, span.flags).font).Metrics();
                    const float thickness = face.strikeThickness * size;
                    const float barY = baseline - rise - face.strikePosition * size - 0.5f * thickness;
                    // One bar can hold only one colour, height and thickness; a change in any of
                    // them starts a new one at the pen.
                    if (!strike.open || strike.color != span.color || strike.y != barY ||
                        strike.thickness != thickness) {
                        flushStrike();
                        strike = Strike{pen, pen, barY, thickness, span.color, true};
                    }
                    // Leaves out the spacing after the last glyph: with a pen at 100, an advance
                    // of 0.6, tracking 0.1 and size 40, the pen goes to 124 but the bar ends at
                    // 120.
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
            // Runs still open at the end of the line are closed here, so none reaches into the
            // next line.
            flushStrike();
            flushLink();
            if (style.carets) AddCarets(line, static_cast<std::uint32_t>(out.lines.size()), left, scale, out);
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
