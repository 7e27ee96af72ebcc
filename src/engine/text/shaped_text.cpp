/*
 * Turns a tagged string into positioned glyphs. Shape parses the tags, has libunibreak mark the
 * break positions, then cuts the text into runs that share a face, size and rise, and ShapeRun
 * passes each run to HarfBuzz and appends the result in em. Runs must be shaped in text order,
 * because paragraphs take their glyph ranges from the number of glyphs appended so far. Each
 * glyph's cluster indexes the whole parsed text, which is how the break and space queries get back
 * from glyph to character.
 */
#include "engine/text/shaped_text.h"

#include <hb.h>
#include <linebreak.h>

#include <mutex>

#include "engine/text/text_characters.h"

namespace zv::text {

TextShaper::TextShaper(const FontCollection& fonts) : fonts_(fonts) {
    static std::once_flag breakTables;
    // init_linebreak prepares libunibreak's shared tables, so it runs once however many shapers
    // are made, and before any text is analysed.
    std::call_once(breakTables, [] { init_linebreak(); });
    buffer_ = hb_buffer_create();
}

TextShaper::~TextShaper() {
    hb_buffer_destroy(buffer_);
}

bool ShapedText::CanBreakBefore(std::uint32_t glyph) const {
    if (glyph == 0) return false;
    const std::uint32_t cluster = glyphs[glyph].cluster;
    // The verdict is stored after a code point, hence cluster - 1: in "ab cd" the break before 'c'
    // is breaks[2], that of the space. Glyphs of one cluster are never parted. A mandatory break
    // yields false here, as paragraphs are already split at '\n'.
    return cluster != glyphs[glyph - 1].cluster && cluster > 0 && breaks[cluster - 1] == LINEBREAK_ALLOWBREAK;
}

bool ShapedText::IsSpace(std::uint32_t glyph) const {
    return IsSpaceCode(rich.text[glyphs[glyph].cluster]);
}

namespace {

bool ShapeAlike(const SpanAttributes& a, const SpanAttributes& b) {
    // Bold and italic are left out because they act through the face, which Shape compares
    // separately.
    return a.size == b.size && a.rise == b.rise;
}

}  // namespace

void TextShaper::Shape(std::string_view source, const TextStyle& style, ShapedText& out) {
    SpanAttributes outside{.size = style.size, .color = style.color};
    if (style.bold) outside.flags |= kSpanBold;
    if (style.italic) outside.flags |= kSpanItalic;
    ParseRichText(source, outside, style.richText, out.rich);
    const RichText& rich = out.rich;
    std::vector<ShapedGlyph>& glyphs = out.glyphs;
    std::vector<Paragraph>& paragraphs = out.paragraphs;
    std::vector<char>& breaks = out.breaks;
    glyphs.clear();
    paragraphs.clear();
    const std::u32string& text = rich.text;
    breaks.resize(text.size());
    if (!text.empty())
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, breaks.data());

    std::uint32_t paragraphBegin = 0, paragraphText = 0;
    // Only moves forward, along with i. Spans cover the text without gaps, so the search for the
    // span holding i needs no bounds check.
    std::uint32_t span = 0;
    bool inRun = false;
    std::uint32_t runBegin = 0, runSpan = 0;
    FaceChoice runFace;
    const auto glyphCount = [&] { return static_cast<std::uint32_t>(glyphs.size()); };
    for (std::uint32_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        while (rich.spans[span].end <= i) ++span;
        if (c == '\n') {
            // The open run must be shaped first, or the paragraph's glyph count would miss it.
            // With one glyph per letter, "ab\n\ncd" gives glyph ranges 0-2, 2-2 and 2-4 and text
            // ranges 0-2, 3-3 and 4-6; the '\n' itself gets no glyph.
            if (inRun) ShapeRun(runBegin, i, runSpan, runFace, style, out);
            inRun = false;
            paragraphs.push_back(Paragraph{paragraphBegin, glyphCount(), paragraphText, i, style.size});
            paragraphBegin = glyphCount();
            paragraphText = i + 1;
            continue;
        }
        const std::uint16_t flags = rich.spans[span].attributes.flags;
        // Colour, strike and link leave shaping alone, so a run goes on through them and keeps its kerning.
        const bool sameShaping = inRun && ShapeAlike(rich.spans[span].attributes, rich.spans[runSpan].attributes);
        // A space or mark keeps the run's face if that face has it. sameShaping is tested first
        // because runFace means nothing until a run is open.
        const FaceChoice face = (sameShaping && FollowsPreviousFace(c) && fonts_.Get(runFace.font).Has(c))
                                    ? runFace
                                    : fonts_.Choose(style.family, flags, c);
        if (!inRun || face != runFace || !sameShaping) {
            if (inRun) ShapeRun(runBegin, i, runSpan, runFace, style, out);
            inRun = true, runBegin = i, runSpan = span, runFace = face;
        }
    }
    if (inRun) ShapeRun(runBegin, static_cast<std::uint32_t>(text.size()), runSpan, runFace, style, out);
    // Added without condition, so empty text still has one paragraph and text ending in '\n' gets
    // an empty last one.
    paragraphs.push_back(
        Paragraph{paragraphBegin, glyphCount(), paragraphText, static_cast<std::uint32_t>(text.size()), style.size});
}

void TextShaper::ShapeRun(std::uint32_t begin, std::uint32_t end, std::uint32_t span, FaceChoice face,
                          const TextStyle& style, ShapedText& out) {
    const std::u32string& text = out.rich.text;
    hb_buffer_clear_contents(buffer_);
    // The whole text is passed with the run as a range in it, so HarfBuzz sees the neighbouring
    // characters as context and numbers clusters from the start of the text, not of the run.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                        begin, static_cast<int>(end - begin));
    // Set before the guess, which fills in only what is still unset, here script and language.
    hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer_);
    // Spaced-out letters must not fuse into ligatures.
    hb_feature_t features[2];
    unsigned featureCount = 0;
    if (style.tracking != 0.0f) features[featureCount++] = {HB_TAG('l', 'i', 'g', 'a'), 0, 0, HB_FEATURE_GLOBAL_END};
    if (style.tabularFigures) features[featureCount++] = {HB_TAG('t', 'n', 'u', 'm'), 1, 0, HB_FEATURE_GLOBAL_END};
    const Font& font = fonts_.Get(face.font);
    hb_shape(font.Shaper(), buffer_, features, featureCount);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
    // Positions are read as font units: at 1000 units per em, an advance of 600 becomes 0.6 em.
    const float perUnit = 1.0f / font.UnitsPerEm();
    const float extra = ((face.synthetic & kSyntheticBold) ? kSyntheticBoldEm : 0.0f) + style.tracking;
    const std::vector<RichSpan>& spans = out.rich.spans;
    for (unsigned i = 0; i < count; ++i) {
        // Left to right, clusters never go back, so the span of each glyph is found by walking on.
        while (span + 1 < spans.size() && spans[span].end <= infos[i].cluster) ++span;
        ShapedGlyph glyph{infos[i].codepoint,
                          face,
                          infos[i].cluster,
                          span,
                          static_cast<float>(positions[i].x_advance) * perUnit,
                          static_cast<float>(positions[i].x_offset) * perUnit,
                          static_cast<float>(positions[i].y_offset) * perUnit};
        // Faces without tabular figures get them here: each digit centred in the widest digit's advance.
        const char32_t c = text[infos[i].cluster];
        if (style.tabularFigures && c >= U'0' && c <= U'9' && font.FigureAdvance() > 0.0f) {
            // A digit 0.5 em wide in a 0.6 em figure advance moves right by 0.05. This comes
            // before `extra` is added, so tracking and synthetic bold don't disturb the centring.
            glyph.offsetX += 0.5f * (font.FigureAdvance() - glyph.advance);
            glyph.advance = font.FigureAdvance();
        }
        glyph.advance += extra;
        out.glyphs.push_back(glyph);
    }
}

}  // namespace zv::text
