// A decoded sound: interleaved stereo float frames at the mixer's rate, shared read-only by every source that plays it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_format.h"

namespace zv::audio {

class AudioClip {
public:
    // `samples` holds kChannels values per frame.
    AudioClip(std::string name, std::vector<float> samples);

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] Frames FrameCount() const { return frameCount_; }
    [[nodiscard]] double LengthSeconds() const { return FramesToSeconds(frameCount_); }
    [[nodiscard]] const float* Samples() const { return samples_.data(); }

private:
    std::string name_;
    std::vector<float> samples_;
    Frames frameCount_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace zv::audio
