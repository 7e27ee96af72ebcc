// The process's fonts, glyph atlas, layouter and layout cache, loaded on first use. Game thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/text/font_collection.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/layout_cache.h"
#include "engine/text/standard_fonts.h"
#include "engine/text/text_layouter.h"

namespace zv::text {

struct SharedText {
    FontCollection fonts;
    StandardFamilies families;
    std::string loadError;  // empty when the standard families loaded
    GlyphAtlas atlas{fonts};
    TextLayouter layouter{fonts, atlas};
    LayoutCache cache{layouter};
};

// Fonts come from `reader` the first time; later calls return the same text world.
SharedText& Shared(const FontFileReader& reader);
// The same with the system's fonts. Cheap once loaded: drawing asks for it for every glyph.
SharedText& Shared();

}  // namespace zv::text
