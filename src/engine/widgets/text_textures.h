// The glyph atlas's pages as GPU textures, uploaded where the atlas changed, before every submit of a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/signal.h"

namespace zv {

class Texture;
class World;

class TextTextures {
public:
    explicit TextTextures(World& world);
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;
    ~TextTextures();

    // The texture of atlas page `page`, made when first asked for (needs a current context).
    const Texture* Page(size_t page);
    // Sends what the atlas drew since the last call.
    void Upload();

private:
    std::vector<std::unique_ptr<Texture>> pages_;
    Connection upload_;
};

}  // namespace zv
