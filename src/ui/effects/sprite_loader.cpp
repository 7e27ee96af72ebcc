/*
 * Loads the sprite named by currentImage.key in a routine and puts it on the Image of the same
 * object. Start hides that image and a successful load enables it. The handle in currentImage is
 * shared by loading, reloading and destruction, so it names the latest load.
 */
#include "ui/effects/sprite_loader.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "ui/effects/sprite_source.h"

namespace zv::ui {

void ImageAtlasedSpriteLoader::Start() {
    if (auto* image = GetObject().GetComponent<Image>()) image->SetEnabled(false);
    PreloadAndSetImage();
}

void ImageAtlasedSpriteLoader::PreloadAndSetImage() {
    if (currentImage.Empty()) {
        log::Warning("未绑定图片资源");
        return;
    }
    // The load belongs to this component: if the loader goes first, the load ends without touching anything.
    StartRoutine(InternalLoadImage());
}

void ImageAtlasedSpriteLoader::ReloadImage() { PreloadAndSetImage(); }

Routine ImageAtlasedSpriteLoader::InternalLoadImage() {
    // A reload gives up the previous handle first, because the assignment below overwrites the
    // only member that holds it.
    if (currentImage.handle.Valid()) currentImage.handle.Release();
    const SpriteHandle handle = LoadAddressedSprite(GetWorld(), currentImage.key);
    currentImage.handle = handle;
    const SpriteHandle done = co_await handle;
    // The component may have been destroyed during the wait, so this comes before GetObject is
    // used.
    if (Destroyed()) co_return;
    auto* image = GetObject().GetComponent<Image>();
    if (done.Ready() && done.Get() && image) {
        image->SetSprite(done.Get());
        image->SetEnabled(true);
    } else {
        // The image is left as it was, so after a failed first load it stays hidden.
        log::Error("图片加载或赋值失败");
    }
}

void ImageAtlasedSpriteLoader::Boom() {
    if (auto* image = GetObject().GetComponent<Image>()) image->SetSprite(nullptr);
}

void ImageAtlasedSpriteLoader::Alpha() {
    if (auto* image = GetObject().GetComponent<Image>()) image->color.a = 0.0f;
}

void ImageAtlasedSpriteLoader::OnDestroyed() {
    if (currentImage.handle.Valid()) currentImage.handle.Release();
}

}  // namespace zv::ui
