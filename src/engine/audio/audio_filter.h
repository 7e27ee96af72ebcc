// A callback that sees one source's sound (or the whole output) for every buffer, on the audio thread.
// It runs in silence too, so a clock built on it never stops while the song waits for its start.
#pragma once

#include <span>

#include "engine/audio/audio_format.h"

namespace zv::audio {

struct FilterBuffer {
    std::span<float> samples;  // interleaved, `channels` values per frame; a filter may change them
    int channels = kChannels;
    int sampleRate = kSampleRate;
    Frames dspFrame = 0;  // the DSP clock at the first frame of this buffer

    [[nodiscard]] int FrameCount() const { return static_cast<int>(samples.size()) / channels; }
    [[nodiscard]] double DspSeconds() const { return FramesToSeconds(dspFrame); }
};

// Runs on the audio thread: it must not allocate, block on a lock the game thread may hold long, or log.
// An exception thrown from Process detaches the filter; the mixer reports it on the game thread.
class AudioFilter {
public:
    virtual ~AudioFilter() = default;
    virtual void Process(const FilterBuffer& buffer) = 0;
};

}  // namespace zv::audio
