// Hit sounds on the engine's mixer: one source for the hit sounds (one voice, restarted by each sound) and one
// looping source for the hold sound, each at the volume the player asks for, for the whole sound.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "play/audio/hit_sounds.h"

#include <array>

namespace zv {

namespace audio {
class Mixer;
}

struct HitSoundClips {
    std::array<audio::ClipPtr, kSfxCount> audioClips;  // by SFX slot
    audio::ClipPtr longClip;
};

class MixerHitSoundOutput final : public HitSoundOutput {
public:
    MixerHitSoundOutput(audio::Mixer& mixer, HitSoundClips clips);

    void PlayHit(int slot, std::optional<float> volume) override;
    void PlayLong(float volume) override;
    void StopLong() override;

private:
    HitSoundClips clips_;
    audio::AudioSource audioSource_;
    audio::AudioSource longSource_;
    float ownVolume_ = 1.0f;
};

}  // namespace zv
