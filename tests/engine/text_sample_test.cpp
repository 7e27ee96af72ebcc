// Renders a sample sheet of text through the atlas on the CPU and writes it as a PNG to look at
// (ZV_TEXT_SAMPLE_PNG names the file; by default it goes to the test's temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/text/text_raster.h"
#include "engine/text_world.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace zv::text {
namespace {

using testing::World;

// The edge test measures coverage between this colour and kText through the green channel, so the
// two must keep clearly different green values.
constexpr Rgba8 kInk{7, 10, 22, 255};
constexpr Rgba8 kPanel{18, 25, 51, 255};
constexpr Rgba8 kLine{44, 56, 102, 255};
constexpr Rgba8 kText{244, 246, 255, 255};
constexpr Rgba8 kDim{143, 155, 196, 255};
constexpr Rgba8 kOrange{255, 151, 49, 255};

// Pairs the pixels with the factor from canvas units to pixels. Draw takes canvas units and scales
// both the origin and the layout; FillRect works in pixels, so its callers multiply by the scale
// themselves.
struct Sheet {
  RgbaImage image;
  float scale;
  void Draw(const TextLayout& layout, float x, float y) { RasterizeLayout(layout, World().atlas, x * scale, y * scale, scale, image); }
};

// Layout is done in canvas units without regard to the scale, so line breaks do not depend on the
// size of the output image.
TextLayout Lay(std::string_view text, const TextStyle& style, float width = kUnbounded, float height = kUnbounded) {
  TextLayout layout;
  World().layouter.Layout(text, style, width, height, layout);
  return layout;
}

std::filesystem::path SamplePath() {
  // The variable's text is copied into the path at once, so the pointer from getenv is not kept.
  if (const char* path = std::getenv("ZV_TEXT_SAMPLE_PNG")) return path;
  return std::filesystem::path(::testing::TempDir()) / "text_sample.png";
}

// Coverage of the foreground across one row of pixels, 0 to 1.
std::vector<float> Row(const RgbaImage& image, int y, Rgba8 background, Rgba8 foreground) {
  std::vector<float> row;
  for (int x = 0; x < image.width; ++x) {
    // Pixels are stored row by row with four bytes each, and the offset of 1 selects green.
    const float g = image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 1];
    // With a background of 10 and a foreground of 246, a value of 128 gives 118 / 236, or 0.5.
    // Equal green values would divide by zero.
    row.push_back((g - background.g) / static_cast<float>(foreground.g - background.g));
  }
  return row;
}

TEST(TextSample, SheetOfLatinCjkAndTagsOnTheCanvas) {
  auto& w = World();
  // The 2560 x 1440 canvas at half size, as a 1280 x 720 window shows it.
  Sheet sheet{RgbaImage(1280, 720, kInk), 0.5f};
  FillRect(sheet.image, 160 * sheet.scale, 160 * sheet.scale, 2240 * sheet.scale, 1200 * sheet.scale, kPanel);

  const TextStyle heading{.family = w.families.heading, .size = 64.0f, .color = kText, .tracking = 0.06f};
  sheet.Draw(Lay("ZORVANE  信号", heading), 80, 48);
  const TextStyle label{.family = w.families.heading, .size = 28.0f, .color = kDim, .tracking = 0.2f};
  sheet.Draw(Lay("RATING <color=#15A1C4><size=48>12.34</size></color>  <color=#FF9731>◆ 12,480</color>", label), 1560, 64);

  const TextStyle prose{.family = w.families.prose, .size = 40.0f, .color = kText, .lineSpacing = 1.2f};
  // The last paragraph mixes an unclosed tag, a stray closing tag, a bad size, broken bytes and a
  // bad colour, to show on the sheet that they come out as text. The 1040 width makes the link
  // wrap exactly once, which the checks at the end rely on; changing the wording or the width can
  // break them.
  const TextLayout paragraph = Lay(
      "The signal is <b>clear</b> today. <i>Shall we listen?</i> Tags: <s>struck out</s>, E = mc<sup>2</sup>, "
      "<size=56>bigger</size>, <color=#FF9731>orange</color>, <b><i>both</i></b>, a <link=store>link to the store "
      "that wraps</link>.<br>信号は今日も明瞭です。<b>一緒に聴きましょうか</b>。Kit が<i>オンライン</i>です。"
      "<br>Broken: <b>unclosed, </x>, <size=oops>, \xFF\xC3 and <color=#12>.",
      prose, 1040.0f, 480.0f);
  // Areas are relative to the text box, so they need the same origin of 200, 190 as the Draw call
  // below. They are filled first so that the glyphs are painted over the tint.
  for (const LinkArea& area : paragraph.linkAreas)
    FillRect(sheet.image, (200 + area.x) * sheet.scale, (190 + area.y) * sheet.scale, area.width * sheet.scale,
             area.height * sheet.scale, Rgba8{21, 161, 196, 60});
  sheet.Draw(paragraph, 200, 190);

  // Shrink-to-fit in a button-sized box, and the smallest size the look allows.
  TextStyle button{.family = w.families.heading, .size = 48.0f, .color = kOrange, .align = HAlign::Centre,
                   .verticalAlign = VAlign::Middle, .tracking = 0.2f, .wrap = false, .shrinkToFit = true};
  FillRect(sheet.image, 1320 * sheet.scale, 300 * sheet.scale, 340 * sheet.scale, 96 * sheet.scale, kLine);
  // The box has the same 340 by 96 as the panel filled above, so centring in the box also centres
  // the word on the panel.
  const TextLayout shrunk = Lay("COLLECTION", button, 340.0f, 96.0f);
  sheet.Draw(shrunk, 1320, 300);
  const TextStyle small{.family = w.families.prose, .size = 28.0f, .color = kDim};
  sheet.Draw(Lay("28 units: the smallest text on screen, 最小の文字", small, 1000.0f), 1320, 440);

  // A glyph many times its atlas size stays sharp.
  const TextStyle giant{.family = w.families.heading, .size = 640.0f, .color = kText};
  sheet.Draw(Lay("R信", giant), 1320, 480);

  const std::filesystem::path path = SamplePath();
  // The sheet is written before the layout checks, so there is a picture to look at even when one
  // of them fails. The last argument is the row stride in bytes, and a result of zero means the
  // file could not be written; missing folders are not created.
  ASSERT_TRUE(stbi_write_png(path.c_str(), sheet.image.width, sheet.image.height, 4, sheet.image.pixels.data(),
                             sheet.image.width * 4));
  std::cout << "sample written to " << path << "\n";

  EXPECT_LT(shrunk.size, button.size);
  EXPECT_TRUE(shrunk.fits);
  EXPECT_EQ(paragraph.linkAreas.size(), 2u);
  EXPECT_TRUE(paragraph.fits);
}

TEST(TextSample, EdgesStayAboutOnePixelWideAtAnyScale) {
  auto& w = World();
  const TextStyle style{.family = w.families.prose, .size = 100.0f, .color = kText};
  const TextLayout bar = Lay("I", style);
  ASSERT_EQ(bar.quads.size(), 1u);
  for (const float scale : {0.5f, 1.0f, 4.0f, 12.0f}) {
    // The glyph is drawn at 2, 2, and the extra four pixels leave a margin on both sides at each
    // scale.
    RgbaImage image(static_cast<int>(120 * scale) + 4, static_cast<int>(130 * scale) + 4, kInk);
    RasterizeLayout(bar, w.atlas, 2, 2, scale, image);
    // At 60 percent of the way down to the baseline, the row crosses the stem of the I.
    const std::vector<float> row = Row(image, static_cast<int>(bar.lines[0].baseline * scale * 0.6f), kInk, kText);
    int solid = 0, partial = 0;
    for (const float c : row) {
      if (c > 0.9f) ++solid;
      // Coverage of 0.1 or less counts as background. If the blend grew with the glyph, the scale
      // of 12 would far exceed the limit below.
      if (c > 0.1f && c <= 0.9f) ++partial;
    }
    EXPECT_GT(solid, 0) << scale;
    // Two edges of the stem, each about one pixel of blend however far the glyph is magnified.
    EXPECT_LE(partial, 4) << scale;
  }
}

}  // namespace
}  // namespace zv::text
