#include "packs/music/attacks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "packs/music/opus_codec.h"
#include "packs/music/render.h"
#include "packs/music/score.h"

namespace zv::packs::music {
namespace {

constexpr double kLookAhead = 0.08;       // seconds after the note's time in which its sound must peak
constexpr double kEarliest = 0.005;       // seconds before the note's time that still count as its sound
constexpr double kQuietBefore = 0.03;     // seconds before that which must be quiet for the rise to be clear
constexpr float kClearRise = 0.25f;       // the level before may be at most this part of the note's height
constexpr std::size_t kLevelFrames = 48;  // 1 ms windows of the level envelope
constexpr int kBitsPerSecond = 128000;

float LevelAt(const Pcm& pcm, std::size_t frame) {
    float level = 0;
    for (std::size_t i = frame; i < std::min(frame + kLevelFrames, pcm.Frames()); ++i) {
        level = std::max({level, std::abs(pcm.samples[i * 2]), std::abs(pcm.samples[i * 2 + 1])});
    }
    return level;
}

// Seconds from `time` until the sound reaches half of its height over the look-ahead; none when nothing sounds
// or the note does not stand out from what rang before it.
std::optional<double> DelayAt(const Pcm& pcm, double time) {
    const auto frameOf = [](double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate); };
    float height = 0;
    for (std::size_t f = frameOf(time); f < frameOf(time + kLookAhead); f += kLevelFrames / 4)
        height = std::max(height, LevelAt(pcm, f));
    if (height < 1e-4f) return std::nullopt;
    // A start over a voice still ringing shows no rise of its own; only clear rises are measured.
    float before = 0;
    for (std::size_t f = frameOf(time - kQuietBefore); f < frameOf(time - kEarliest); f += kLevelFrames / 4)
        before = std::max(before, LevelAt(pcm, f));
    if (before > kClearRise * height) return std::nullopt;
    for (std::size_t f = frameOf(time - kEarliest); f < frameOf(time + kLookAhead); ++f) {
        if (LevelAt(pcm, f) >= 0.5f * height) return static_cast<double>(f) / kSampleRate - time;
    }
    return std::nullopt;
}

}  // namespace

std::vector<VoiceAttack> MeasureAttacks(const Score& score, const std::filesystem::path& soundFont) {
    std::vector<VoiceAttack> attacks;
    for (std::size_t v = 0; v < score.voices.size(); ++v) {
        Score solo = score;
        std::erase_if(solo.notes, [&](const Note& note) { return note.voice != static_cast<int>(v); });
        VoiceAttack attack{.voice = score.voices[v].name};
        if (solo.notes.empty()) {
            attacks.push_back(attack);
            continue;
        }
        const Pcm decoded =
            DecodeAudio(EncodeOggOpus(RenderScore(solo, {.soundFont = soundFont, .tailSeconds = 1.0}), kBitsPerSecond));
        std::set<std::int64_t> starts;
        for (const Note& note : solo.notes) starts.insert(note.pulse);
        std::vector<double> delays;
        for (std::int64_t pulse : starts) {
            const double time = score.Seconds(pulse);
            // A start right after another one of this voice is masked by it; measure the clear ones.
            const auto next = starts.upper_bound(pulse);
            if (next != starts.end() && score.Seconds(*next) - time < kLookAhead) continue;
            if (const std::optional<double> delay = DelayAt(decoded, time)) delays.push_back(*delay);
        }
        attack.notes = static_cast<int>(delays.size());
        if (!delays.empty()) {
            std::vector<double> sorted = delays;
            std::sort(sorted.begin(), sorted.end());
            attack.medianDelay = sorted[sorted.size() / 2];
            attack.withinWindow =
                static_cast<double>(
                    std::count_if(delays.begin(), delays.end(), [](double d) { return std::abs(d) <= kOnsetWindow; })) /
                static_cast<double>(delays.size());
        }
        attacks.push_back(attack);
    }
    return attacks;
}

}  // namespace zv::packs::music
