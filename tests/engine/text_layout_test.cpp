/*
 * Checks text layout by running tagged strings through the layouter of one shared World and
 * inspecting the lines, quads, decorations, link areas and carets that come back. Lay makes the
 * call and Width reuses it as a ruler: box widths and expected widths are mostly measured from
 * other strings with the same fonts, not written down as numbers. Lines turns the ranges of a
 * layout back into readable text. Tests change their own copy of the style from Prose, while the
 * fonts, families and atlas are shared. Coordinates grow downward, and positions are relative to
 * the box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/text/utf8.h"
#include "engine/text_world.h"

namespace zv::text {
namespace {

using testing::World;

// Some literals below assume this size: <size=80> is expected to give exactly twice the normal
// line height, and 0.2 of tracking to add 8 units per gap.
constexpr float kSize = 40.0f;
// Slack for float rounding when advances are summed. Checks that compare separately shaped pieces
// use a looser 0.5 instead.
constexpr float kNear = 0.02f;

// Returned by value, so a test can alter its copy freely. The minimum of 8 leaves the shrink tests
// plenty of room below 40.
TextStyle Prose() { return TextStyle{.family = World().families.prose, .size = kSize, .minSize = 8.0f}; }

// Each call fills a new TextLayout, so nothing from an earlier text can leak into the result.
TextLayout Lay(std::string_view text, const TextStyle& style, float width = kUnbounded, float height = kUnbounded) {
  TextLayout layout;
  World().layouter.Layout(text, style, width, height, layout);
  return layout;
}

// Measured without a box, so nothing wraps and the result is the natural width of the widest line.
// Tags in the text are honoured, which lets a test compare tagged and untagged widths.
float Width(std::string_view text, const TextStyle& style = Prose()) { return Lay(text, style).width; }

// The lines' characters (tags taken out), trailing spaces dropped.
std::vector<std::string> Lines(const TextLayout& layout, std::string_view plain) {
  // Line ranges count code points of the text after tags are removed, not bytes: 信号 is six bytes
  // but two positions. The caller's plain string must therefore match the parsed text, with each
  // <br> written as a newline.
  std::u32string text;
  AppendUtf8(plain, text);
  std::vector<std::string> lines;
  for (const TextLine& line : layout.lines) {
    std::string s;
    // The second bound keeps a plain string that is shorter than the laid out text from being read
    // past its end.
    for (std::uint32_t i = line.textBegin; i < line.textEnd && i < text.size(); ++i) EncodeUtf8(text[i], s);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    lines.push_back(s);
  }
  return lines;
}

TEST(TextWrap, BreaksLatinAtSpacesAndCjkBetweenCharacters) {
  struct Case {
    std::string text;
    std::string fitsOneLine;  // the box is as wide as this
    std::vector<std::string> lines;
  };
  // Boxes are chosen to hit the boundaries. "alpha beta gamm" is one letter short of the whole
  // text, so gamma has to move down as a word. Four characters of box split the ten-character
  // Japanese sentence into 4, 4 and 2. With seven characters of room the full stop would be the
  // eighth and open line two, so す moves down with it and leaves six. In the mixed case the break
  // falls between 信 and 号, not at the space.
  const std::vector<Case> cases = {
      {"alpha beta gamma", "alpha beta", {"alpha beta", "gamma"}},
      {"alpha beta gamma", "alpha beta gamm", {"alpha beta", "gamma"}},
      {"alpha beta gamma", "gamma", {"alpha", "beta", "gamma"}},
      {"signal clear", "signal clear", {"signal clear"}},
      {"信号は今日も明瞭です", "信号は今", {"信号は今", "日も明瞭", "です"}},
      // A closing mark never starts a line: it takes the character before it along.
      {"今日も明瞭です。", "今日も明瞭です", {"今日も明瞭で", "す。"}},
      {"Play 信号 now", "Play 信", {"Play 信", "号 now"}},
      {"tune in to 音楽", "tune in to", {"tune in to", "音楽"}},
  };
  for (const Case& c : cases) {
    const float width = Width(c.fitsOneLine);
    // The box is exactly as wide as the measured text, so a line whose width equals the limit has
    // to be accepted.
    const TextLayout layout = Lay(c.text, Prose(), width);
    EXPECT_EQ(Lines(layout, c.text), c.lines) << c.text << " in " << width;
    EXPECT_TRUE(layout.fits) << c.text;
    // A line's range may keep the space it broke at, but its width must not count it: "alpha beta
    // " would otherwise be wider than a box measured from "alpha beta".
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width + kNear) << c.text;
  }
}

TEST(TextWrap, AWordWiderThanTheBoxIsCutAndReportedAsNotFitting) {
  const float width = Width("unbreak");
  const TextLayout layout = Lay("unbreakable", Prose(), width);
  ASSERT_GE(layout.lines.size(), 2u);
  // Every piece stays inside the box, yet the layout still reports a misfit because a word had to
  // be cut. This is what lets shrinking go on to a size where words stay whole.
  EXPECT_FALSE(layout.fits);
  EXPECT_EQ(Lines(layout, "unbreakable").front(), "unbreak");
  for (const TextLine& line : layout.lines) EXPECT_LE(line.width, width + kNear);
}

TEST(TextWrap, BreakTagsAndLineEndsMakeLinesEvenEmptyOnes) {
  const TextLayout layout = Lay("one<br>two\n\nfour<br>", Prose());
  // Four breaks give five lines: two breaks in a row leave an empty line between them, and a break
  // at the very end opens one more. The ranges exclude the break character itself, or "one" would
  // come back with a newline attached.
  EXPECT_EQ(Lines(layout, "one\ntwo\n\nfour\n"), (std::vector<std::string>{"one", "two", "", "four", ""}));
  ASSERT_EQ(layout.lines.size(), 5u);
  // An empty line has no glyphs to take a height from, but must be as tall as its neighbours, so
  // the block is five equal lines high.
  EXPECT_NEAR(layout.lines[2].height, layout.lines[0].height, kNear);
  EXPECT_NEAR(layout.height, 5 * layout.lines[0].height, kNear);
}

TEST(TextWrap, WithoutWrappingALongLineStaysWholeAndDoesNotFit) {
  TextStyle style = Prose();
  style.wrap = false;
  const float width = Width("alpha beta");
  const TextLayout layout = Lay("alpha beta gamma", style, width);
  EXPECT_EQ(layout.lines.size(), 1u);
  EXPECT_FALSE(layout.fits);
  // The reported width is that of the text and is not clamped to the box, so a caller can see how
  // far it overflows.
  EXPECT_NEAR(layout.width, Width("alpha beta gamma"), kNear);
}

TEST(TextAlign, PlacesLinesAndBlockInTheBox) {
  constexpr float kBoxWidth = 900.0f, kBoxHeight = 500.0f;
  struct Case {
    HAlign h;
    VAlign v;
  };
  for (const HAlign h : {HAlign::Left, HAlign::Centre, HAlign::Right}) {
    for (const VAlign v : {VAlign::Top, VAlign::Middle, VAlign::Bottom}) {
      TextStyle style = Prose();
      style.align = h;
      style.verticalAlign = v;
      const TextLayout layout = Lay("short<br>a longer second line", style, kBoxWidth, kBoxHeight);
      ASSERT_EQ(layout.lines.size(), 2u);
      for (const TextLine& line : layout.lines) {
        const float expected = h == HAlign::Left     ? 0.0f
                               : h == HAlign::Centre ? 0.5f * (kBoxWidth - line.width)
                                                     : kBoxWidth - line.width;
        EXPECT_NEAR(line.left, expected, kNear);
        // The quads of a line are contiguous in the layout's array, so the first index and the
        // count are enough to find them.
        for (std::uint32_t q = line.firstQuad; q < line.firstQuad + line.quadCount; ++q) {
          const GlyphQuad& quad = layout.quads[q];
          // Quads carry the distance field's margin, so they reach a little past the advance box.
          EXPECT_GE(quad.x + quad.width, line.left);
          EXPECT_LE(quad.x, line.left + line.width);
        }
      }
      // The block moves as a whole: at a height of 100 in the 500 box, its top is at 0, 200 or
      // 400.
      const float top = v == VAlign::Top ? 0.0f : v == VAlign::Middle ? 0.5f * (kBoxHeight - layout.height)
                                                                      : kBoxHeight - layout.height;
      EXPECT_NEAR(layout.y, top, kNear);
      // Line tops already include the block's offset, so adding layout.y to them again would shift
      // the text twice.
      EXPECT_NEAR(layout.lines.front().top, top, kNear);
      EXPECT_NEAR(layout.lines.back().top + layout.lines.back().height, top + layout.height, kNear);
    }
  }
}

// With no box edge to align to, the widest line takes that role: it starts at 0 and the shorter
// line ends flush with it on the right.
TEST(TextAlign, UnboundedWidthAlignsWithinTheWidestLine) {
  TextStyle style = Prose();
  style.align = HAlign::Right;
  const TextLayout layout = Lay("a<br>much wider", style);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.lines[0].left + layout.lines[0].width, layout.width, kNear);
  EXPECT_NEAR(layout.lines[1].left, 0.0f, kNear);
}

TEST(TextShrink, TakesTheLargestSizeThatFits) {
  struct Case {
    const char* text;
    bool wrap;
    float width, height;
  };
  // Each case has to overflow at the full size, since the test also demands a smaller result. The
  // first is limited by width alone. In the wrapped ones a smaller size also moves the line
  // breaks, so the size cannot be found by scaling the overflow once.
  const std::vector<Case> cases = {
      {"CHALLENGE", false, 150.0f, kUnbounded},
      {"A title far too long for its button", false, 500.0f, 80.0f},
      {"The signal is clear today. Shall we listen to it together?", true, 420.0f, 120.0f},
      {"信号は今日も明瞭です。一緒に聴きましょうか。", true, 300.0f, 120.0f},
  };
  for (const Case& c : cases) {
    TextStyle style = Prose();
    style.wrap = c.wrap;
    style.shrinkToFit = true;
    const TextLayout layout = Lay(c.text, style, c.width, c.height);
    EXPECT_TRUE(layout.fits) << c.text;
    EXPECT_LT(layout.size, kSize) << c.text;
    EXPECT_LE(layout.width, c.width + kNear) << c.text;
    EXPECT_LE(layout.height, c.height + kNear) << c.text;
    // A little larger no longer fits.
    style.shrinkToFit = false;
    // This bounds the precision of the size search: if 20 is returned, 20.4 must already fail.
    // Shrinking is off here so that the size is used as given and not reduced again.
    style.size = layout.size * 1.02f;
    EXPECT_FALSE(Lay(c.text, style, c.width, c.height).fits) << c.text;
  }
}

TEST(TextShrink, LeavesFittingTextAloneAndStopsAtTheSmallestSize) {
  TextStyle style = Prose();
  style.shrinkToFit = true;
  // Text that already fits must keep its size exactly, not come back slightly smaller from a
  // search.
  EXPECT_FLOAT_EQ(Lay("fits", style, 800.0f, 200.0f).size, kSize);

  style.minSize = 30.0f;
  style.wrap = false;
  const TextLayout tooLong = Lay("a sentence that cannot fit in a tiny box", style, 100.0f, kUnbounded);
  // The minimum wins over fitting: the size stops at 30, and the overflow is reported through
  // fits.
  EXPECT_FLOAT_EQ(tooLong.size, 30.0f);
  EXPECT_FALSE(tooLong.fits);
}

TEST(TextLines, SpacingAndTrackingScaleTheBlock) {
  TextStyle style = Prose();
  const float single = Lay("a<br>b", style).height;
  style.lineSpacing = 1.5f;
  // The factor applies to the whole block, not just to the distance between the two baselines, so
  // the height grows by exactly half.
  EXPECT_NEAR(Lay("a<br>b", style).height, 1.5f * single, kNear);
  style = Prose();
  // Tracking is a fraction of the font size: 0.2 of 40 is 8 units per gap, or 72 over the nine
  // gaps.
  style.tracking = 0.2f;
  // Nine gaps between ten letters; the last letter's spacing is not part of the width.
  EXPECT_NEAR(Width("DETECTEDXX", style), Width("DETECTEDXX") + 9 * 0.2f * kSize, 0.5f);
}

TEST(TextLines, BaselinesSitInsideTheirLines) {
  const TextLayout layout = Lay("Ag<br>信号", Prose());
  for (const TextLine& line : layout.lines) {
    // With y growing downward, these two bounds put the baseline in the lower half of the line,
    // for the Latin line and the fallback font alike.
    EXPECT_GT(line.baseline, line.top + 0.5f * line.height);
    EXPECT_LT(line.baseline, line.top + line.height);
  }
  const TextLayout big = Lay("a<size=80>B</size>c", Prose());
  // The largest run sets the height of its line: 80 against 40 gives a factor of two, although the
  // letters around it are small.
  EXPECT_NEAR(big.lines[0].height, 2.0f * layout.lines[0].height, kNear);
}

TEST(TextFonts, CjkFallsBackToNotoAndStylesUseRealFaces) {
  const FontCollection& fonts = World().fonts;
  const StandardFamilies& f = World().families;
  const FaceChoice latin = fonts.Choose(f.prose, 0, U'A');
  const FaceChoice cjk = fonts.Choose(f.prose, 0, U'信');
  EXPECT_NE(latin.font, cjk.font);
  // The whole choice is compared, not just the font, so prose and heading text must reach the same
  // CJK face as asking for that family directly.
  EXPECT_EQ(cjk, fonts.Choose(f.cjk, 0, U'信'));
  EXPECT_EQ(fonts.Choose(f.heading, 0, U'信'), cjk);
  EXPECT_NE(fonts.Choose(f.heading, 0, U'A').font, latin.font);

  const FaceChoice bold = fonts.Choose(f.prose, kSpanBold, U'A');
  EXPECT_NE(bold.font, latin.font);
  // Zero means a real face was found and no outline is altered to imitate the style.
  EXPECT_EQ(bold.synthetic, 0);
  EXPECT_EQ(fonts.Choose(f.prose, kSpanItalic, U'A').synthetic, 0);
  // Jura has no italic, Noto Sans CJK no italic either: slanted outlines stand in.
  EXPECT_EQ(fonts.Choose(f.heading, kSpanItalic, U'A').synthetic, kSyntheticItalic);
  const FaceChoice cjkBoldItalic = fonts.Choose(f.prose, kSpanBold | kSpanItalic, U'信');
  // Flags are resolved separately: the weight comes from a real bold face, so only the slant is
  // left to be synthesised.
  EXPECT_EQ(cjkBoldItalic.synthetic, kSyntheticItalic);
  EXPECT_NE(cjkBoldItalic.font, cjk.font);
}

TEST(TextFonts, ColourLinkAndStrikeKeepKerning) {
  const float plain = Width("AV");
  // Guards the checks below: if the pair were not kerned, splitting it into spans could not change
  // its width and they would prove nothing. The spans differ only in paint, so shaping has to run
  // across their borders.
  EXPECT_LT(plain, Width("A") + Width("V") - 1.0f);  // Inter kerns the pair
  for (const char* tagged : {"<color=#FF9731>A</color>V", "<link=a>A</link>V", "A<s>V</s>"})
    EXPECT_NEAR(Width(tagged), plain, kNear) << tagged;
  const TextLayout coloured = Lay("<color=#FF9731>T</color>o", Prose());
  ASSERT_EQ(coloured.quads.size(), 2u);
  EXPECT_EQ(coloured.quads[0].color, (Rgba8{255, 151, 49, 255}));
  EXPECT_EQ(coloured.quads[1].color, Prose().color);
}

TEST(TextFonts, AStyleCanBeBoldOrItalicThroughout) {
  TextStyle bold = Prose();
  bold.bold = true;
  EXPECT_GT(Width("Glass Meridian", bold), Width("Glass Meridian") + 5.0f);
  // The style's flag and the tag must lead to the same face. The check above it makes sure that
  // bold changes the widths at all.
  EXPECT_NEAR(Width("Glass Meridian", bold), Width("<b>Glass Meridian</b>"), kNear);
  TextStyle italic = Prose();
  italic.italic = true;
  const TextLayout slanted = Lay("x", italic);
  ASSERT_EQ(slanted.quads.size(), 1u);
  EXPECT_TRUE(slanted.quads[0].flags & kSpanItalic);
}

TEST(TextFonts, TabularFiguresKeepAScoreFromJittering) {
  for (const FamilyId family : {World().families.prose, World().families.heading}) {
    TextStyle style = Prose();
    style.family = family;
    style.tabularFigures = true;
    // Both strings have seven digits, so with figures of equal width they must measure the same
    // whatever the digits are.
    EXPECT_NEAR(Width("0486210", style), Width("1111111", style), kNear) << family;
  }
  // Without the option the ones are narrower, which shows that the equality above comes from the
  // option and not from the font.
  EXPECT_GT(Width("0486210"), Width("1111111") + 1.0f);
}

TEST(TextFonts, MixedLineDrawsEveryCharacterOnce) {
  const std::string text = "Kit 信号 RATING 12.34 ゲーム";
  const TextLayout layout = Lay(text, Prose());
  std::u32string cps;
  AppendUtf8(text, cps);
  const auto spaces = std::count(cps.begin(), cps.end(), U' ');
  // Spaces advance the pen but draw nothing: 23 characters with 4 spaces leave 19 quads. This
  // needs a string whose characters each map to one glyph, so take care when changing it.
  EXPECT_EQ(layout.quads.size(), cps.size() - static_cast<size_t>(spaces));
  ASSERT_EQ(layout.lines.size(), 1u);
  for (const GlyphQuad& q : layout.quads) {
    EXPECT_GT(q.width, 0.0f);
    EXPECT_GT(q.u1, q.u0);
    EXPECT_GT(q.v1, q.v0);
  }
}

TEST(TextDecorations, StrikeCoversItsWordsOnEachLine) {
  const TextLayout one = Lay("<s>gone</s> here", Prose());
  ASSERT_EQ(one.decorations.size(), 1u);
  const TextDecoration& bar = one.decorations[0];
  EXPECT_NEAR(bar.x, 0.0f, kNear);
  EXPECT_NEAR(bar.width, Width("gone"), 0.5f);
  // The bar has to lie between the top of the line and the baseline, so that it crosses the
  // letters and does not underline them.
  EXPECT_GT(bar.y, one.lines[0].top);
  EXPECT_LT(bar.y + bar.thickness, one.lines[0].baseline);

  const TextLayout two = Lay("<s>struck over two lines</s>", Prose(), Width("struck over"));
  EXPECT_EQ(two.lines.size(), 2u);
  // A strike that wraps becomes one bar per line, so neither bar runs on into the empty end of its
  // line.
  EXPECT_EQ(two.decorations.size(), 2u);
}

TEST(TextDecorations, SuperscriptSitsHigherAndSmaller) {
  const TextLayout layout = Lay("2<sup>2</sup>", Prose());
  ASSERT_EQ(layout.quads.size(), 2u);
  const GlyphQuad& base = layout.quads[0];
  const GlyphQuad& sup = layout.quads[1];
  EXPECT_LT(sup.height, base.height);
  // A smaller bottom coordinate means higher up, so the raised digit must end above the foot of
  // the full-size one.
  EXPECT_LT(sup.y + sup.height, base.y + base.height);
  EXPECT_TRUE(sup.flags & kSpanSuperscript);
}

TEST(TextLinks, AreasCoverTheLinkOnEachLineForHitTests) {
  const std::string text = "Visit the <link=store>store page</link> today";
  // The box ends after "store", which forces the break inside the link and gives it one area on
  // each of two lines.
  const float width = Width("Visit the store");
  const TextLayout layout = Lay(text, Prose(), width);
  ASSERT_EQ(layout.links, std::vector<std::string>{"store"});
  ASSERT_EQ(layout.linkAreas.size(), 2u);
  for (const LinkArea& area : layout.linkAreas) {
    const std::string* hit = layout.LinkAt(area.x + 0.5f * area.width, area.y + 0.5f * area.height);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(*hit, "store");
  }
  // The area starts after the space that precedes the link.
  EXPECT_GT(layout.linkAreas[0].x, Width("Visit the") + 1.0f);
  // Subtracting the width of "s" gives the position where that letter starts; the slack absorbs
  // kerning with its neighbours.
  EXPECT_LT(layout.linkAreas[0].x, Width("Visit the s") - Width("s") + 0.5f);
  EXPECT_NEAR(layout.linkAreas[1].x, 0.0f, kNear);
  EXPECT_NEAR(layout.linkAreas[1].width, Width("page"), 0.5f);
  EXPECT_EQ(layout.LinkAt(1.0f, layout.lines[0].baseline), nullptr);  // on "Visit"
  EXPECT_EQ(layout.LinkAt(-5.0f, -5.0f), nullptr);
  // A quad's link index and its link flag must agree, with a negative index meaning no link.
  for (const GlyphQuad& q : layout.quads) EXPECT_EQ(q.link >= 0, (q.flags & kSpanLink) != 0);
}

TEST(TextCarets, StandBeforeEachCharacterAndAtLineEnds) {
  TextStyle style = Prose();
  style.carets = true;
  // With tags off, "<x>" is ordinary text and the string has eight characters.
  style.richText = false;
  const std::string text = "ab cd<x>";
  const TextLayout layout = Lay(text, style, Width("cd<x>", style) + 1.0f);
  ASSERT_EQ(layout.lines.size(), 2u);  // "ab " and "cd<x>"
  std::vector<std::uint32_t> indices;
  for (const CaretStop& stop : layout.carets) indices.push_back(stop.textIndex);
  // Index 3 appears twice: once as the end of "ab " and once as the start of "cd<x>". Eight
  // characters on two lines thus give ten stops.
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8}));
  // Positions rise only within a line; x starts over where the line changes, so pairs across a
  // break are skipped.
  for (size_t i = 1; i < layout.carets.size(); ++i)
    if (layout.carets[i].line == layout.carets[i - 1].line) {
      EXPECT_GT(layout.carets[i].x, layout.carets[i - 1].x);
    }

  // Index 3 starts the second line rather than ending the first.
  ASSERT_NE(layout.CaretAt(3), nullptr);
  EXPECT_EQ(layout.CaretAt(3)->line, 1u);
  EXPECT_NEAR(layout.CaretAt(3)->x, 0.0f, kNear);
  EXPECT_EQ(layout.CaretAt(9), nullptr);

  const CaretStop& b = *layout.CaretAt(1);
  const CaretStop& space = *layout.CaretAt(2);
  // A point 30 percent of the way from one stop to the next belongs to the nearer one, so the
  // answer is 1 and not 2.
  const CaretStop* near = layout.CaretNear(b.x + 0.3f * (space.x - b.x), layout.lines[0].baseline);
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(near->textIndex, 1u);
  EXPECT_EQ(layout.CaretNear(1e6f, 1e6f)->textIndex, 8u);  // past the end: the end of the last line
  EXPECT_TRUE(Lay(text, Prose()).carets.empty());

  const TextLayout empty = Lay("", style);
  // Empty text still needs one stop, or an empty input field would have nowhere to show its
  // cursor.
  ASSERT_EQ(empty.carets.size(), 1u);
  EXPECT_EQ(empty.carets[0].textIndex, 0u);
}

TEST(TextRobustness, RandomBytesAndTagsNeverBreakTheLayout) {
  // A fixed seed makes a failing round repeatable. The standard fixes the output of this engine
  // but not that of the distributions, which is why plain remainders are used below.
  std::mt19937 random(7);
  // Picked byte by byte, so the three bytes of 信 usually come out apart as broken UTF-8. The rest
  // favours characters that tags are made of.
  const std::string alphabet = "<>/=\"#%+-bisupzeclornkBR 信\xFF\xC3\x80\n\tx0123456789";
  TextStyle style = Prose();
  style.shrinkToFit = true;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 120);
    for (int i = 0; i < length; ++i) {
      if (random() % 5 == 0) {
        text.push_back(static_cast<char>(random() % 256));
      } else {
        text.push_back(alphabet[random() % alphabet.size()]);
      }
    }
    style.wrap = round % 2 == 0;
    // Box widths run from 200 to 499 while wrapping alternates by round, so both paths meet many
    // widths.
    const TextLayout layout = Lay(text, style, 200.0f + static_cast<float>(round), 300.0f);
    // Holds for a random length of zero too, since empty text also yields one line.
    EXPECT_FALSE(layout.lines.empty());
    for (const GlyphQuad& q : layout.quads) {
      ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.width) && std::isfinite(q.height));
      ASSERT_LT(q.page, World().atlas.Pages().size());
    }
  }
}

TEST(TextRobustness, EdgeInputsGiveSaneResults) {
  const TextLayout empty = Lay("", Prose());
  EXPECT_TRUE(empty.quads.empty());
  EXPECT_EQ(empty.lines.size(), 1u);

  TextStyle unknown = Prose();
  // An unknown family id must give an empty layout that does not fit, not an out-of-range lookup.
  unknown.family = 999;
  const TextLayout none = Lay("text", unknown);
  EXPECT_TRUE(none.quads.empty());
  EXPECT_FALSE(none.fits);

  TextStyle weird = Prose();
  weird.size = std::nanf("");
  EXPECT_TRUE(Lay("text", weird).quads.empty());
  weird = Prose();
  // Several bad values at once, combined with shrinking in a tiny box, so that a NaN in a
  // comparison could neither hang the size search nor reach the positions.
  weird.tracking = std::nanf("");
  weird.lineSpacing = -std::numeric_limits<float>::infinity();
  weird.minSize = std::nanf("");
  weird.shrinkToFit = true;
  const TextLayout sane = Lay("two lines<br>of text", weird, 50.0f, 10.0f);
  EXPECT_GE(sane.lines.size(), 4u);  // the words are wider than the box, so some are cut too
  for (const GlyphQuad& q : sane.quads) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
  EXPECT_TRUE(std::isfinite(sane.height) && std::isfinite(sane.width));

  // A zero or NaN box is no limit rather than a wall.
  EXPECT_EQ(Lay("two words", Prose(), 0.0f, std::nanf("")).lines.size(), 1u);
  EXPECT_FALSE(Lay("<size=2000>huge</size>", Prose()).quads.empty());
}

}  // namespace
}  // namespace zv::text
