/*
 * Loads pictures and track previews by key and applies them once the load is done. AssetPicture
 * waits for its sprite in a routine, while PreviewPlayer keeps a pending clip that Step polls, so
 * Play makes no sound until Step runs.
 */
#include "collection/widgets/asset_picture.h"

#include "base/log.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"

namespace zv {

// The key changes before the early return, so a Fill still waiting for the former key finds a
// mismatch and ends, even when the new key is empty.
void AssetPicture::Show(const std::string& key) {
    key_ = key;
    handle_.Release();
    Image* image = GetObject().GetComponent<Image>();
    if (image) image->SetSprite(nullptr);
    Assets* assets = GetWorld().TryService<Assets>();
    if (key.empty() || !assets) return;
    handle_ = assets->LoadSprite(key);
    // A routine runs only on a live object; an inactive one fills its picture once it is shown.
    if (GetObject().ActiveInHierarchy()) StartRoutine(Fill(handle_));
}

void AssetPicture::OnEnabled() {
    if (handle_.Valid()) StartRoutine(Fill(handle_));
}

// Takes its own handle, since Show may replace handle_ during the wait.
Routine AssetPicture::Fill(SpriteHandle handle) {
    if (!handle.Done()) co_await handle;
    if (handle.Key() != key_) co_return;
    Image* image = GetObject().GetComponent<Image>();
    if (!image) co_return;
    if (!handle.Ready() || !handle.Get()) {
        log::Warning("Picture '{}' is missing", handle.Key());
        co_return;
    }
    image->SetSprite(handle.Get());
    image->color = loadedColor;
}

// Stop clears owner_, so it has to run before the new owner is stored.
void PreviewPlayer::Play(const std::string& key, bool loop, const void* owner) {
    Stop();
    owner_ = owner;
    loop_ = loop;
    key_ = key;
    Assets* assets = world_->TryService<Assets>();
    if (!assets) return;
    pending_ = assets->LoadClip(key);
}

void PreviewPlayer::Stop() {
    if (source_) source_.Stop();
    // Dropping the pending load keeps Step from starting a clip after the stop.
    pending_.Release();
    owner_ = nullptr;
}

bool PreviewPlayer::HoldsClip() const { return source_ && source_.Clip() != nullptr; }

float PreviewPlayer::Progress() const {
    if (!HoldsClip()) return 0.0f;
    const double length = source_.Clip()->LengthSeconds();
    return length > 0.0 ? static_cast<float>(source_.PositionSeconds() / length) : 0.0f;
}

void PreviewPlayer::Step() {
    if (!pending_.Valid() || !pending_.Done()) return;
    // The handle is moved out first, so a finished load is handled once and a failure is not
    // logged again each frame.
    ClipHandle done = std::move(pending_);
    pending_ = {};
    if (!done.Ready() || !done.Get()) {
        log::Warning("Preview '{}' did not load", key_);
        return;
    }
    if (!source_) {
        auto* audio = world_->TryService<AudioService>();
        if (!audio) return;
        source_ = audio->Mixer().CreateSource();
    }
    source_.SetClip(done.Get());
    source_.SetLoop(loop_);
    source_.Play();
}

}  // namespace zv
