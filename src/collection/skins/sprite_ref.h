// A layer's picture as a skin names it: an asset key and the load handle opened for it. An empty key is a slot the
// skin leaves unused; every operation skips such a reference.
#pragma once

#include <string>

#include "engine/assets/assets.h"

namespace zv {

// Where sprites come from: the assets service in the game, a table in tests.
class SpriteSource {
public:
    virtual ~SpriteSource() = default;
    virtual SpriteHandle LoadSprite(const std::string& key) = 0;
};

// The game's source: the world's assets.
class AssetsSpriteSource final : public SpriteSource {
public:
    explicit AssetsSpriteSource(Assets& assets) : assets_(&assets) {}
    SpriteHandle LoadSprite(const std::string& key) override { return assets_->LoadSprite(key); }

private:
    Assets* assets_;
};

struct SpriteRef {
    std::string key;
    SpriteHandle handle;

    [[nodiscard]] bool KeyValid() const { return !key.empty(); }
    [[nodiscard]] bool HandleValid() const { return handle.Valid(); }
    // Starts the load unless one is open already.
    void Load(SpriteSource& source) {
        if (KeyValid() && !HandleValid()) handle = source.LoadSprite(key);
    }
    void Release() { handle.Release(); }
};

}  // namespace zv
