/*
 * Plays the mixer through SDL's default output device. Start brings up SDL audio once, opens the
 * device and unpauses it; from then on SDL's thread calls FillDeviceBuffer, which has the mixer
 * render straight into SDL's buffer. The mixer is passed as a bare pointer, so it must stay alive
 * until Stop returns.
 */
#include <SDL.h>

#include "base/log.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_device.h"

namespace zv::audio {
namespace {

// SDL keeps one buffer in the callback and the driver about one more.
constexpr int kDeviceBufferCount = 2;

void SDLCALL FillDeviceBuffer(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // SDL gives the length in bytes: 8192 bytes of stereo float are 1024 frames.
    mixer->Render(reinterpret_cast<float*>(stream), length / static_cast<int>(sizeof(float) * kChannels));
}

class SdlSoundDevice final : public SoundDevice {
public:
    ~SdlSoundDevice() override {
        // The device must be closed before the audio subsystem shuts down.
        Stop();
        if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Start(Mixer& mixer) override {
        if (!audioInit_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log::Error("No sound: the audio system did not start ({}); the game goes on silent", SDL_GetError());
            return false;
        }
        // Remembered across restarts, so one SDL_InitSubSystem is matched by one
        // SDL_QuitSubSystem.
        audioInit_ = true;
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = kChannels;
        want.samples = kMaxBufferFrames;
        want.callback = FillDeviceBuffer;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts for the card, so every callback is exactly the mixer's format.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            log::Error("No sound device could be opened ({}); the game goes on silent", SDL_GetError());
            return false;
        }
        log::Info("Sound device opened: {} Hz, {} frames a buffer", kSampleRate, kMaxBufferFrames);
        // SDL opens devices paused; no callback runs before this.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    bool Lost() const override { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED; }

    void Stop() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // joins SDL's audio thread
        // Zero is never a valid device id, so it marks a closed device, and a second Stop does
        // nothing.
        device_ = 0;
    }

    int BufferCount() const override { return kDeviceBufferCount; }

private:
    bool audioInit_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<SoundDevice> MakeSdlSoundDevice() {
    return std::make_unique<SdlSoundDevice>();
}

}  // namespace zv::audio
