/*
 * Plays hit and hold clips on two separate mixer sources, so a hit does not cut off a running hold
 * sound.
 */
#include "play/audio/hit_sound_mixer_output.h"

#include "engine/audio/mixer.h"

namespace zv {

MixerHitSoundOutput::MixerHitSoundOutput(audio::Mixer& mixer, HitSoundClips clips)
    : clips_(std::move(clips)), audioSource_(mixer.CreateSource()), longSource_(mixer.CreateSource()) {
    longSource_.SetLoop(true);
}

void MixerHitSoundOutput::PlayHit(int slot, std::optional<float> volume) {
    // A slot outside 0 to 4, or one without a clip, returns before the source is touched, so a
    // sound already running there goes on.
    if (slot < 0 || slot >= kSfxCount || !clips_.audioClips[static_cast<size_t>(slot)]) return;
    audioSource_.SetClip(clips_.audioClips[static_cast<size_t>(slot)]);
    // The level stays for the whole sound: it is set before the start and left there.
    audioSource_.SetVolume(volume.value_or(ownVolume_));
    audioSource_.Play();
}

void MixerHitSoundOutput::PlayLong(float volume) {
    if (!clips_.longClip) return;
    longSource_.SetClip(clips_.longClip);
    longSource_.SetLoop(true);
    longSource_.SetVolume(volume);
    longSource_.Play();
}

void MixerHitSoundOutput::StopLong() { longSource_.Stop(); }

}  // namespace zv
