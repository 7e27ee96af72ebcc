/*
 * Fades the menu music toward a target volume and pauses it in silence. BGMBlocking counts
 * blockers and moves the target on the shared BGMManaging instance; BGMManaging::Update passes the
 * source's state to FadeMusic, then applies the volume and the pause or resume it returns.
 */
#include "play/audio/menu_music.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"

#include <cmath>

namespace zv {
namespace {
constexpr float kNear = 0.05f;    // closer than this to the target: snap onto it
constexpr float kSilent = 0.001f;
}  // namespace

int BGMBlocking::reentrant = 0;
BGMManaging* BGMManaging::instance = nullptr;

MusicFade FadeMusic(float volume, float targetVolume, float volumeRate, float realDt, bool transitionEnded,
                    bool playing, bool started) {
    MusicFade fade{volume};
    if (transitionEnded && playing) {
        if (std::fabs(targetVolume - volume) > kNear) {
            // With a rate of 3 and frames of 0.016 seconds a step is 0.048: from 0 toward 1 it
            // reaches 0.96 after 20 steps, and the next frame snaps to 1.
            fade.volume = volume + (targetVolume >= volume ? 1.0f : -1.0f) * volumeRate * realDt;
        } else {
            fade.volume = targetVolume;
        }
    }
    if (started) {
        // A silent volume alone is not enough to pause, or music about to fade in from 0 would be
        // stopped.
        if (fade.volume <= kSilent && targetVolume <= kSilent) fade.pause = true;
        else if (targetVolume > kSilent) fade.resume = true;
    }
    return fade;
}

float BGMBlocking::Block() {
    ++reentrant;
    if (BGMManaging::instance != nullptr && reentrant == 1) BGMManaging::instance->targetVolume = 0.0f;
    return BGMManaging::instance != nullptr ? BGMManaging::instance->targetVolume : 0.0f;
}

float BGMBlocking::Unblock(std::string_view activeScene) {
    // The count stops at 0, so an extra Unblock cannot cancel a later Block.
    if (reentrant > 0) --reentrant;
    float target = BGMManaging::instance != nullptr ? BGMManaging::instance->targetVolume : 0.0f;
    // After two Blocks the first Unblock leaves the count at 1 and the target as it is.
    if (reentrant == 0) {
        target = activeScene == "Challenge" || activeScene == "RankScenes" ? 0.0f : 1.0f;
        if (BGMManaging::instance != nullptr) BGMManaging::instance->targetVolume = target;
    }
    return target;
}

void BGMManaging::OnCreated() { instance = this; }

void BGMManaging::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void BGMManaging::Init() {
    // Without a source init_ stays false, so a later call can still start the music.
    if (init_ || source == nullptr) return;
    init_ = true;
    source->SetLoop(true);
    source->SetVolume(targetVolume);
    source->Play();
}

void BGMManaging::Update() {
    if (source == nullptr) return;
    const bool ended = transitionEnded == nullptr || transitionEnded();
    const auto dt = static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    const MusicFade fade =
        FadeMusic(source->Volume(), targetVolume, volumeRate, dt, ended, init_ && !paused_ && source->IsPlaying(), init_);
    source->SetVolume(fade.volume);
    if (fade.pause && !paused_) {
        source->Pause();
        paused_ = true;
    } else if (fade.resume && paused_) {
        source->UnPause();
        paused_ = false;
    }
}

}  // namespace zv
