/*
 * Show drops the previous load, hides the image and starts a new one, and Update polls the handle
 * until it can set the sprite and reveal the image, or release a failed load.
 */
#include "front/menu_widgets/async_picture.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

void AsyncPicture::Show(const std::string& key) {
    // The same key with a live handle keeps its load. After a failure Update has released the
    // handle, so asking again retries.
    if (key == key_ && handle_.Valid()) return;
    key_ = key;
    handle_.Release();
    if (image) image->GetObject().SetActive(false);
    Assets* assets = GetWorld().TryService<Assets>();
    if (key.empty() || !assets || !assets->Has(key)) return;
    handle_ = assets->LoadSprite(key);
}

void AsyncPicture::Update() {
    if (!handle_.Valid() || !handle_.Done()) return;
    if (handle_.Failed()) {
        handle_.Release();
        return;
    }
    if (image && image->sprite != handle_.Get()) {
        image->SetSprite(handle_.Get());
        image->GetObject().SetActive(true);
    }
}

void AsyncPicture::OnDestroyed() { handle_.Release(); }

AsyncPicture& AddAsyncPicture(Object& object) {
    Object& picture = object.AddChild("Picture");
    auto& rect = picture.AddComponent<RectTransform>();
    rect.Stretch();
    auto& image = picture.AddComponent<Image>();
    image.raycastTarget = false;
    picture.SetActive(false);
    // The driver sits on `object`, so hiding the child leaves the driver's own object active.
    auto& async = object.AddComponent<AsyncPicture>();
    async.image = &image;
    return async;
}

}  // namespace zv
