// Pitch names and chord symbols of the score language, turned into MIDI note numbers.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zv::packs::music {

// A chord symbol such as "Am7" or "F#sus4": a root pitch class (0 = C) and the intervals of its tones above the
// root, ordered root, third (or its suspension), fifth, then sevenths and added tones.
struct Chord {
    int root = 0;
    std::vector<int> intervals;
};

// "c4" is 60 and "a4" 69; sharps "#", flats "b". None when the text is no note name.
[[nodiscard]] std::optional<int> ParseNoteName(std::string_view text);

[[nodiscard]] std::optional<Chord> ParseChordSymbol(std::string_view text);

// The pitch of chord degree `degree` (1 root, 3 third, 5 fifth, 7 seventh, 8 octave, 2/4/6/9 the tones between)
// with the root placed at the lowest pitch at or above `low`. A seventh that the chord lacks falls back to the octave.
[[nodiscard]] int ChordDegreePitch(const Chord& chord, int degree, int low);

// The chord's tones placed at or above `low` within about an octave and a half, moving as little as possible from
// `previous` (the voicing last played by the same voice; empty for the first chord).
[[nodiscard]] std::vector<int> VoiceChord(const Chord& chord, int low, const std::vector<int>& previous);

}  // namespace zv::packs::music
