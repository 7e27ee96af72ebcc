// Fills an interface image with an addressed sprite, loaded when the component starts and released when it goes.
// The image stays hidden until its sprite has arrived; a show can point the loader at another sprite and reload.
#pragma once

#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"

#include <string>

namespace zv::ui {

// An addressed sprite and the handle of its current load.
struct AtlasedSpriteReference {
    std::string key;
    SpriteHandle handle;
    [[nodiscard]] bool Empty() const { return key.empty(); }
};

class ImageAtlasedSpriteLoader : public ComponentOf<ImageAtlasedSpriteLoader> {
public:
    AtlasedSpriteReference currentImage;

    void PreloadAndSetImage();
    void ReloadImage();
    // The load itself: done when the sprite is shown or the load failed.
    Routine InternalLoadImage();
    void Boom();
    void Alpha();

protected:
    void Start() override;
    void OnDestroyed() override;
};

}  // namespace zv::ui
