#include "engine/audio/audio_output.h"

#include "base/clock.h"
#include "base/log.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/mixer.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace zv::audio {
namespace {

// A device whose callback has not come for this long is taken as gone (seconds of real time).
constexpr double kDeviceSilenceLimit = 0.5;
// SDL keeps one buffer in the callback and the driver about one more.
constexpr int kDeviceBufferCount = 2;

void SDLCALL FillDeviceBuffer(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    mixer->Render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float) * kChannels));
}

// Renders on its own thread by the machine's steady clock, as a device would, into nothing.
class SilentClock {
public:
    explicit SilentClock(Mixer& mixer) : thread_([this, &mixer] { Run(mixer); }) {}
    ~SilentClock() {
        {
            std::lock_guard guard(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void Run(Mixer& mixer) {
        SteadyClock clock;
        AudioPump pump(mixer, clock);
        const auto period = std::chrono::microseconds(1'000'000LL * kMaxBufferFrames / kSampleRate / 2);
        std::unique_lock guard(lock_);
        while (!stop_) {
            guard.unlock();
            pump.Pump();
            guard.lock();
            wake_.wait_for(guard, period, [this] { return stop_; });
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

struct AudioOutput::State {
    Mixer& mixer;
    const Clock& realClock;
    std::optional<AudioPump> manual;
    bool audioInit = false;
    SDL_AudioDeviceID device = 0;
    std::optional<SilentClock> silent;
    Frames lastFrames = -1;
    double lastProgress = 0.0;

    State(Mixer& m, const Clock& real) : mixer(m), realClock(real) {}

    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::Error("No sound: the audio system did not start ({}); the game goes on silent", SDL_GetError());
            return;
        }
        audioInit = true;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = kMaxBufferFrames;
        want.callback = FillDeviceBuffer;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            log::Error("No sound device could be opened ({}); the game goes on silent", SDL_GetError());
            return;
        }
        log::Info("Sound device opened: {} Hz, {} frames a buffer", kSampleRate, kMaxBufferFrames);
        lastProgress = realClock.Seconds();
        SDL_PauseAudioDevice(device, 0);
    }

    void CloseDevice() {
        if (device != 0) SDL_CloseAudioDevice(device);  // joins SDL's audio thread: no callback runs after it
        device = 0;
    }

    void WatchDevice() {
        const double now = realClock.Seconds();
        const Frames frames = mixer.DspFrames();
        if (frames != lastFrames) {
            lastFrames = frames;
            lastProgress = now;
        }
        const bool stopped = SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
        if (!stopped && now - lastProgress <= kDeviceSilenceLimit) return;
        log::Warning("The sound device was lost; the game goes on silent");
        CloseDevice();
        silent.emplace(mixer);
    }
};

AudioOutput::AudioOutput(Mixer& mixer, const Clock& realClock, const Clock* manualClock)
    : state_(std::make_unique<State>(mixer, realClock)) {
    if (manualClock) {
        state_->manual.emplace(mixer, *manualClock);
        return;
    }
    state_->OpenDevice();
    if (state_->device == 0) state_->silent.emplace(mixer);
}

AudioOutput::~AudioOutput() {
    state_->CloseDevice();
    state_->silent.reset();
    if (state_->audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Update() {
    if (state_->manual) {
        state_->manual->Pump();
    } else if (state_->device != 0) {
        state_->WatchDevice();
    }
}

AudioOutputInfo AudioOutput::Info() const {
    return AudioOutputInfo{.device = state_->device != 0,
                           .sampleRate = kSampleRate,
                           .bufferFrames = kMaxBufferFrames,
                           .bufferCount = state_->device != 0 ? kDeviceBufferCount : 1};
}

}  // namespace zv::audio
