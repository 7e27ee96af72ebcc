#include <gtest/gtest.h>

#include "engine/text/glyph_atlas.h"
#include "engine/text/layout_cache.h"
#include "engine/text/text_layouter.h"
#include "engine/text/utf8.h"
#include "engine/text_world.h"

namespace zv::text {
namespace {

using testing::World;

GlyphKey KeyOf(char32_t cp, FamilyId family, std::uint16_t flags = 0) {
  const FaceChoice face = World().fonts.Choose(family, flags, cp);
  return GlyphKey{face.font, face.synthetic, World().fonts.Get(face.font).GlyphFor(cp)};
}

std::uint8_t PixelAt(const GlyphAtlas& atlas, const AtlasGlyph& glyph, float fu, float fv) {
  const AtlasPage& page = atlas.Pages()[glyph.page];
  const int x = static_cast<int>((glyph.u0 + (glyph.u1 - glyph.u0) * fu) * static_cast<float>(page.width));
  const int y = static_cast<int>((glyph.v0 + (glyph.v1 - glyph.v0) * fv) * static_cast<float>(page.height));
  return page.pixels[static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)];
}

TEST(GlyphAtlas, DrawsDistanceFieldsInsideHighOutsideLow) {
  GlyphAtlas atlas(World().fonts);
  // The bar of an "l": its middle is ink, the margin that carries the spread is not.
  const AtlasGlyph l = atlas.Get(KeyOf(U'l', World().families.prose));
  ASSERT_TRUE(l.visible);
  EXPECT_GT(PixelAt(atlas, l, 0.5f, 0.5f), 128);
  EXPECT_LT(PixelAt(atlas, l, 0.02f, 0.5f), 64);
  EXPECT_LT(PixelAt(atlas, l, 0.5f, 0.02f), 64);
  // The quad is the bitmap with its margin: wider than the stroke by twice the spread.
  EXPECT_GT(l.width, 2.0f * kSdfSpreadPixels / kSdfEmPixels);
  EXPECT_LT(l.top, 0.0f);  // it rises above the baseline

  EXPECT_FALSE(atlas.Get(KeyOf(U' ', World().families.prose)).visible);
}

TEST(GlyphAtlas, ReportsWhatChangedOnceAndKeepsGlyphsInPlace) {
  GlyphAtlas atlas(World().fonts);
  const AtlasGlyph a = atlas.Get(KeyOf(U'A', World().families.heading));
  ASSERT_EQ(atlas.Pages().size(), 1u);
  const std::optional<PixelRect> dirty = atlas.TakeDirty(0);
  ASSERT_TRUE(dirty);
  const AtlasPage& page = atlas.Pages()[0];
  EXPECT_LE(dirty->x0, static_cast<int>(a.u0 * static_cast<float>(page.width)));
  EXPECT_GE(dirty->x1, static_cast<int>(a.u1 * static_cast<float>(page.width)));
  EXPECT_LE(dirty->y0, static_cast<int>(a.v0 * static_cast<float>(page.height)));
  EXPECT_GE(dirty->y1, static_cast<int>(a.v1 * static_cast<float>(page.height)));
  EXPECT_FALSE(atlas.TakeDirty(0));

  const AtlasGlyph again = atlas.Get(KeyOf(U'A', World().families.heading));
  EXPECT_EQ(again.u0, a.u0);
  EXPECT_EQ(again.v0, a.v0);
  EXPECT_FALSE(atlas.TakeDirty(0));  // nothing new was drawn

  const AtlasGlyph b = atlas.Get(KeyOf(U'B', World().families.heading));
  const std::optional<PixelRect> second = atlas.TakeDirty(0);
  ASSERT_TRUE(second);
  EXPECT_GE(static_cast<float>(second->x1), b.u1 * static_cast<float>(page.width) - 1.0f);
  // Synthetic styles are glyphs of their own.
  const AtlasGlyph upright = atlas.Get(KeyOf(U'I', World().families.heading));
  const AtlasGlyph slanted = atlas.Get(KeyOf(U'I', World().families.heading, kSpanItalic));
  EXPECT_NE(slanted.u0, upright.u0);
  EXPECT_GT(slanted.width, upright.width + 0.1f);  // the top of the stroke leans right by a fifth of its height
  EXPECT_FALSE(atlas.TakeDirty(5));
}

TEST(GlyphAtlas, GlyphsNeverOverlap) {
  GlyphAtlas atlas(World().fonts, AtlasOptions{.pageSize = 512, .maxPages = 4});
  std::vector<AtlasGlyph> glyphs;
  for (char32_t cp = U'!'; cp <= U'~'; ++cp) glyphs.push_back(atlas.Get(KeyOf(cp, World().families.prose)));
  for (char32_t cp = 0x4E00; cp < 0x4E40; ++cp) glyphs.push_back(atlas.Get(KeyOf(cp, World().families.prose)));
  EXPECT_EQ(atlas.Generation(), 0u);
  for (size_t i = 0; i < glyphs.size(); ++i)
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const AtlasGlyph& p = glyphs[i];
      const AtlasGlyph& q = glyphs[j];
      if (!p.visible || !q.visible || p.page != q.page) continue;
      const bool apart = p.u1 <= q.u0 || q.u1 <= p.u0 || p.v1 <= q.v0 || q.v1 <= p.v0;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
}

TEST(GlyphAtlas, AFullAtlasStartsAgainAndCachedLayoutsFollow) {
  auto& w = World();
  GlyphAtlas atlas(w.fonts, AtlasOptions{.pageSize = 256, .maxPages = 1});
  TextLayouter layouter(w.fonts, atlas);
  LayoutCache cache(layouter);
  const TextStyle style{.family = w.families.prose, .size = 40.0f};
  const auto first = cache.Get("Kit", style, kUnbounded, kUnbounded);
  const std::uint64_t made = cache.Layouts();
  // Eight CJK glyphs fill the small page alone, so they cannot join what is there.
  std::string text;
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 8; ++cp) EncodeUtf8(cp, text);
  const auto filler = cache.Get(text, style, kUnbounded, kUnbounded);
  EXPECT_GT(atlas.Generation(), 0u);
  EXPECT_EQ(atlas.Pages().size(), 1u);
  EXPECT_EQ(filler->atlasGeneration, atlas.Generation());

  const auto again = cache.Get("Kit", style, kUnbounded, kUnbounded);
  EXPECT_EQ(cache.Layouts(), made + 2);  // the filler, and "Kit" made again on the fresh page
  EXPECT_EQ(again->atlasGeneration, atlas.Generation());
  EXPECT_EQ(again->quads.size(), 3u);
  // The old copy still held by its user is left as it was.
  EXPECT_NE(first->atlasGeneration, atlas.Generation());
}

}  // namespace
}  // namespace zv::text
