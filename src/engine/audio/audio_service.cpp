#include "engine/audio/audio_service.h"

#include "base/signal.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio/mixer.h"
#include "engine/scene/world.h"

namespace zv {

struct AudioService::Hook {
    Connection frame;
};

AudioService::AudioService(World& world)
    : mixer_(std::make_unique<audio::Mixer>()),
      loader_(std::make_unique<audio::ClipLoader>()),
      hook_(std::make_unique<Hook>()) {
    // Early in the frame, so that everything after it reads this frame's clock and releases.
    hook_->frame = world.AddSystem(FramePhase::Input, -100, [this] {
        mixer_->Update();
        if (output_) output_->Update();
    });
}

AudioService::~AudioService() {
    output_.reset();  // stops the device or the silent clock before the mixer goes
    loader_.reset();
}

void AudioService::UseDevice(const Clock& realClock) {
    output_.reset();
    output_ = std::make_unique<audio::AudioOutput>(*mixer_, realClock);
}

void AudioService::UseManualClock(const Clock& clock) {
    output_.reset();
    output_ = std::make_unique<audio::AudioOutput>(*mixer_, audio::ManualAudioClock{clock});
}

}  // namespace zv
