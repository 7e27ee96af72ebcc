// The world's sound: one mixer and where its output goes, updated once a frame.
#pragma once

#include <memory>

namespace zv {

class Clock;
class World;

namespace audio {
class Mixer;
class AudioOutput;
class ClipLoader;
}  // namespace audio

class AudioService {
public:
    explicit AudioService(World& world);
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;
    ~AudioService();

    // The real device (silent clock when there is none), or a manual clock that only moves with `clock`.
    void UseDevice(const Clock& realClock);
    void UseManualClock(const Clock& clock);

    [[nodiscard]] audio::Mixer& Mixer() { return *mixer_; }
    [[nodiscard]] audio::ClipLoader& Loader() { return *loader_; }
    [[nodiscard]] audio::AudioOutput* Output() { return output_.get(); }

private:
    std::unique_ptr<audio::Mixer> mixer_;
    std::unique_ptr<audio::AudioOutput> output_;
    std::unique_ptr<audio::ClipLoader> loader_;
    struct Hook;
    std::unique_ptr<Hook> hook_;
};

}  // namespace zv
