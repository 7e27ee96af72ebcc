#include "engine/audio/audio_clip.h"

#include <utility>

namespace zv::audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frameCount_(static_cast<Frames>(samples_.size() / kChannels)) {
    samples_.resize(static_cast<std::size_t>(frameCount_) * kChannels);  // a stray half frame is dropped
}

}  // namespace zv::audio
