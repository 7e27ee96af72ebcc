/*
 * Mirrors the shared glyph atlas with one texture per page: Page makes them on demand, and Upload,
 * connected to the renderer's beforeSubmit signal, sends the regions that changed.
 */
#include "engine/widgets/text_textures.h"

#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/text/shared_text.h"

namespace zv {

TextTextures::TextTextures(World& world)
    : upload_(world.Service<RenderSystem>().beforeSubmit.Connect([this] { Upload(); })) {}
// Defined here because destroying the unique_ptrs needs the complete Texture type.
TextTextures::~TextTextures() = default;

const Texture* TextTextures::Page(size_t page) {
    auto& atlas = text::Shared().atlas;
    if (page >= atlas.Pages().size()) return nullptr;
    // Pages are made in order, so that indices match the atlas: asking for page 2 first makes 0, 1
    // and 2.
    while (pages_.size() <= page) {
        const auto& source = atlas.Pages()[pages_.size()];
        pages_.push_back(
            std::make_unique<Texture>(source.width, source.height, TextureFormat::R8, source.pixels.data()));
        atlas.TakeDirty(pages_.size() - 1);  // the whole page went up just now
    }
    return pages_[page].get();
}

void TextTextures::Upload() {
    auto& atlas = text::Shared().atlas;
    for (size_t i = 0; i < pages_.size() && i < atlas.Pages().size(); ++i) {
        auto dirty = atlas.TakeDirty(i);
        if (!dirty) continue;
        const auto& page = atlas.Pages()[i];
        // Rows are stored top row first, as the quads' v coordinates expect: upload them in that order.
        const uint8_t* first = page.pixels.data() + size_t(dirty->y0) * size_t(page.width) + size_t(dirty->x0);
        // The region's rows lie page.width bytes apart in the atlas: with a width of 512, x0 = 5
        // and y0 = 2 start at byte 1029.
        pages_[i]->Update(dirty->x0, dirty->y0, dirty->x1 - dirty->x0, dirty->y1 - dirty->y0, first, page.width);
    }
}

}  // namespace zv
