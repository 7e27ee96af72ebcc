// A sound card seen from the mixer: it calls Mixer::Render from a thread of its own until stopped or lost.
#pragma once

#include <memory>

namespace zv::audio {

class Mixer;

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts rendering; false, with the reason logged, when there is no device to open.
    virtual bool Start(Mixer& mixer) = 0;
    // Unplugged, or its driver gave up.
    [[nodiscard]] virtual bool Lost() const = 0;
    // No Render call runs once this returns.
    virtual void Stop() = 0;
    [[nodiscard]] virtual int BufferCount() const = 0;
};

// The default output device through SDL's audio callback: 48 kHz stereo float, kMaxBufferFrames a buffer.
[[nodiscard]] std::unique_ptr<SoundDevice> MakeSdlSoundDevice();

}  // namespace zv::audio
