/*
 * Turns calls on a handle into commands for a voice, keeping the game thread's view of it in the
 * voice's Record. Setters change the record at once and send the matching command, so queries such
 * as Loop and Volume answer without the audio thread. A handle is just a mixer pointer and a voice
 * index, and a null pointer makes it empty. Since releasing goes through the mixer, the mixer must
 * outlive every handle that still holds a voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <utility>

#include "engine/audio/mixer_state.h"

namespace zv::audio {

// The other handle is left empty, so the voice is released only once.
AudioSource::AudioSource(AudioSource&& other) noexcept
    : mixer_(std::exchange(other.mixer_, nullptr)), voice_(std::exchange(other.voice_, -1)) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    // Without this test a self-move would release the voice it is meant to keep.
    if (this != &other) {
        Release();
        mixer_ = std::exchange(other.mixer_, nullptr);
        voice_ = std::exchange(other.voice_, -1);
    }
    return *this;
}

AudioSource::~AudioSource() {
    Release();
}

// Leaves the handle empty, so releasing it again does nothing.
void AudioSource::Release() {
    if (!mixer_) return;
    mixer_->state_->ReleaseVoice(voice_);
    mixer_ = nullptr;
    voice_ = -1;
}

void AudioSource::SetClip(ClipPtr clip) {
    if (mixer_) mixer_->state_->SetClip(voice_, std::move(clip));
}

ClipPtr AudioSource::Clip() const {
    return mixer_ ? mixer_->state_->records[voice_].clip : nullptr;
}

void AudioSource::Play() {
    if (mixer_) mixer_->state_->Play(voice_, StartKind::Now, 0);
}

void AudioSource::PlayAt(Frames dspFrame) {
    if (mixer_) mixer_->state_->Play(voice_, StartKind::At, dspFrame);
}

void AudioSource::PlayScheduled(double dspSeconds) {
    PlayAt(SecondsToFrames(dspSeconds));
}

void AudioSource::PlayDelayed(double seconds) {
    // Sent as a length, not as a DSP frame: 0.25 s is 12000 frames. A negative delay counts as
    // none.
    if (mixer_) mixer_->state_->Play(voice_, StartKind::Delayed, std::max<Frames>(0, SecondsToFrames(seconds)));
}

void AudioSource::Stop() {
    if (!mixer_) return;
    Record& record = mixer_->state_->records[voice_];
    mixer_->state_->Send(voice_, Command{.op = Op::Stop});
    record.playing = record.paused = false;
    record.expectedPosition = 0;
}

void AudioSource::Pause() {
    // Only a playing source can become paused; otherwise UnPause would start one that had been
    // stopped.
    if (!mixer_ || !IsPlaying()) return;
    Record& record = mixer_->state_->records[voice_];
    mixer_->state_->Send(voice_, Command{.op = Op::Pause});
    record.playing = false;
    record.paused = true;
}

// Resumes through Play, which asks for a start now: a source paused before its scheduled start
// does not get that time back.
void AudioSource::UnPause() {
    if (mixer_ && mixer_->state_->records[voice_].paused) Play();
}

// Clamped to the clip, its end included: with 48000 frames, 60000 becomes 48000 and -5 becomes 0.
// Without a clip the length is 0 and so is every position, so the clip has to be set first.
void AudioSource::SetPositionFrames(Frames position) {
    if (!mixer_) return;
    Record& record = mixer_->state_->records[voice_];
    const Frames length = record.clip ? record.clip->FrameCount() : 0;
    const Frames clamped = std::clamp<Frames>(position, 0, length);
    mixer_->state_->Send(voice_, Command{.op = Op::Seek, .frames = clamped});
    record.expectedPosition = clamped;
}

void AudioSource::SetPositionSeconds(double seconds) {
    SetPositionFrames(SecondsToFrames(seconds));
}

Frames AudioSource::PositionFrames() const {
    return mixer_ ? mixer_->state_->VoicePosition(voice_) : 0;
}

double AudioSource::PositionSeconds() const {
    return FramesToSeconds(PositionFrames());
}

void AudioSource::SetLoop(bool loop) {
    if (!mixer_) return;
    mixer_->state_->records[voice_].loop = loop;
    mixer_->state_->Send(voice_, Command{.op = Op::SetLoop, .flag = loop});
}

bool AudioSource::Loop() const {
    return mixer_ && mixer_->state_->records[voice_].loop;
}

void AudioSource::SetVolume(float volume) {
    if (!mixer_) return;
    mixer_->state_->records[voice_].volume = volume;
    mixer_->state_->Send(voice_, Command{.op = Op::SetVolume, .volume = volume});
}

float AudioSource::Volume() const {
    return mixer_ ? mixer_->state_->records[voice_].volume : 1.0f;
}

bool AudioSource::IsPlaying() const {
    return mixer_ && mixer_->state_->VoicePlaying(voice_);
}

bool AudioSource::IsPaused() const {
    return mixer_ && mixer_->state_->records[voice_].paused;
}

void AudioSource::AddFilter(std::shared_ptr<AudioFilter> filter) {
    if (mixer_) mixer_->state_->AddFilter(voice_, std::move(filter));
}

// The filter is named by its address, so the caller needs to keep only a plain pointer to it.
void AudioSource::RemoveFilter(const AudioFilter* filter) {
    if (mixer_) mixer_->state_->RemoveFilter(voice_, filter);
}

}  // namespace zv::audio
