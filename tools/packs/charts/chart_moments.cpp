/*
 * Turns a score's notes into a pulse-ordered list of weighted moments. ChooseVoices runs first: it
 * picks the voices whose measured delays lie close enough together to share one offset, and hands
 * that offset back with them. AnalyseMoments then gives each kept voice a role, folds notes on the
 * same pulse into one Moment and measures how full each section is. Weights come last, in a second
 * pass, because they use the section energies, which are known once all notes have been folded in.
 * With no playable voice the result has no moments and an offset of 0.
 */
#include "packs/charts/chart_moments.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "packs/music/score.h"

namespace zv::packs::charts {
namespace {

constexpr double kMaxDelaySpread = 0.008;  // seconds: the used voices' delays all lie within this of each other
// WriteChartText prints the offset with four decimals, so a value on this step reaches the chart
// text unchanged.
constexpr double kOffsetStep = 0.0001;     // the chart's offset is written in tenths of a millisecond
constexpr int kHeardVelocity = 56;         // drum hits softer than this (ghosts) are felt, not played
constexpr int kBassCeiling = 52;           // a voice whose notes average below this pitch is a bass

enum class Role { Drums, Bass, Melody, Harmony };

enum class Drum { Kick, Snare, Crash, Hat, Tom, Perc };

// A key that is not listed becomes Perc, so an unfamiliar drum still makes a moment, with a small
// weight, instead of being dropped.
Drum DrumOf(int key) {
    switch (key) {
        case 35:
        case 36: return Drum::Kick;
        case 37:
        case 38:
        case 39:
        case 40: return Drum::Snare;
        case 49:
        case 52:
        case 55:
        case 57: return Drum::Crash;
        case 42:
        case 44:
        case 46:
        case 51:
        case 53:
        case 59: return Drum::Hat;
        case 41:
        case 43:
        case 45:
        case 47:
        case 48:
        case 50: return Drum::Tom;
        default: return Drum::Perc;
    }
}

// The tests run from strongest to weakest because a downbeat also passes the beat and half-beat
// tests. Bars are counted from pulse 0 with one length for the whole score.
int StrengthAt(const music::Score& score, std::int64_t pulse) {
    const std::int64_t inBar = pulse % score.PulsesPerBar();
    if (inBar == 0) return 3;
    if (inBar % music::kPulsesPerBeat == 0) return 2;
    if (inBar % (music::kPulsesPerBeat / 2) == 0) return 1;
    return 0;
}

// The voices kept: playable ones whose delays fit one chart offset, preferring the window that holds most notes.
std::vector<int> ChooseVoices(const music::Score& score, const std::vector<VoiceDelay>& delays, double& offset) {
    std::vector<std::pair<int, double>> playable;  // voice index, delay
    std::vector<int> counts(score.voices.size(), 0);
    for (const music::Note& note : score.notes) ++counts[note.voice];
    for (std::size_t v = 0; v < score.voices.size(); ++v) {
        for (const VoiceDelay& delay : delays) {
            // A voice without notes is left out here, so it can neither anchor a window nor shift
            // the offset.
            if (delay.voice == score.voices[v].name && IsPlayableVoice(delay) && counts[v] > 0) {
                playable.emplace_back(static_cast<int>(v), delay.seconds);
            }
        }
    }
    std::vector<int> best;
    double bestLow = 0, bestHigh = 0;
    int bestNotes = -1;
    // Each playable delay is tried as the low edge of a window. That is enough, since the fullest
    // window can be slid up until it starts at one of its members. Delays of 1, 4 and 9.5 ms give
    // the windows {1, 4}, {4, 9.5} and {9.5}, and the note counts decide between them.
    for (const auto& [anchor, low] : playable) {
        std::vector<int> chosen;
        double high = low;
        int notes = 0;
        for (const auto& [voice, seconds] : playable) {
            if (seconds >= low && seconds <= low + kMaxDelaySpread) {
                chosen.push_back(voice);
                high = std::max(high, seconds);
                notes += counts[voice];
            }
        }
        // On equal note counts the earlier window stays, which keeps the choice repeatable.
        if (notes > bestNotes) {
            bestNotes = notes;
            best = chosen;
            bestLow = low;
            bestHigh = high;
        }
    }
    // The offset is the middle of the delays really present, not of the full window, so the
    // earliest and latest voice miss it by about the same amount. Delays of 1.21 and 4.63 ms have
    // their middle at 2.92 ms, which rounds to 2.9 ms.
    offset = std::round((bestLow + bestHigh) / 2.0 / kOffsetStep) * kOffsetStep;
    std::sort(best.begin(), best.end());
    return best;
}

}  // namespace

bool IsPlayableVoice(const VoiceDelay& delay) {
    // Half height within this of the note's time: a struck, plucked or blown-hard sound whose onset the chart's
    // offset can meet. Swelling pads, bowed strings and choirs arrive tens of milliseconds late and smeared.
    constexpr double kLatest = 0.010;
    // A default VoiceDelay has a delay of 0, which would pass the range test, so the measured
    // count is what keeps out a voice nothing was measured for.
    return delay.measured > 0 && delay.seconds >= 0 && delay.seconds <= kLatest;
}

MomentAnalysis AnalyseMoments(const music::Score& score, const std::vector<VoiceDelay>& delays) {
    MomentAnalysis analysis;
    const std::vector<int> voices = ChooseVoices(score, delays, analysis.offset);
    for (int v : voices) analysis.voices.push_back(score.voices[v].name);

    // Roles: drums by kit; among the pitched, the lowest on average is the bass when it sits low, and the
    // highest is the melody.
    std::map<int, Role> roles;
    // Holds pitch sums at first; the loop over the kept pitched voices turns their entries into
    // means before comparing them.
    std::map<int, double> meanPitch;
    std::map<int, int> noteCount;
    for (const music::Note& note : score.notes) {
        meanPitch[note.voice] += note.pitch;
        ++noteCount[note.voice];
    }
    int lowest = -1, highest = -1;
    for (int v : voices) {
        if (score.voices[v].kit) {
            roles[v] = Role::Drums;
            continue;
        }
        roles[v] = Role::Harmony;
        meanPitch[v] /= std::max(1, noteCount[v]);
        if (lowest < 0 || meanPitch[v] < meanPitch[lowest]) lowest = v;
        if (highest < 0 || meanPitch[v] > meanPitch[highest]) highest = v;
    }
    // Means of 40, 60 and 72 become bass, harmony and melody; 60 and 72 alone become harmony and
    // melody, as neither is low enough for a bass. A single pitched voice is both lowest and
    // highest, and the ceiling decides: 45 makes it the bass, 60 the melody.
    if (lowest >= 0 && meanPitch[lowest] < kBassCeiling) roles[lowest] = Role::Bass;
    if (highest >= 0 && highest != lowest) roles[highest] = Role::Melody;
    if (highest >= 0 && highest == lowest && meanPitch[highest] >= kBassCeiling) roles[highest] = Role::Melody;

    std::map<std::int64_t, Moment> byPulse;
    // The range starts inside out so that the first melody note sets both ends.
    analysis.melodyLow = 127;
    analysis.melodyHigh = 0;
    for (const music::Note& note : score.notes) {
        const auto role = roles.find(note.voice);
        if (role == roles.end()) continue;
        // Both skips must come before byPulse is indexed, because indexing creates the entry and
        // would leave an empty moment behind.
        if (role->second == Role::Drums && note.velocity < kHeardVelocity) continue;
        Moment& moment = byPulse[note.pulse];
        moment.pulse = note.pulse;
        moment.section = note.section;
        moment.loudness = std::max(moment.loudness, note.velocity);
        switch (role->second) {
            case Role::Drums:
                switch (DrumOf(note.pitch)) {
                    case Drum::Kick: moment.kick = true; break;
                    case Drum::Snare: moment.snare = true; break;
                    case Drum::Crash: moment.crash = true; break;
                    case Drum::Hat: moment.hat = true; break;
                    case Drum::Tom: moment.tom = true; break;
                    case Drum::Perc: moment.perc = true; break;
                }
                break;
            case Role::Bass: moment.bass = true; break;
            case Role::Harmony: moment.harmony = true; break;
            case Role::Melody:
                // In a melody chord the top note wins and brings its own length along, so pitch
                // and length describe the same note.
                if (!moment.melody || note.pitch > moment.melodyPitch) {
                    moment.melody = true;
                    moment.melodyPitch = note.pitch;
                    moment.melodyLength = note.length;
                }
                analysis.melodyLow = std::min(analysis.melodyLow, note.pitch);
                analysis.melodyHigh = std::max(analysis.melodyHigh, note.pitch);
                break;
        }
    }
    // Reached without a melody, or with one that stays on a single pitch; either way the high end
    // finishes above the low end.
    if (analysis.melodyHigh <= analysis.melodyLow) {
        analysis.melodyLow = 60;
        analysis.melodyHigh = 72;
    }

    // A section's fullness: its moments per bar against the fullest section's.
    analysis.sectionEnergy.assign(score.form.size(), 0.0);
    for (const auto& [pulse, moment] : byPulse) analysis.sectionEnergy[moment.section] += 1.0;
    double fullest = 0;
    for (std::size_t s = 0; s < score.form.size(); ++s) {
        // 32 moments in 8 bars make 4 per bar; if the fullest section has 8 per bar, this one ends
        // at 0.5. The floor of 1 avoids dividing by zero for an entry without bars.
        analysis.sectionEnergy[s] /= std::max(1, score.form[s].bars);
        fullest = std::max(fullest, analysis.sectionEnergy[s]);
    }
    for (double& energy : analysis.sectionEnergy) energy = fullest > 0 ? energy / fullest : 0;

    for (auto& [pulse, moment] : byPulse) {
        moment.strength = StrengthAt(score, pulse);
        const double held = std::min(2.0, static_cast<double>(moment.melodyLength) / music::kPulsesPerBeat);
        // A lone kick on a downbeat at velocity 100 in the fullest section weighs 3 + 3.6 + 0.25 +
        // 2 = 8.85. Velocities below 90 subtract, so a soft hit in a sparse section can fall below
        // zero. A melody note adds 3 to 5, as its length stops counting after two beats.
        moment.weight = (moment.kick ? 3.0 : 0) + (moment.snare ? 3.0 : 0) + (moment.crash ? 3.0 : 0) +
                        (moment.tom ? 1.5 : 0) + (moment.hat ? 0.4 : 0) + (moment.perc ? 0.6 : 0) +
                        (moment.bass ? 1.5 : 0) + (moment.harmony ? 1.0 : 0) + (moment.melody ? 3.0 + held : 0) +
                        1.2 * moment.strength + (moment.loudness - 90) / 40.0 +
                        2.0 * analysis.sectionEnergy[moment.section];
        analysis.moments.push_back(moment);
    }
    return analysis;
}

}  // namespace zv::packs::charts
