// What the story's video scenes need of a video: a load by content key with its outcome, play and stop, whether it
// plays or has shown a picture, and its playback errors. VideoSlot plays one on a VideoSurface; tests fake it.
#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <functional>
#include <optional>
#include <string>

namespace zv {
class VideoSurface;
}

namespace zv::story {

class VideoPort {
public:
    virtual ~VideoPort() = default;
    // `done(ok, error)` runs once the load has ended.
    virtual void Load(const std::string& key, bool playWhenLoaded, std::function<void(bool, const std::string&)> done) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    [[nodiscard]] virtual bool HasShownFrame() const = 0;
    // A playback error after a successful load.
    std::function<void(const std::string&)> onError;
};

class VideoSlot final : public ComponentOf<VideoSlot>, public VideoPort {
public:
    Ref<VideoSurface> surface;

    void Load(const std::string& key, bool playWhenLoaded, std::function<void(bool, const std::string&)> done) override;
    void Play() override;
    void Stop() override;
    [[nodiscard]] bool IsPlaying() const override;
    [[nodiscard]] bool HasShownFrame() const override { return shownFrame_; }

    void Update() override;

private:
    BytesHandle bytes_;
    std::function<void(bool, const std::string&)> done_;
    bool playWhenLoaded_ = false;
    bool shownFrame_ = false;
    bool failed_ = false;
};

}  // namespace zv::story
