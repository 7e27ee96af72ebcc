/*
 * Reads note names and chord symbols strictly, giving no value for text that is not matched to its
 * last character, and turns chords into MIDI pitches. Chords carry only a root pitch class and
 * intervals, so the two placing functions take a `low` pitch that fixes the register. One places a
 * single degree by the position of its interval in the chord; the other tries all placements of
 * the chord's tones within reach and keeps the cheapest. Nothing is remembered between calls, so
 * the caller passes in the previous voicing.
 */
#include "packs/music/theory.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace zv::packs::music {
namespace {

// Semitones above C, so a and b are the highest entries: octave numbers change at c, not at a.
constexpr std::array<int, 7> kLetterPitchClass = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g

// Chord qualities by their suffix; the longest suffix that matches wins.
struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
};

// The position of an interval carries meaning: ChordDegreePitch reads index 1 as the third, 2 as
// the fifth and 3 as the seventh, so new rows must keep that order. Row order does not matter, as
// a suffix has to match exactly.
const std::vector<Quality>& Qualities() {
    static const std::vector<Quality> table = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},         {"5", {0, 7, 12}},           {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},  {"m7", {0, 3, 7, 10}},    {"mmaj7", {0, 3, 7, 11}},    {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},     {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}}, {"sus2", {0, 2, 7}},         {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}}, {"dim", {0, 3, 6}},       {"dim7", {0, 3, 6, 9}},      {"m7b5", {0, 3, 6, 10}},
        {"aug", {0, 4, 8}},
    };
    return table;
}

// Takes only lower-case 'a' to 'g'; both parsers check the letter and fold its case first.
int PitchClassOf(char letter) {
    return kLetterPitchClass[static_cast<std::size_t>(letter - 'a')];
}

}  // namespace

std::optional<int> ParseNoteName(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g') return std::nullopt;
    int pitchClass = PitchClassOf(letter);
    std::size_t at = 1;
    if (text[at] == '#') {
        ++pitchClass;
        // skip
        ++at;
    } else if (text[at] == 'b' && at + 1 < text.size()) {
        // May go below 0, and a sharp may reach 12, on purpose unwrapped: "cb4" becomes 59, just
        // under c4, and "b#4" becomes 72.
        --pitchClass;
        ++at;
    }
    if (at >= text.size()) return std::nullopt;
    bool negative = false;
    if (text[at] == '-') {
        negative = true;
        ++at;
    }
    // Exactly one digit must remain, which rejects trailing text. The range check below then
    // leaves "c-1" (0) up to "g9" (127).
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
    const int octave = (text[at] - '0') * (negative ? -1 : 1);
    const int pitch = (octave + 1) * 12 + pitchClass;
    if (pitch < 0 || pitch > 127) return std::nullopt;
    return pitch;
}

std::optional<Chord> ParseChordSymbol(std::string_view text) {
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    Chord chord;
    chord.root = PitchClassOf(static_cast<char>(text[0] - 'A' + 'a'));
    std::size_t at = 1;
    if (at < text.size() && text[at] == '#') {
        chord.root += 1;
        ++at;
    } else if (at < text.size() && text[at] == 'b') {
        // A flat is added as 11 so the sum stays positive for the remainder: "Bb" gives 11 + 11 =
        // 22, which wraps to 10.
        chord.root += 11;
        ++at;
    }
    chord.root %= 12;
    const std::string_view suffix = text.substr(at);
    for (const Quality& quality : Qualities()) {
        if (quality.suffix == suffix) {
            chord.intervals = quality.intervals;
            return chord;
        }
    }
    return std::nullopt;
}

int ChordDegreePitch(const Chord& chord, int degree, int low) {
    // The remainder of a negative number is negative in C++, hence the second wrap. For root 0 and
    // low 45, -45 % 12 is -9, which becomes 3 and places the root at 48.
    int root = low + ((chord.root - low) % 12 + 12) % 12;
    // Intervals of an octave or more count as absent. In a "5" chord {0, 7, 12}, degree 5
    // therefore falls back to 7, while degree 3 finds the 7 stored at index 1.
    const auto tone = [&](std::size_t index, int fallback) {
        return index < chord.intervals.size() && chord.intervals[index] < 12 ? chord.intervals[index] : fallback;
    };
    int interval = 0;
    switch (degree) {
        case 1: interval = 0; break;
        case 2: interval = 2; break;
        case 3: interval = tone(1, 4); break;
        case 4: interval = 5; break;
        case 5: interval = tone(2, 7); break;
        case 6: interval = 9; break;
        case 7: interval = chord.intervals.size() > 3 && chord.intervals[3] < 12 ? chord.intervals[3] : 12; break;
        case 8: interval = 12; break;
        default: interval = 14; break;
    }
    return root + interval;
}

// Tries each combination of one pitch per pitch class and keeps the cheapest. The chord needs at
// least one interval, and `low` must not be negative for the remainder test to find its pitches.
std::vector<int> VoiceChord(const Chord& chord, int low, const std::vector<int>& previous) {
    // At least 12, so each pitch class has a candidate; below 24, so none has more than two. Five
    // tones thus give at most 32 combinations.
    constexpr int kReach = 19;  // semitones above `low` that a voicing may use
    std::vector<int> classes;
    for (int interval : chord.intervals) {
        const int pitchClass = (chord.root + interval) % 12;
        if (std::find(classes.begin(), classes.end(), pitchClass) == classes.end()) classes.push_back(pitchClass);
    }
    std::vector<std::vector<int>> options(classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        for (int pitch = low; pitch < low + kReach; ++pitch) {
            if (pitch % 12 == classes[i]) options[i].push_back(pitch);
        }
    }
    std::vector<int> best;
    long bestCost = LONG_MAX;
    std::vector<std::size_t> pick(classes.size(), 0);
    while (true) {
        std::vector<int> voicing;
        for (std::size_t i = 0; i < classes.size(); ++i) voicing.push_back(options[i][pick[i]]);
        std::sort(voicing.begin(), voicing.end());
        const int span = voicing.back() - voicing.front();
        // Each semitone of spread beyond an octave costs as much as 8 semitones of movement, so a
        // span of 15 adds 24.
        long cost = span > 12 ? (span - 12) * 8L : 0L;
        if (previous.empty()) {
            cost += voicing.front() - low;
        } else {
            for (std::size_t i = 0; i < voicing.size(); ++i) {
                // When the previous chord had fewer tones, the extra upper ones are measured
                // against its top note.
                const int target = previous[std::min(i, previous.size() - 1)];
                cost += std::abs(voicing[i] - target);
            }
        }
        // The root on top sounds weak in a comp; avoid it when another voicing is as close.
        if (voicing.back() % 12 == chord.root) cost += 1;
        if (cost < bestCost) {
            bestCost = cost;
            best = voicing;
        }
        // Counts through the combinations like an odometer: a digit that runs out resets to 0 and
        // carries into the next, and a carry past the last digit ends the search.
        std::size_t digit = 0;
        while (digit < pick.size() && ++pick[digit] == options[digit].size()) pick[digit++] = 0;
        if (digit == pick.size()) break;
    }
    return best;
}

}  // namespace zv::packs::music
