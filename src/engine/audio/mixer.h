// The one mixer of the game. The game thread makes sources and plays one-shots; the audio thread (or a manual
// driver) calls Render, which mixes every voice, runs the filters and counts frames: that count is the DSP clock.
// Render never allocates, decodes or takes a lock; the two threads meet only in a lock-free queue and atomics.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/audio/audio_source.h"

namespace zv::audio {

class AudioFilter;

inline constexpr int kMaxSources = 128;
inline constexpr int kOneShotVoices = 32;  // the oldest one-shot gives way when all sound
inline constexpr int kMaxFiltersPerVoice = 4;

// It outlives its sources and its output.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- game thread ---

    // A source that holds no voice when all kMaxSources are taken (logged).
    [[nodiscard]] AudioSource CreateSource();

    // Plays a loaded clip once from its start at the next buffer, on a voice of its own.
    void PlayOneShot(ClipPtr clip, float volume = 1.0f);

    // Filters on the whole mix, run after every source's.
    void AddOutputFilter(std::shared_ptr<AudioFilter> filter);
    void RemoveOutputFilter(const AudioFilter* filter);

    // Once a frame: hands over requests the queue could not take, frees clips and filters the audio thread has let
    // go of, and logs filters that failed.
    void Update();

    // --- any thread ---

    // The DSP clock: frames rendered so far, at kSampleRate.
    [[nodiscard]] Frames DspFrames() const;
    [[nodiscard]] double DspSeconds() const;

    // --- audio thread: one caller at a time ---

    // Fills `frames` interleaved stereo frames, in mixes of at most kMaxBufferFrames.
    void Render(float* out, int frames);

private:
    friend class AudioSource;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zv::audio
