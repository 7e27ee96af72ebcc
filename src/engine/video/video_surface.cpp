/*
 * Keeps a texture in step with a video player: in LateUpdate the newest picture, if there is one,
 * is uploaded and given to the target image. Player and clock are made on the first request, so a
 * surface whose player was not asked for does nothing per frame. The player holds a reference to
 * the clock, so the clock is made first and released last.
 */
#include "engine/video/video_surface.h"

#include <algorithm>

#include "base/clock.h"
#include "engine/audio/audio_service.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/video/video_frame.h"
#include "engine/video/video_player.h"
#include "engine/widgets/raw_image.h"

namespace zv {
namespace {

// A clock over the world's real time, so that a video in a headless run follows the manual clock.
class WorldRealClock final : public Clock {
public:
    explicit WorldRealClock(const World& world) : world_(&world) {}
    [[nodiscard]] double Seconds() const override { return world_->RealSeconds(); }

private:
    const World* world_;
};

}  // namespace

VideoSurface::VideoSurface() = default;
VideoSurface::~VideoSurface() = default;

video::VideoPlayer& VideoSurface::Player() {
    if (!player_) {
        clock_ = std::make_unique<WorldRealClock>(GetWorld());
        player_ = std::make_unique<video::VideoPlayer>(*clock_, &GetWorld().Service<AudioService>().Mixer());
    }
    return *player_;
}

void VideoSurface::LateUpdate() {
    if (!player_) return;
    player_->Update();
    if (!player_->TakeNewFrame()) return;
    const video::VideoFrame* frame = player_->Frame();
    if (!frame || frame->width <= 0 || frame->height <= 0) return;
    if (!texture_ || texture_->Width() != frame->width || texture_->Height() != frame->height) {
        // Made anew only when the picture size changes, as it may after opening another video;
        // otherwise the pixels are replaced in place.
        texture_ = std::make_shared<Texture>(frame->width, frame->height, TextureFormat::Rgba8, nullptr);
    }
    texture_->Update(0, 0, frame->width, frame->height, frame->rgba.data());
    if (RawImage* image = target.TryGet()) {
        image->texture = texture_;
        image->uvRect = {0, 1, 1, 0};  // frames come top row first
    }
}

void VideoSurface::OnDestroyed() {
    player_.reset();
    clock_.reset();
}

}  // namespace zv
