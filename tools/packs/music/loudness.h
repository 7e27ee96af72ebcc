// Loudness and peaks of rendered audio, and the limiter that brings every track to one loudness without clipping.
#pragma once

#include <vector>

namespace zv::packs::music {

struct Pcm;

// Integrated loudness in LUFS (K-weighted, 400 ms blocks, absolute and relative gates) of 48 kHz stereo.
// Silence gives -70 or less.
[[nodiscard]] double IntegratedLoudness(const Pcm& pcm);

// Largest absolute sample, linear.
[[nodiscard]] float SamplePeak(const Pcm& pcm);

// Scales the audio to `targetLufs` and holds every sample at or under `ceiling` (linear) with a look-ahead limiter,
// so that loud hits are turned down smoothly instead of clipped. Returns the loudness reached.
double Normalise(Pcm& pcm, double targetLufs, float ceiling);

// Fades in over `inSeconds` and out over `outSeconds` (squared ramps).
void Fade(Pcm& pcm, double inSeconds, double outSeconds);

}  // namespace zv::packs::music
