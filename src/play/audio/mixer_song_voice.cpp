/*
 * Answers the song clock's questions about clip, length and time from one mixer source and its
 * mixer; without a clip the length is 0.
 */
#include "play/audio/mixer_song_voice.h"

#include "engine/audio/mixer.h"

namespace zv {

MixerSongVoice::MixerSongVoice(audio::Mixer& mixer) : mixer_(&mixer), source_(mixer.CreateSource()) {}

bool MixerSongVoice::HasClip() const { return source_.Clip() != nullptr; }

double MixerSongVoice::Length() const {
    const audio::ClipPtr clip = source_.Clip();
    return clip ? clip->LengthSeconds() : 0.0;
}

double MixerSongVoice::DspNow() const { return mixer_->DspSeconds(); }

}  // namespace zv
