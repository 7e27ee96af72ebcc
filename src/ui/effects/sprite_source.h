// Where the interface's addressed sprites come from: the world's asset packs, unless something else is installed
// (a developer sheet's generated pictures, a test's held loads).
#pragma once

#include "engine/assets/assets.h"

#include <functional>
#include <string>

namespace zv {
class World;
}

namespace zv::ui {

struct SpriteSource {
    std::function<SpriteHandle(const std::string& key)> load;
};

// Starts loading `key` through the installed source, or the asset packs.
[[nodiscard]] SpriteHandle LoadAddressedSprite(World& world, const std::string& key);

}  // namespace zv::ui
