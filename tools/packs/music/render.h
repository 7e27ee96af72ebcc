// Plays a score through a General MIDI sound font into 48 kHz stereo samples.
#pragma once

#include <filesystem>
#include <vector>

namespace zv::packs::music {

struct Score;

inline constexpr int kSampleRate = 48000;

// Interleaved stereo, left first.
struct Pcm {
    std::vector<float> samples;
    [[nodiscard]] std::size_t Frames() const { return samples.size() / 2; }
};

struct RenderSettings {
    std::filesystem::path soundFont;
    double tailSeconds = 3.0;  // rendered after the last bar so that reverb and releases ring out
    double fadeSeconds = 2.0;  // faded at the very end of that tail
};

// The sound font that the build uses when none is named: the small General MIDI set of the Debian package.
[[nodiscard]] std::filesystem::path FindSoundFont();

// Renders the whole score; sample 0 is the first downbeat. Throws std::runtime_error when the sound font cannot be
// loaded or lacks a voice's program.
[[nodiscard]] Pcm RenderScore(const Score& score, const RenderSettings& settings);

// The sample at which a pulse of the score sounds.
[[nodiscard]] long long PulseSample(const Score& score, long long pulse);

}  // namespace zv::packs::music
