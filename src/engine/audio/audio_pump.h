// Drives the mixer from a clock instead of a sound card: whole buffers, as many as the clock's time calls for,
// with the sound thrown away. This is the silent clock that carries on without a device, and the manual device
// of tests and the headless host.
#pragma once

#include <array>

#include "engine/audio/audio_format.h"

namespace zv {
class Clock;
}

namespace zv::audio {

class Mixer;

class AudioPump {
public:
    // The DSP clock goes on from where the mixer stands; `clock` is read from now on.
    AudioPump(Mixer& mixer, const Clock& clock, int bufferFrames = kMaxBufferFrames);

    // Renders every whole buffer that is due by the clock; returns how many.
    int Pump();

    [[nodiscard]] int BufferFrames() const { return bufferFrames_; }

private:
    Mixer& mixer_;
    const Clock& clock_;
    int bufferFrames_;
    double clockStart_;
    Frames rendered_ = 0;
    std::array<float, kMaxBufferFrames * kChannels> sink_{};
};

}  // namespace zv::audio
