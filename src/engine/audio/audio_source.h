// The game thread's handle of one voice of the mixer: a clip, a position, and when and how loud it sounds.
// Every call only records the change and queues it for the audio thread, so it never waits.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"

namespace zv::audio {

class AudioFilter;
class Mixer;

class AudioSource {
public:
    AudioSource() = default;  // holds no voice: every call does nothing, every query reads as stopped
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();  // stops the voice and gives it back

    explicit operator bool() const { return mixer_ != nullptr; }

    // Stops the source and puts the position at the clip's start.
    void SetClip(ClipPtr clip);
    [[nodiscard]] ClipPtr Clip() const;

    // Each plays from the current position: the one set, the one a pause kept, or the start.
    void Play();                            // at the next buffer
    void PlayAt(Frames dspFrame);           // its first frame sounds exactly at this DSP frame (at once if passed)
    void PlayScheduled(double dspSeconds);  // the same in seconds of the DSP clock
    void PlayDelayed(double seconds);       // this long after the audio thread takes the request

    void Stop();   // and back to the start
    void Pause();  // keeps the position
    void UnPause();

    void SetPositionFrames(Frames position);
    void SetPositionSeconds(double seconds);
    [[nodiscard]] Frames PositionFrames() const;
    [[nodiscard]] double PositionSeconds() const;

    void SetLoop(bool loop);
    [[nodiscard]] bool Loop() const;
    void SetVolume(float volume);
    [[nodiscard]] float Volume() const;

    // From a play request (also while its start is still scheduled) until stopped, paused or the clip ended.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsPaused() const;

    // Filters run in the order added, after the volume, for every buffer even when nothing sounds.
    void AddFilter(std::shared_ptr<AudioFilter> filter);
    void RemoveFilter(const AudioFilter* filter);

private:
    friend class Mixer;
    AudioSource(Mixer* mixer, int voice) : mixer_(mixer), voice_(voice) {}
    void Release();

    Mixer* mixer_ = nullptr;
    int voice_ = -1;
};

}  // namespace zv::audio
