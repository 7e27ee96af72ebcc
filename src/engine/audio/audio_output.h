// Where the mixer's sound goes: a sound device (SDL's by default) or, without one or once it is lost, a silent
// clock that keeps the DSP clock running on a thread of its own. Tests and the headless host use a manual clock
// instead: then every Update renders what that clock calls for, on the calling thread.
#pragma once

#include <memory>

namespace zv {
class Clock;
}

namespace zv::audio {

class Mixer;
class SoundDevice;

struct AudioOutputInfo {
    bool device = false;  // false: the silent or the manual clock
    int sampleRate = 0;
    int bufferFrames = 0;
    int bufferCount = 0;  // buffers between the mixer and the speaker
};

struct ManualAudioClock {
    const Clock& clock;
};

class AudioOutput {
public:
    // `realClock` tells whether the device still calls back. A null device means the silent clock at once.
    AudioOutput(Mixer& mixer, const Clock& realClock, std::unique_ptr<SoundDevice> device);
    AudioOutput(Mixer& mixer, const Clock& realClock);  // the default device
    AudioOutput(Mixer& mixer, ManualAudioClock manual);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Game thread, once a frame: notices a lost device, and drives the manual clock.
    void Update();

    [[nodiscard]] AudioOutputInfo Info() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zv::audio
