// The one output format of the mixer: every clip is converted to it when decoded, so mixing never converts.
#pragma once

#include <cstdint>

namespace zv::audio {

inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 2;
// The most frames one mix (and one filter call) covers: about 10.7 ms at 48 kHz.
inline constexpr int kMaxBufferFrames = 512;

// A position on the DSP clock or in a clip, in sample frames at kSampleRate.
using Frames = int64_t;

[[nodiscard]] constexpr double FramesToSeconds(Frames frames) {
    return static_cast<double>(frames) / kSampleRate;
}

// Rounds to the nearest frame, ties to even, so that seconds that came from frames come back unchanged.
[[nodiscard]] Frames SecondsToFrames(double seconds);

}  // namespace zv::audio
