/*
 * Finds held notes that rub against the chord beneath them and describes each in a line of text. A
 * note is reported when it lies outside the chord in force at its start and a semitone above one
 * of the chord's tones, whatever the octave. The chords must be sorted by pulse for the search to
 * work.
 */
#include <fmt/format.h>

#include <algorithm>

#include "packs/music/score.h"

namespace zv::packs::music {
namespace {

constexpr const char* kPitchNames[] = {"c", "c#", "d", "eb", "e", "f", "f#", "g", "ab", "a", "bb", "b"};
constexpr int kMinorNinth = 1;        // semitones above a chord tone, modulo the octave
constexpr double kHeldSeconds = 0.3;  // shorter notes pass as passing notes

}  // namespace

std::vector<std::string> HarmonyClashes(const Score& score) {
    std::vector<std::string> clashes;
    for (const Note& note : score.notes) {
        if (score.voices[note.voice].kit || score.Seconds(note.length) < kHeldSeconds) continue;
        // The first chord after the note's pulse is found, so the one before it is in force; a
        // chord starting on that very pulse already counts.
        const auto after = std::upper_bound(score.chords.begin(), score.chords.end(), note.pulse,
                                            [](std::int64_t pulse, const ChordChange& c) { return pulse < c.pulse; });
        if (after == score.chords.begin()) continue;
        const ChordChange& chord = *std::prev(after);
        const int pitchClass = note.pitch % 12;
        bool inChord = false, clash = false;
        for (int interval : chord.intervals) {
            const int tone = (chord.root + interval) % 12;
            inChord = inChord || tone == pitchClass;
            // Adding 12 keeps the remainder positive: c over b gives (0 - 11 + 12) % 12 = 1, a
            // clash.
            clash = clash || (pitchClass - tone + 12) % 12 == kMinorNinth;
        }
        // Being in the chord outweighs a clash: with intervals 0, 4, 7 and 11 the root is a
        // semitone above the 11 but passes.
        if (inChord || !clash) continue;
        const std::int64_t bar = note.pulse / score.PulsesPerBar();
        const std::int64_t beat = note.pulse % score.PulsesPerBar() / kPulsesPerBeat;
        clashes.push_back(fmt::format("{}, bar {} beat {}: {}{} over a chord on {}", score.voices[note.voice].name,
                                      bar + 1, beat + 1, kPitchNames[pitchClass], note.pitch / 12 - 1,
                                      kPitchNames[chord.root]));
    }
    return clashes;
}

}  // namespace zv::packs::music
