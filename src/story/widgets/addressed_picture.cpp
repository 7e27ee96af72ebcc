/*
 * Loads a sprite by key and polls for it in Update, which sets it on the object's Image once
 * ready. loaded_ and pending_ are never true together: both are false before a load, after a
 * failed one, and when the key is empty or absent.
 */
#include "story/widgets/addressed_picture.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

namespace zv::story {

void AddressedPicture::Start() { Load(); }

void AddressedPicture::Show(const std::string& newKey) {
    // A key already shown or on its way is not loaded again, but one that failed is retried.
    if (newKey == key && (loaded_ || pending_)) return;
    key = newKey;
    Load();
}

void AddressedPicture::Load() {
    handle_.Release();
    loaded_ = false;
    pending_ = false;
    Assets* assets = GetWorld().TryService<Assets>();
    if (key.empty() || assets == nullptr || !assets->Has(key)) return;
    handle_ = assets->LoadSprite(key);
    pending_ = true;
}

void AddressedPicture::Update() {
    if (!pending_ || !handle_.Done()) return;
    pending_ = false;
    Image* image = GetObject().GetComponent<Image>();
    if (handle_.Ready() && handle_.Get() && image) {
        image->SetSprite(handle_.Get());
        image->color = shownColor;
        loaded_ = true;
    } else if (!handle_.Ready()) {
        log::Warning("The picture {} cannot be shown: {}", key, handle_.Error());
    }
}

void AddressedPicture::OnDestroyed() { handle_.Release(); }

}  // namespace zv::story
