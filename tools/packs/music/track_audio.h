// The whole way from a score to the two audio files of a track, its music and its preview, with the measurements
// that show they are evenly loud, unclipped and in time.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zv::packs::music {

struct Score;

inline constexpr double kTargetLufs = -15.0;
inline constexpr float kCeiling = 0.8f;  // -1.9 dBFS before encoding; the codec may overshoot a little
inline constexpr int kMusicBitsPerSecond = 128000;
inline constexpr int kPreviewBitsPerSecond = 96000;
inline constexpr double kPreviewSeconds = 20.0;
inline constexpr int kMaxAlignmentFrames = 48;     // 1 ms: decoded audio must line up with the render
inline constexpr double kLoudnessTolerance = 1.0;  // LU off the target that a track may end up

struct TrackAudio {
    std::string music;        // Ogg Opus
    std::string preview;      // Ogg Opus
    double seconds = 0;       // length of the music
    double loudness = 0;      // LUFS of the music
    float peak = 0;           // largest decoded sample of the music
    int alignmentFrames = 0;  // offset of the decoded music against the render; 0 when the pre-skip is honoured
    double previewStart = 0;  // where in the music the preview begins, seconds
    std::vector<std::pair<std::string, double>> sectionLoudness;  // LUFS of each section as played, in form order
};

// Renders, levels, encodes and checks. Throws std::runtime_error when the decoded music would clip, would not line
// up with the score's times, or could not be brought to the target loudness.
[[nodiscard]] TrackAudio MakeTrackAudio(const Score& score, const std::filesystem::path& soundFont);

}  // namespace zv::packs::music
