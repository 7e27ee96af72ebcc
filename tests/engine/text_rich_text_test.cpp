/*
 * Checks how tagged text becomes plain code points plus a list of spans that carry the attributes.
 * Parse supplies a fixed base of size and colour, and Describe folds the spans into a short string
 * so that a table of cases can compare them at a glance. Size, colour, rise and link index do not
 * appear in that string, so separate tests read them from the spans. A rule runs through the
 * cases: a tag that is malformed, unknown or out of place stays in the text as it was written.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

namespace zv::text {
namespace {

// Expected sizes below are worked out from this value: 50% gives 20 and +8 gives 48.
constexpr float kBase = 40.0f;
constexpr Rgba8 kWhite{255, 255, 255, 255};

// Spans written as "text[flags]" with B I S ^ L for bold, italic, strike, superscript and link.
std::string Describe(const RichText& rich) {
  std::string out;
  for (const RichSpan& span : rich.spans) {
    std::string text;
    // Span bounds count code points of the parsed text, so they can index it directly and each
    // character is encoded on its own.
    for (std::uint32_t i = span.begin; i < span.end; ++i) EncodeUtf8(rich.text[i], text);
    std::string flags;
    const std::uint16_t f = span.attributes.flags;
    if (f & kSpanBold) flags += 'B';
    if (f & kSpanItalic) flags += 'I';
    if (f & kSpanStrike) flags += 'S';
    if (f & kSpanSuperscript) flags += '^';
    if (f & kSpanLink) flags += 'L';
    // Brackets are written even when no flag is set, so a split caused by something else stays
    // visible: a colour change shows as "Kit[]#1234[]".
    out += fmt::format("{}[{}]", text, flags);
  }
  return out;
}

RichText Parse(std::string_view source, bool tags = true) {
  RichText rich;
  ParseRichText(source, SpanAttributes{.size = kBase, .color = kWhite}, tags, rich);
  return rich;
}

// The name becomes part of the test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct TagCase {
  const char* name;
  std::string_view source;
  std::string_view spans;
};

class RichTextTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, ReadsSpans) { EXPECT_EQ(Describe(Parse(GetParam().source)), GetParam().spans); }

// A closing tag removes the latest opening of its own kind, not simply the innermost tag: in
// <b>a<i>b</b>c the c stays italic. With nothing to close, it is text. In the controls case a tab
// becomes a space, a carriage return with or without a line feed becomes one newline, and the byte
// 1 vanishes; its literal is split because the hex escape would otherwise swallow the e. EF BF BD
// is U+FFFD, the replacement for a broken byte.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextTags,
    ::testing::Values(
        TagCase{"plain", "plain text", "plain text[]"},
        TagCase{"bold", "<b>bold</b> text", "bold[B] text[]"},
        TagCase{"nested", "<b>a<i>b<s>c</s></i>d</b>e", "a[B]b[BI]c[BIS]d[B]e[]"},
        TagCase{"misnested_close_removes_its_own", "<b>a<i>b</b>c</i>d", "a[B]b[BI]c[I]d[]"},
        TagCase{"unclosed_runs_to_the_end", "<i>a<b>b", "a[I]b[BI]"},
        TagCase{"close_without_open_is_text", "a</b>b", "a</b>b[]"},
        TagCase{"unknown_tag_is_text", "<blink>x</blink>", "<blink>x</blink>[]"},
        TagCase{"unterminated_tag_is_text", "a<b", "a<b[]"},
        TagCase{"tag_broken_by_another", "<b<i>x</i>", "<b[]x[I]"},
        TagCase{"value_on_bare_tag_is_text", "<b=1>x", "<b=1>x[]"},
        TagCase{"missing_value_is_text", "<size>x</size>", "<size>x</size>[]"},
        TagCase{"empty_value_is_text", "<size=>x", "<size=>x[]"},
        TagCase{"bad_size_is_text", "<size=big>x", "<size=big>x[]"},
        TagCase{"bad_color_is_text", "<color=#12>x", "<color=#12>x[]"},
        TagCase{"unterminated_quote_is_text", "<link=\"x>y", "<link=\"x>y[]"},
        TagCase{"closing_with_value_is_text", "<b>x</b=1>", "x</b=1>[B]"},
        TagCase{"upper_case_tags", "<B>x</B>y", "x[B]y[]"},
        TagCase{"superscript", "E=mc<sup>2</sup>", "E=mc[]2[^]"},
        TagCase{"level_with_plus", " 12<sup><b><size=54>+</size></b></sup>", " 12[]+[B^]"},
        TagCase{"grey_id", "Kit<color=#666>#1234</color>", "Kit[]#1234[]"},
        TagCase{"link", "see <link=store>the store</link>.", "see []the store[L].[]"},
        TagCase{"breaks", "a<br>b<br/>c<br />d", "a\nb\nc\nd[]"},
        TagCase{"closing_break_is_text", "a</br>b", "a</br>b[]"},
        TagCase{"controls", "a\tb\r\nc\rd\x01" "e", "a b\nc\nde[]"},
        TagCase{"broken_utf8_inside_tags", "<b>\xFF</b>\xC3", "\xEF\xBF\xBD[B]\xEF\xBF\xBD[]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, TagsOffShowsEverythingAsText) {
  EXPECT_EQ(Describe(Parse("<b>x</b>", false)), "<b>x</b>[]");
}

TEST(RichText, OutsideAttributesApplyToEverySpan) {
  RichText rich;
  ParseRichText("a<i>b</i></b>c", SpanAttributes{.flags = kSpanBold, .size = kBase, .link = 3}, true, rich);
  // A closing tag cannot take away what the style itself gives, and a link only comes from a tag.
  EXPECT_EQ(Describe(rich), "a[B]b[BI]</b>c[B]");
}

TEST(RichText, SizesAreAbsoluteRelativeOrOffsetAndNest) {
  struct Case {
    std::string_view source;
    float size;
  };
  // Percentages and offsets build on the enclosing size: 50% inside 50% of 40 is 10. Results are
  // clamped, so 99999 becomes 2000 and 40 - 500 becomes 1. An absolute size also overrides the
  // reduction made by <sup>.
  for (const Case& c : {Case{"<size=60>x", 60.0f}, Case{"<size=50%>x", 20.0f}, Case{"<size=+8>x", 48.0f},
                        Case{"<size=-10>x", 30.0f}, Case{"<size=50%><size=50%>x", 10.0f},
                        Case{"<size=60><size=50%>x</size></size>", 30.0f}, Case{"<size=99999>x", 2000.0f},
                        Case{"<size=-500>x", 1.0f}, Case{"<size=37.5>x", 37.5f},
                        Case{"<sup><size=54>x", 54.0f}}) {
    const RichText rich = Parse(c.source);
    // Opening a tag with no text before it must not leave an empty span behind, so index 0 is the
    // x.
    ASSERT_EQ(rich.spans.size(), 1u) << c.source;
    EXPECT_FLOAT_EQ(rich.spans[0].attributes.size, c.size) << c.source;
  }
  EXPECT_EQ(Describe(Parse("<size=nan>x")), "<size=nan>x[]");
  // Zero is refused and shown as text, unlike a large negative offset, which is accepted and
  // clamped.
  EXPECT_EQ(Describe(Parse("<size=0>x")), "<size=0>x[]");
  const RichText closed = Parse("<size=60>a</size>b");
  EXPECT_FLOAT_EQ(closed.spans[1].attributes.size, kBase);
}

TEST(RichText, ColorsByHexAndName) {
  struct Case {
    std::string_view source;
    Rgba8 color;
  };
  // Short forms double each digit: #0f08 reads as 00 FF 00 88, which is 0, 255, 0, 136. Without
  // alpha digits the colour is opaque, and quotes around a value are dropped.
  for (const Case& c : {Case{"<color=#F00>x", {255, 0, 0, 255}}, Case{"<color=#0f08>x", {0, 255, 0, 136}},
                        Case{"<color=#FF9731>x", {255, 151, 49, 255}}, Case{"<color=#11223344>x", {17, 34, 51, 68}},
                        Case{"<color=orange>x", {255, 151, 49, 255}}, Case{"<color=\"#123\">x", {17, 34, 51, 255}}}) {
    const RichText rich = Parse(c.source);
    ASSERT_EQ(rich.spans.size(), 1u) << c.source;
    EXPECT_EQ(rich.spans[0].attributes.color, c.color) << c.source;
  }
  const RichText restored = Parse("<color=red>a<color=blue>b</color>c</color>d");
  ASSERT_EQ(restored.spans.size(), 4u);
  // Closing the inner colour brings back the red of the outer tag, not the base colour.
  EXPECT_EQ(restored.spans[2].attributes.color, restored.spans[0].attributes.color);
  EXPECT_EQ(restored.spans[3].attributes.color, kWhite);
}

TEST(RichText, SuperscriptIsSmallerAndRaisedAndNests) {
  const RichText rich = Parse("x<sup>2<sup>n</sup></sup>");
  ASSERT_EQ(rich.spans.size(), 3u);
  EXPECT_LT(rich.spans[1].attributes.size, kBase);
  EXPECT_GT(rich.spans[1].attributes.rise, 0.0f);
  EXPECT_LT(rich.spans[2].attributes.size, rich.spans[1].attributes.size);
  // Nesting compounds: the inner level shrinks the size already reduced and adds to the rise
  // already there.
  EXPECT_GT(rich.spans[2].attributes.rise, rich.spans[1].attributes.rise);
}

TEST(RichText, LinksKeepTheirTargetsInnermostWins) {
  const RichText rich = Parse("<link=\"outer one\">a<link=inner>b</link>c</link>");
  // Targets are stored in the order their tags open, and spans refer to them by index. After the
  // inner link closes, c goes back to index 0. Quotes allow a space in the target.
  ASSERT_EQ(rich.links, (std::vector<std::string>{"outer one", "inner"}));
  ASSERT_EQ(rich.spans.size(), 3u);
  EXPECT_EQ(rich.spans[0].attributes.link, 0);
  EXPECT_EQ(rich.spans[1].attributes.link, 1);
  EXPECT_EQ(rich.spans[2].attributes.link, 0);
}

TEST(RichText, DepthIsCappedAndTheRestShowsAsText) {
  std::string source;
  for (int i = 0; i < kMaxTagDepth + 3; ++i) source += "<b>";
  source += "x";
  const RichText rich = Parse(source);
  std::string text;
  for (const char32_t c : rich.text) EncodeUtf8(c, text);
  // Tags up to the limit take effect and the three beyond it are kept as text, while x remains
  // bold from those that were opened.
  EXPECT_EQ(text, "<b><b><b>x");
  EXPECT_TRUE(rich.spans.back().attributes.flags & kSpanBold);
}

TEST(RichText, HostileInputStaysLinear) {
  // Every '<' starts a tag that never ends; the bound on tag length keeps this to one pass over the text.
  const std::string angles(200000, '<');
  EXPECT_EQ(Parse(angles).text.size(), angles.size());
  std::string quotes;
  // This makes 140,000 characters without a single '>', so no tag can complete and each character
  // has to come out as text.
  for (int i = 0; i < 20000; ++i) quotes += "<link=\"";
  EXPECT_EQ(Parse(quotes).text.size(), quotes.size());
}

TEST(RichText, SpansCoverTheTextWithoutGaps) {
  // The empty <i></i> must produce no span, and the newline made from <br> must belong to one.
  const RichText rich = Parse("a<b>b</b><i></i>c<s>d<br>e</s>");
  std::uint32_t at = 0;
  for (const RichSpan& span : rich.spans) {
    EXPECT_EQ(span.begin, at);
    EXPECT_LT(span.begin, span.end);
    at = span.end;
  }
  // Together with the checks in the loop, this proves that the spans are in order, do not overlap
  // and reach the end of the text.
  EXPECT_EQ(at, rich.text.size());
}

}  // namespace
}  // namespace zv::text
