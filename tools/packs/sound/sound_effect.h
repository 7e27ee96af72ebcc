// Short sounds made from a few synthesised layers (hit sounds, interface sounds), written as text and rendered to
// 48 kHz mono WAV that starts sounding on its first sample.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv::packs {

inline constexpr int kEffectSampleRate = 48000;
inline constexpr int kMaxLeadingSilenceFrames = 48;  // 1 ms: a hit sound must answer the touch at once

// Parses and renders a sound-effect text; throws std::runtime_error naming "file:line" for a fault, and when the
// result would begin with silence.
[[nodiscard]] std::vector<float> RenderSoundEffect(std::string_view text, std::string_view fileName);

// 16-bit PCM WAV of mono samples in -1..1.
[[nodiscard]] std::string EncodeWav(const std::vector<float>& samples, int sampleRate);

// Index of the first sample whose level reaches 1 % of the peak; the length when all are silent.
[[nodiscard]] std::size_t LeadingSilence(const std::vector<float>& samples);

}  // namespace zv::packs
