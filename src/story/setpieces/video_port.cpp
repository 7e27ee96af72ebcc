/*
 * Plays one content video on a surface. Load only asks for the bytes; Update, run each frame,
 * waits for them, hands them to the surface's player and reports the outcome through the callback
 * kept in done_. Playback errors after that go to onError, and failed_ then makes Play and
 * IsPlaying refuse.
 */
#include "story/setpieces/video_port.h"

#include "engine/scene/world.h"
#include "engine/video/video_player.h"
#include "engine/video/video_surface.h"
#include "engine/widgets/raw_image.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zv::story {

void VideoSlot::Load(const std::string& key, bool playWhenLoaded, std::function<void(bool, const std::string&)> done) {
    done_ = std::move(done);
    playWhenLoaded_ = playWhenLoaded;
    Assets* assets = GetWorld().TryService<Assets>();
    if (assets == nullptr || !surface) {
        auto finish = std::move(done_);
        if (finish) finish(false, "no video surface or asset system");
        return;
    }
    bytes_ = assets->LoadBytes(key);
}

void VideoSlot::Play() {
    if (surface && !failed_) surface->Player().Play();
}

void VideoSlot::Stop() {
    if (surface) surface->Player().Stop();
}

bool VideoSlot::IsPlaying() const {
    return surface && !failed_ && surface->Player().State() == video::VideoState::Playing;
}

void VideoSlot::Update() {
    // done_ also marks a load whose outcome is still owed. It is cleared before the call, so the
    // outcome is told once and the callback may itself ask for another load.
    if (bytes_.Valid() && bytes_.Done() && done_) {
        auto finish = std::move(done_);
        done_ = nullptr;
        if (!bytes_.Ready()) {
            failed_ = true;
            finish(false, bytes_.Error());
        } else {
            // text refers to what the handle gives, so its bytes are copied out before the handle
            // is released.
            const std::string& text = *bytes_.Get();
            auto data = std::make_shared<std::vector<std::byte>>(text.size());
            for (std::size_t i = 0; i < text.size(); ++i) (*data)[i] = static_cast<std::byte>(text[i]);
            bytes_.Release();
            video::VideoPlayer& player = surface->Player();
            // Set before Open, so an error raised while opening reaches it too; the Ref is tested
            // in case the slot has gone by then.
            Ref<VideoSlot> self = this;
            player.onError = [self](const std::string& message) {
                if (!self) return;
                self->failed_ = true;
                if (self->onError) self->onError(message);
            };
            player.Open(std::move(data), "video");
            if (playWhenLoaded_) player.Play();
            finish(true, "");
        }
    }
    // Shown from its first picture in play: a video only prepared stays hidden.
    if (surface && !shownFrame_ && surface->Player().Frame() != nullptr &&
        surface->Player().State() != video::VideoState::Ready) {
        shownFrame_ = true;
        if (surface->target) surface->target->color = Color{1, 1, 1, 1};
    }
}

}  // namespace zv::story
