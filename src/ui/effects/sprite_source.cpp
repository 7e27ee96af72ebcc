/*
 * Chooses the loader on each call: a registered SpriteSource with a load function set wins over
 * Assets.
 */
#include "ui/effects/sprite_source.h"

#include "engine/scene/world.h"

namespace zv::ui {

SpriteHandle LoadAddressedSprite(World& world, const std::string& key) {
    if (auto* source = world.TryService<SpriteSource>(); source && source->load) return source->load(key);
    return world.Service<Assets>().LoadSprite(key);
}

}  // namespace zv::ui
