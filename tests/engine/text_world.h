// The game's fonts, loaded once for all text tests: loading Noto Sans CJK takes longer than most tests.
#pragma once

#include "engine/text/font_collection.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/standard_fonts.h"
#include "engine/text/text_layouter.h"

namespace zv::text::testing {

struct TextWorld {
  FontCollection fonts;
  StandardFamilies families;
  GlyphAtlas atlas{fonts};
  TextLayouter layouter{fonts, atlas};
};

// The shared world; a failure to load the fonts fails the calling test.
TextWorld& World();

}  // namespace zv::text::testing
