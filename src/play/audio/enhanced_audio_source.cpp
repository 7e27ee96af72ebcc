/*
 * Starts, pauses and times the song through a voice and a timeline matcher. Play mutes the voice
 * and schedules it, and Update, called each frame, ends the lead-in once the DSP clock reaches the
 * scheduled moment.
 */
#include "play/audio/enhanced_audio_source.h"

#include "play/audio/audio_touch_timeline_matcher.h"
#include "play/audio/song_voice.h"

namespace zv {

float EnhancedAudioSource::time() const {
    return pausing_ ? timeOnPause_ : static_cast<float>(matcher_->audioTime.Timeline());
}

float EnhancedAudioSource::length() const { return static_cast<float>(voice_->Length()); }

bool EnhancedAudioSource::isInternalSourcePlaying() const { return voice_->IsPlaying(); }

// The voice counts as playing from the request on, so the second test rules out the lead-in.
bool EnhancedAudioSource::isPlaying() const { return voice_->IsPlaying() && voice_->DspNow() >= schedule_; }

bool EnhancedAudioSource::HasClip() const { return voice_->HasClip(); }

double EnhancedAudioSource::Play(float audioTime, double bufferTime) {
    schedule_ = voice_->DspNow() + bufferTime;
    // The volume to give back is the one saved before any lead-in began, never the muted one.
    const float volume = pending_ ? pending_->volume : voice_->Volume();
    pending_ = PendingStart{schedule_, volume};
    voice_->SetVolume(0.0f);
    voice_->SetPosition(audioTime);
    scheduledAudioTime_ = audioTime;
    voice_->PlayScheduled(schedule_);
    matcher_->MusicStartPoint(schedule_, audioTime);
    isLogicallyPlaying_ = true;
    return schedule_;
}

void EnhancedAudioSource::Update() {
    if (!pending_ || voice_->DspNow() < pending_->at) return;
    voice_->SetVolume(pending_->volume);
    pending_.reset();
    // A Pause during the lead-in leaves the start pending: the volume still comes back here, but
    // the clock stays frozen.
    if (isLogicallyPlaying_) pausing_ = false;
}

void EnhancedAudioSource::Pause() {
    // Unpause starts again from this position, so it is read before the voice stops.
    timeOnPause_ = static_cast<float>(voice_->Position());
    voice_->Stop();
    pausing_ = true;
    isLogicallyPlaying_ = false;
}

void EnhancedAudioSource::Stop() {
    voice_->Stop();
    isLogicallyPlaying_ = false;
}

}  // namespace zv
