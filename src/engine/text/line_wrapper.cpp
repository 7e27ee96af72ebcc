/*
 * Breaks shaped text into lines greedily, paragraph by paragraph, and reports the total size and
 * whether it fits the box. Glyphs are added to a line until one that is not a space would pass the
 * width; the line then ends at the last allowed break, or inside the word if there is none.
 * pushLine measures each finished line and adds it to the totals.
 */
#include "engine/text/line_wrapper.h"

#include <algorithm>

namespace zv::text {

WrapResult WrapLines(const ShapedText& text, const TextStyle& style, float lineHeightEm, float scale, float maxWidth,
                     float maxHeight, std::vector<WrappedLine>& lines) {
    lines.clear();
    WrapResult fit;
    const float spacing = style.lineSpacing;
    const auto advance = [&](std::uint32_t g) { return text.Advance(g, scale); };
    const auto pushLine = [&](const Paragraph& paragraph, std::uint32_t begin, std::uint32_t end) {
        const float emptySize = paragraph.emptySize;
        WrappedLine line{begin, end};
        // An empty paragraph has no glyph to take a text position from, so it uses its own text
        // range.
        line.textBegin = begin < paragraph.end ? text.glyphs[begin].cluster : paragraph.textBegin;
        line.textEnd = end < paragraph.end ? text.glyphs[end].cluster : paragraph.textEnd;
        // Trailing spaces stay in the line's range but do not count in its width, so they cannot
        // make it overflow.
        std::uint32_t visibleEnd = end;
        while (visibleEnd > begin && text.IsSpace(visibleEnd - 1)) --visibleEnd;
        for (std::uint32_t g = begin; g < visibleEnd; ++g) line.width += advance(g);
        // Tracking is space between glyphs, so the share after the last visible one is taken off:
        // 0.1 at size 20 is 2 units.
        if (visibleEnd > begin) line.width -= style.tracking * text.GlyphSize(visibleEnd - 1, scale);
        line.size = emptySize * scale;
        // The largest glyph sets the height, spaces included: sizes 20 and 30 with a line height
        // of 1.2 em and a spacing of 1 give 36. An empty line uses the paragraph's own size.
        if (end > begin) {
            line.size = 0.0f;
            for (std::uint32_t g = begin; g < end; ++g) line.size = std::max(line.size, text.GlyphSize(g, scale));
        }
        line.height = line.size * lineHeightEm * spacing;
        fit.width = std::max(fit.width, line.width);
        fit.height += line.height;
        if (line.width > maxWidth + kFitTolerance) fit.fits = false;
        lines.push_back(line);
    };

    for (const Paragraph& paragraph : text.paragraphs) {
        std::uint32_t start = paragraph.begin;
        std::uint32_t lastBreak = start;
        float x = 0.0f;
        for (std::uint32_t g = paragraph.begin; g < paragraph.end; ++g) {
            if (g > start && text.CanBreakBefore(g)) lastBreak = g;
            const float width = advance(g);
            // Repeats because what moves to the next line may itself be too wide with this glyph.
            // Requiring g > start leaves at least one glyph on each line, so the loop ends even in
            // a box narrower than a glyph.
            while (style.wrap && g > start && !text.IsSpace(g) && x + width > maxWidth + kFitTolerance) {
                std::uint32_t end = lastBreak;
                if (end <= start) {
                    // No break opportunity: the word is cut, which never counts as fitting.
                    fit.fits = false;
                    // Steps back so that glyphs of one cluster, such as a letter and its mark,
                    // stay together, unless the cluster alone fills the line.
                    end = g;
                    while (end > start + 1 && text.glyphs[end].cluster == text.glyphs[end - 1].cluster) --end;
                }
                pushLine(paragraph, start, end);
                start = end;
                // No break is lost here, as lastBreak was the latest one up to g.
                lastBreak = start;
                x = 0.0f;
                // Measures again what was carried over. With glyphs 10 wide, a limit of 50 and a
                // break before glyph 4, glyph 5 overflows: the line takes 0 to 3, and x restarts
                // at 10 for glyph 4.
                for (std::uint32_t k = start; k < g; ++k) x += advance(k);
            }
            x += width;
        }
        // Also runs for an empty paragraph, which therefore still takes up a line.
        pushLine(paragraph, start, paragraph.end);
    }
    if (fit.height > maxHeight + kFitTolerance) fit.fits = false;
    return fit;
}

}  // namespace zv::text
