#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/distance_field.h"
#include "engine/text/font.h"

namespace zv::text {
namespace {

constexpr int kSpread = 4;

// Signed distance in field pixels (positive inside) that a field byte stands for.
float Distance(std::uint8_t v) { return (static_cast<float>(v) - 128.0f) / 128.0f * kSpread; }

TEST(DistanceField, AStraightEdgeGivesDistancesAlongItsNormal) {
  // Columns 0-9 covered, column 10 half covered, 11-19 empty: the edge runs down x = 10.5.
  constexpr int kSize = 20;
  std::vector<std::uint8_t> coverage(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < 10; ++x) coverage[static_cast<size_t>(y * kSize + x)] = 255;
    coverage[static_cast<size_t>(y * kSize + 10)] = 128;
  }
  DistanceFieldScratch scratch;
  SdfBitmap out;
  CoverageToDistanceField(coverage.data(), kSize, kSize, kSize, 3, 17, 1, kSpread, scratch, out);
  const int pad = kSpread + 1;
  EXPECT_EQ(out.width, kSize + 2 * pad);
  EXPECT_EQ(out.rows, kSize + 2 * pad);
  EXPECT_FLOAT_EQ(out.left, 3.0f - pad);
  EXPECT_FLOAT_EQ(out.top, 17.0f + pad);
  const int row = pad + kSize / 2;
  for (int x = 7; x <= 14; ++x) {
    const float centre = static_cast<float>(x) + 0.5f;  // in coverage pixels
    const float expected = std::clamp(10.5f - centre, -1.0f * kSpread, 1.0f * kSpread);
    EXPECT_NEAR(Distance(out.pixels[static_cast<size_t>(row * out.width + x + pad)]), expected, 0.1f) << x;
  }
  // Far outside saturates at the spread, far inside (five pixels from either side of the block) too.
  EXPECT_EQ(out.pixels[static_cast<size_t>(row * out.width)], 0);
  EXPECT_GE(out.pixels[static_cast<size_t>(row * out.width + pad + 5)], 254);
}

TEST(DistanceField, ADiagonalEdgeIsMeasuredAcrossNotAlongTheGrid) {
  // Covered where x + y < 20, with pixels on the diagonal half covered: the edge is the line x + y = 20.
  constexpr int kSize = 24;
  std::vector<std::uint8_t> coverage(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int s = x + y;
      coverage[static_cast<size_t>(y * kSize + x)] = s < 19 ? 255 : s == 19 ? 128 : 0;
    }
  DistanceFieldScratch scratch;
  SdfBitmap out;
  CoverageToDistanceField(coverage.data(), kSize, kSize, kSize, 0, 0, 1, kSpread, scratch, out);
  const int pad = kSpread + 1;
  for (const int x : {8, 10, 12}) {
    for (const int y : {6, 8, 10, 12}) {
      // Pixel centre (x + 0.5, y + 0.5) lies (20 - x - y - 1) / sqrt(2) from the edge.
      const float expected = std::clamp((19.0f - static_cast<float>(x + y)) / std::sqrt(2.0f), -4.0f, 4.0f);
      const std::uint8_t v = out.pixels[static_cast<size_t>((y + pad) * out.width + x + pad)];
      // Measured to the nearest edge pixel's centre, a diagonal distance next to the edge reads up to
      // 1 - 1/sqrt(2) too long: the band of anti-aliasing narrows there, the outline stays where it is.
      EXPECT_NEAR(Distance(v), expected, 0.3f) << x << "," << y;
    }
  }
}

TEST(DistanceField, AnEdgeOnAPixelBoundaryIsHalfAPixelFromEitherSide) {
  constexpr int kSize = 12;
  std::vector<std::uint8_t> coverage(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < 6; ++x) coverage[static_cast<size_t>(y * kSize + x)] = 255;
  DistanceFieldScratch scratch;
  SdfBitmap out;
  CoverageToDistanceField(coverage.data(), kSize, kSize, kSize, 0, 0, 1, kSpread, scratch, out);
  const int pad = kSpread + 1;
  const size_t row = static_cast<size_t>((pad + 6) * out.width + pad);
  EXPECT_NEAR(Distance(out.pixels[row + 5]), 0.5f, 0.05f);
  EXPECT_NEAR(Distance(out.pixels[row + 6]), -0.5f, 0.05f);
  // The block's left side borders the margin: the same there.
  EXPECT_NEAR(Distance(out.pixels[row]), 0.5f, 0.05f);
  EXPECT_NEAR(Distance(out.pixels[row - 1]), -0.5f, 0.05f);
}

TEST(DistanceField, OversampledCoverageAveragesDownToTheFieldGrid) {
  // The same edge drawn twice as fine: distances come out in field pixels all the same.
  constexpr int kSize = 40;
  std::vector<std::uint8_t> coverage(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < 20; ++x) coverage[static_cast<size_t>(y * kSize + x)] = 255;
  DistanceFieldScratch scratch;
  SdfBitmap out;
  CoverageToDistanceField(coverage.data(), kSize, kSize, kSize, 0, 0, 2, kSpread, scratch, out);
  const int pad = kSpread + 1;
  EXPECT_EQ(out.width, kSize / 2 + 2 * pad);
  const int row = pad + 10;
  for (int x = 7; x <= 12; ++x) {
    const float expected = std::clamp(10.0f - (static_cast<float>(x) + 0.5f), -4.0f, 4.0f);
    // Within half a fine pixel: seeds sit at pixel centres or half a pixel from them.
    EXPECT_NEAR(Distance(out.pixels[static_cast<size_t>(row * out.width + x + pad)]), expected, 0.3f) << x;
  }
}

}  // namespace
}  // namespace zv::text
