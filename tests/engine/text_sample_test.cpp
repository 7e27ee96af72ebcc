#include <gtest/gtest.h>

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

TEST(TextSample, RendersParagraph) {
  auto& w = World();
  TextStyle style{.family = w.families.prose, .size = 44.0f, .color = {244, 246, 255, 255}};
  TextLayout layout;
  w.layouter.Layout("The signal is <b>clear</b> today. <i>Shall</i> we <color=#FF9731>listen</color>? 信号は今日も明瞭です。", style, 1200.0f, kUnbounded, layout);
  RgbaImage image(1280, 400, {7, 10, 22, 255});
  RasterizeLayout(layout, w.atlas, 40.0f, 40.0f, 1.0f, image);
  stbi_write_png("/tmp/text_sample.png", image.width, image.height, 4, image.pixels.data(), image.width * 4);
  EXPECT_FALSE(layout.quads.empty());
}

}  // namespace
}  // namespace zv::text
