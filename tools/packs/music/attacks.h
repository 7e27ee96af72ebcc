// How soon each voice of a score is heard after its notes begin, measured in what a player decodes. Chart notes
// belong on voices whose sounds arrive within a few milliseconds of the score's time; pads and bowed strings swell
// in too slowly to be hit on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zv::packs::music {

struct Score;

inline constexpr double kOnsetWindow = 0.005;  // seconds: how close a sound must come to its note's time

struct VoiceAttack {
    std::string voice;
    int notes = 0;            // clear starts measured: distinct, rising out of quiet
    double medianDelay = 0;   // seconds from the note's time to its sound reaching half its height
    double withinWindow = 0;  // share of notes heard within kOnsetWindow of their time, 0..1
};

// Renders each voice alone, encodes and decodes it, and measures every note start. Slow: one render per voice.
[[nodiscard]] std::vector<VoiceAttack> MeasureAttacks(const Score& score, const std::filesystem::path& soundFont);

}  // namespace zv::packs::music
