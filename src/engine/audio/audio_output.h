// Where the mixer's sound goes: the default sound device through SDL's callback or, without one or once it is
// unplugged, a silent clock that keeps the DSP clock running. Tests and the headless host pass a manual clock:
// then every Update renders what that clock calls for, on the calling thread.
#pragma once

#include <memory>

namespace zv {
class Clock;
}

namespace zv::audio {

class Mixer;

struct AudioOutputInfo {
    bool device = false;  // false: the silent clock
    int sampleRate = 0;
    int bufferFrames = 0;
    int bufferCount = 0;  // buffers between the mixer and the speaker
};

class AudioOutput {
public:
    // `realClock` measures whether the device still calls back. With `manualClock` no device is opened.
    AudioOutput(Mixer& mixer, const Clock& realClock, const Clock* manualClock = nullptr);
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
