// A video on screen: plays a VideoPlayer and keeps a texture of its latest picture, which a RawImage shows.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Clock;
class RawImage;
class Texture;
namespace video {
class VideoPlayer;
}

class VideoSurface : public Component {
public:
    VideoSurface();
    ~VideoSurface() override;

    Ref<RawImage> target;  // shows the frames; none: only the texture is kept
    // The player, made on first use with the world's real clock and mixer.
    video::VideoPlayer& Player();
    [[nodiscard]] std::shared_ptr<Texture> CurrentTexture() const { return texture_; }

protected:
    void LateUpdate() override;
    void OnDestroyed() override;

private:
    // Declared before the player, which reads it until the player is gone.
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<video::VideoPlayer> player_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace zv
