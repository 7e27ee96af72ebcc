/*
 * Keeps the mixer rendering through one of three drivers: a sound device, a silent thread, or a
 * pump on a manual clock. State holds at most one of them at a time. Update, called from the game
 * thread, either pumps the manual clock or watches the device, and swaps a lost device for the
 * silent thread. That swap goes one way: nothing here returns to a device.
 */
#include "engine/audio/audio_output.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "base/clock.h"
#include "base/log.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_device.h"

namespace zv::audio {
namespace {

// A device whose callback has not come for this long is taken as gone (seconds of real time).
constexpr double kDeviceSilenceLimit = 0.5;

// Renders on its own thread by the machine's steady clock, as a device would, into nothing.
class SilentClock {
public:
    explicit SilentClock(Mixer& mixer) : thread_([this, &mixer] { Run(mixer); }) {}
    ~SilentClock() {
        {
            // Set under the lock so that it cannot fall between the thread's test of stop_ and its
            // sleep, where the wake-up would be missed.
            std::lock_guard guard(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    SilentClock(const SilentClock&) = delete;
    SilentClock& operator=(const SilentClock&) = delete;

private:
    void Run(Mixer& mixer) {
        SteadyClock clock;
        AudioPump pump(mixer, clock);
        // Half a buffer's time, 5333 microseconds for 512 frames at 48 kHz, so a due buffer waits
        // little longer than that.
        const auto period = std::chrono::microseconds(1'000'000LL * kMaxBufferFrames / kSampleRate / 2);
        std::unique_lock guard(lock_);
        while (!stop_) {
            // Unlocked while rendering, so the destructor can set stop_ meanwhile; its join still
            // waits for the round to finish.
            guard.unlock();
            pump.Pump();
            guard.lock();
            wake_.wait_for(guard, period, [this] { return stop_; });
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Declared last: the thread uses the members above as soon as it starts.
    std::thread thread_;
};

}  // namespace

struct AudioOutput::State {
    Mixer& mixer;
    const Clock& realClock;
    std::optional<AudioPump> manual;
    std::unique_ptr<SoundDevice> device;  // only while it plays
    std::optional<SilentClock> silent;
    Frames lastFrames = -1;
    double lastProgress = 0.0;

    State(Mixer& m, const Clock& real) : mixer(m), realClock(real) {}

    void Start(std::unique_ptr<SoundDevice> candidate) {
        // Counting starts before the device does, so one that starts but never calls back is also
        // given up after the limit.
        lastProgress = realClock.Seconds();
        lastFrames = mixer.DspFrames();
        if (candidate && candidate->Start(mixer)) {
            device = std::move(candidate);
        } else {
            silent.emplace(mixer);
        }
    }

    // Takes a moving DSP clock as the sign of life. If the frames last changed at 10.0 s, the
    // device is kept at 10.4 s and given up at 10.6 s. A slow game frame does not trip this while
    // the device renders, as the changed frame count resets lastProgress first.
    void WatchDevice() {
        const double now = realClock.Seconds();
        const Frames frames = mixer.DspFrames();
        if (frames != lastFrames) {
            lastFrames = frames;
            lastProgress = now;
        }
        if (!device->Lost() && now - lastProgress <= kDeviceSilenceLimit) return;
        log::Warning("The sound device was lost; the game goes on silent");
        // Stopped before the silent thread starts, so that the two do not render the same mixer at
        // once.
        device->Stop();
        device.reset();
        silent.emplace(mixer);  // the DSP clock goes on from where the device left it
    }
};

AudioOutput::AudioOutput(Mixer& mixer, const Clock& realClock, std::unique_ptr<SoundDevice> device)
    : state_(std::make_unique<State>(mixer, realClock)) {
    state_->Start(std::move(device));
}

AudioOutput::AudioOutput(Mixer& mixer, const Clock& realClock) : AudioOutput(mixer, realClock, MakeSdlSoundDevice()) {}

AudioOutput::AudioOutput(Mixer& mixer, ManualAudioClock manual) : state_(std::make_unique<State>(mixer, manual.clock)) {
    state_->manual.emplace(mixer, manual.clock);
}

// The mixer is only referenced, so it must outlive this object; rendering is ended here.
AudioOutput::~AudioOutput() {
    if (state_->device) state_->device->Stop();
    state_->silent.reset();
}

void AudioOutput::Update() {
    if (state_->manual) {
        state_->manual->Pump();
    } else if (state_->device) {
        state_->WatchDevice();
    }
}

AudioOutputInfo AudioOutput::Info() const {
    return AudioOutputInfo{.device = state_->device != nullptr,
                           .sampleRate = kSampleRate,
                           .bufferFrames = kMaxBufferFrames,
                           .bufferCount = state_->device ? state_->device->BufferCount() : 1};
}

}  // namespace zv::audio
