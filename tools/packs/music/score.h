// A track's music as its score text writes it: tempo, voices, sections and every note at an exact pulse, so that the
// renderer and the chart makers agree on when each sound begins.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zv::packs::music {

// Pulses per beat; the same grid the charts count in, so a note's pulse is a chart tick as it stands.
inline constexpr std::int64_t kPulsesPerBeat = 5040;

// A fault in a score, with the file and line it stands on.
class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One instrument: a General MIDI program (or drum kit) with its mix settings.
struct Voice {
    std::string name;
    bool kit = false;  // drums: lanes of hits on the percussion channel
    int bank = 0;
    int program = 0;
    float volume = 0.8f;  // 0..1
    float pan = 0.0f;     // -1 left .. 1 right
    float reverb = 0.2f;  // 0..1 send
    float chorus = 0.0f;  // 0..1 send
    int low = 48;         // lowest pitch of chord-relative notes (MIDI)
    int transpose = 0;    // semitones added to every pitch
};

struct Note {
    int voice = 0;            // index into Score::voices
    int pitch = 60;           // MIDI note
    int velocity = 96;        // 1..127
    std::int64_t pulse = 0;   // start, from the first downbeat
    std::int64_t length = 0;  // pulses
    int section = 0;          // index into Score::form
};

// One section as it is played, in form order.
struct SectionPlay {
    std::string name;
    std::int64_t firstPulse = 0;
    int bars = 0;
};

// A chord as it sounds from `pulse` on: its root (pitch class, 0 = C) and its intervals above the root.
struct ChordChange {
    std::int64_t pulse = 0;
    int root = 0;
    std::vector<int> intervals;
};

struct Score {
    double bpm = 120.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    std::string key;             // as written, for the catalogue's notes
    std::string previewSection;  // the section the preview is cut from; empty: the first loudest-built section
    std::vector<Voice> voices;
    std::vector<SectionPlay> form;
    std::vector<Note> notes;          // by pulse, then voice, then pitch
    std::vector<ChordChange> chords;  // by pulse; sections without chords leave the last one sounding
    std::int64_t endPulse = 0;        // end of the last bar

    [[nodiscard]] double Seconds(std::int64_t pulse) const {
        return static_cast<double>(pulse) * 60.0 / (bpm * kPulsesPerBeat);
    }
    [[nodiscard]] std::int64_t PulsesPerBar() const { return beatsPerBar * kPulsesPerBeat; }
};

// Parses a score text. `fileName` only labels errors ("name:line: text").
[[nodiscard]] Score ParseScore(std::string_view text, std::string_view fileName);

// Held notes (0.3 s or longer) a minor ninth above a tone of the chord under them, the clash that sounds wrong rather
// than coloured; one line each, "voice, bar B beat N: pitch over chord". For writing scores; the build does not refuse
// them.
[[nodiscard]] std::vector<std::string> HarmonyClashes(const Score& score);

}  // namespace zv::packs::music
