// What a score text defines before it is played out: patterns of steps, sections that lay patterns over chords,
// and the form that orders the sections. The parser fills it; PlayOut turns it into timed notes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "packs/music/score.h"
#include "packs/music/theory.h"

namespace zv::packs::music {

inline constexpr int kDefaultVelocity = 96;

struct Atom {
    enum class Kind { Absolute, Degree, Chord } kind = Kind::Absolute;
    int value = 0;   // pitch, or chord degree
    int octave = 0;  // octave marks
    int velocity = kDefaultVelocity;
};

struct Step {
    enum class Kind { Rest, Hold, Strike } kind = Kind::Rest;
    std::vector<Atom> atoms;
};

struct Pattern {
    std::vector<Step> steps;
};

struct PatternRef {
    const Pattern* pattern = nullptr;  // none: a bar of rest
    int transpose = 0;
};

struct ChordSpan {
    Chord chord;
    std::int64_t pulses = 0;
};

struct SectionDef {
    int bars = 0;
    int line = 0;
    std::vector<ChordSpan> chords;
    std::map<int, std::vector<PatternRef>> parts;  // voice index -> patterns in order
    float levelFrom = 1.0f;
    float levelTo = 1.0f;
};

struct ScoreDefinition {
    std::string file;  // names faults
    Score score;       // tempo, meter, voices and preview already set
    double swing = 0;
    std::map<std::pair<int, std::string>, Pattern> patterns;  // by voice and name; sections point into it
    std::map<std::string, SectionDef> sections;
    std::vector<std::string> form;
    int lastLine = 1;
    int previewLine = 0;
};

[[nodiscard]] inline int StepsPerBar(const Score& score) {
    return score.beatsPerBar * score.stepsPerBeat;
}

// Lays the form out bar by bar: every note at its pulse, every chord change, the sections as played.
// Throws ScoreError for a section that cannot be played (chord notes without chords, notes out of range).
[[nodiscard]] Score PlayOut(ScoreDefinition definition);

}  // namespace zv::packs::music
