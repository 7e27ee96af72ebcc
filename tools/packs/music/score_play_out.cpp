// Playing a score's form out into notes: patterns laid end to end over each section, chord degrees resolved
// against the chord sounding at each step, swing applied in whole pulses.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "packs/music/score_definition.h"

namespace zv::packs::music {
namespace {

constexpr double kLongestSeconds = 20 * 60;  // a bound on what a typo in the form can ask the renderer for

// Owns the definition and fills in the Score inside it, so notes, chords and form entries
// accumulate in place. Good for one Run only, because Finish moves that Score out at the end.
class Player {
public:
    // score_ binds to the member d_.score, not to the parameter, which has been moved from by
    // then.
    explicit Player(ScoreDefinition definition) : d_(std::move(definition)), score_(d_.score) {}

    Score Run() { return Finish(); }

private:
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw ScoreError(fmt::format("{}:{}: {}", d_.file, line, message));
    }

    int StepsPerBar() const { return music::StepsPerBar(score_); }

    // Maps a step counted from the start of the whole score to its pulse. Odd steps are delayed by
    // the swing fraction of a step: with 120 pulses per step and swing 0.25, step 3 lands on 390
    // instead of 360. A grid with an odd number of steps per beat stays straight, since there odd
    // steps would sometimes fall on the beat itself. The division is whole, so stepsPerBeat should
    // divide kPulsesPerBeat.
    std::int64_t StepPulse(std::int64_t step) const {
        const std::int64_t stepPulses = kPulsesPerBeat / score_.stepsPerBeat;
        const std::int64_t swingPulses = std::llround(d_.swing * static_cast<double>(stepPulses));
        return step * stepPulses + ((step % 2 == 1 && score_.stepsPerBeat % 2 == 0) ? swingPulses : 0);
    }

    Score Finish() {
        if (d_.form.empty()) Fail(d_.lastLine, "the score has no form");
        if (!score_.previewSection.empty() && !d_.sections.contains(score_.previewSection)) {
            Fail(d_.previewLine, fmt::format("preview names unknown section '{}'", score_.previewSection));
        }
        // Keyed by voice index and kept outside the section loop, so the chords of a voice lead
        // smoothly from one section into the next. A voice seen for the first time starts with an
        // empty voicing.
        std::map<int, std::vector<int>> lastVoicing;
        std::int64_t barStep = 0;
        std::int64_t totalBars = 0;
        // Length is added up before anything is expanded, so an overlong form is refused before
        // its notes take up memory. A section counts once for each time the form plays it.
        for (const std::string& name : d_.form) totalBars += d_.sections.at(name).bars;
        if (score_.Seconds(totalBars * score_.PulsesPerBar()) > kLongestSeconds) {
            Fail(d_.lastLine, fmt::format("the form lasts longer than {:.0f} minutes", kLongestSeconds / 60));
        }
        for (std::size_t f = 0; f < d_.form.size(); ++f) {
            const SectionDef& section = d_.sections.at(d_.form[f]);
            const std::int64_t firstStep = barStep;
            const std::int64_t steps = static_cast<std::int64_t>(section.bars) * StepsPerBar();
            score_.form.push_back({d_.form[f], StepPulse(firstStep), section.bars});
            // Cycles the chord list until the section is full: chords A and B of one bar each in a
            // three-bar section give A, B, A, and the inner break stops the second B. Only start
            // pulses are recorded. The spans must add up to more than zero for the loop to
            // advance.
            for (std::int64_t at = 0; !section.chords.empty() && at < section.bars * score_.PulsesPerBar();) {
                for (const ChordSpan& span : section.chords) {
                    if (at >= section.bars * score_.PulsesPerBar()) break;
                    score_.chords.push_back({StepPulse(firstStep) + at, span.chord.root, span.chord.intervals});
                    at += span.pulses;
                }
            }
            // Has to come before ExpandPart, because ChordAt divides by the length of the chord
            // cycle and needs at least one chord.
            if (section.chords.empty() && HasChordAtoms(section)) {
                Fail(section.line, fmt::format("section '{}' uses chord notes but has no chords", d_.form[f]));
            }
            for (const auto& [voice, refs] : section.parts) {
                ExpandPart(section, static_cast<int>(f), voice, refs, firstStep, steps, lastVoicing[voice]);
            }
            barStep += steps;
        }
        score_.endPulse = StepPulse(barStep);
        Tidy();
        return std::move(d_.score);
    }

    bool HasChordAtoms(const SectionDef& section) const {
        for (const auto& [voice, refs] : section.parts) {
            for (const PatternRef& ref : refs) {
                if (!ref.pattern) continue;
                for (const Step& step : ref.pattern->steps) {
                    for (const Atom& atom : step.atoms) {
                        if (atom.kind != Atom::Kind::Absolute) return true;
                    }
                }
            }
        }
        return false;
    }

    // Wraps the pulse into one pass of the chord list, then walks the spans. With spans of 1920
    // and 960, pulse 5000 wraps to 2120, leaves 200 after the first span and so finds the second
    // chord.
    const Chord& ChordAt(const SectionDef& section, std::int64_t pulseInSection) const {
        std::int64_t cycle = 0;
        for (const ChordSpan& span : section.chords) cycle += span.pulses;
        std::int64_t at = pulseInSection % cycle;
        for (const ChordSpan& span : section.chords) {
            if (at < span.pulses) return span.chord;
            at -= span.pulses;
        }
        return section.chords.back().chord;
    }

    // Flattens the pattern refs into one row of steps first, so that a hold can continue a note
    // across the seam between two patterns. Each strike then becomes one note per pitch.
    void ExpandPart(const SectionDef& section, int formIndex, int voiceIndex, const std::vector<PatternRef>& refs,
                    std::int64_t firstStep, std::int64_t steps, std::vector<int>& voicing) {
        const Voice& voice = score_.voices[voiceIndex];
        // The part's steps laid end to end, repeated to fill the section; a rest ref is one bar of rests.
        std::vector<std::pair<const Step*, int>> line;
        // Shared by all rest steps. Its default kind must be neither Strike nor Hold, or a rest
        // would sound or lengthen the note before it.
        static const Step kRest{};
        // Whole passes over the refs are appended, so each pass must add at least one step for the
        // loop to end.
        while (static_cast<std::int64_t>(line.size()) < steps) {
            for (const PatternRef& ref : refs) {
                if (!ref.pattern) {
                    for (int s = 0; s < StepsPerBar(); ++s) line.emplace_back(&kRest, 0);
                } else {
                    for (const Step& step : ref.pattern->steps) line.emplace_back(&step, ref.transpose);
                }
            }
        }
        // Cuts the surplus of the last pass: a 12-step pattern in a 32-step section is laid three
        // times, and the last 4 of its 36 steps are dropped.
        line.resize(static_cast<std::size_t>(steps));
        for (std::int64_t s = 0; s < steps; ++s) {
            const Step& step = *line[s].first;
            if (step.kind != Step::Kind::Strike) continue;
            // Counts the strike and the holds right after it, so strike, hold, hold, rest gives 3.
            // Counting stops at the section's end, and a hold that follows a rest makes no note.
            std::int64_t length = 1;
            while (s + length < steps && line[s + length].first->kind == Step::Kind::Hold) ++length;
            // Levels ramp linearly over the section: from 0.5 to 1.0 over 64 steps, step 32 gets
            // 0.75. The last step stays just short of levelTo.
            const float progress = static_cast<float>(s) / static_cast<float>(steps);
            const float level = section.levelFrom + (section.levelTo - section.levelFrom) * progress;
            const std::int64_t start = StepPulse(firstStep + s);
            // Both ends come from the swung grid, so a note stops exactly where the next step
            // starts. With 120 pulses per step and 30 of swing, step 0 lasts 150 pulses and step 1
            // lasts 90.
            const std::int64_t end = StepPulse(firstStep + s + length);
            const std::int64_t sectionPulse = StepPulse(firstStep + s) - StepPulse(firstStep);
            for (const Atom& atom : step.atoms) {
                std::vector<int> pitches;
                if (atom.kind == Atom::Kind::Absolute) {
                    pitches.push_back(atom.value);
                } else if (atom.kind == Atom::Kind::Degree) {
                    pitches.push_back(ChordDegreePitch(ChordAt(section, sectionPulse), atom.value, voice.low));
                } else {
                    // Updates the caller's entry in lastVoicing, so steps must be visited in
                    // playing order. Octave and transposition are added later to copies of the
                    // pitches, which keeps the remembered voicing in the register of voice.low.
                    voicing = VoiceChord(ChordAt(section, sectionPulse), voice.low, voicing);
                    pitches = voicing;
                }
                for (int pitch : pitches) {
                    if (!voice.kit) pitch += atom.octave * 12 + line[s].second + voice.transpose;
                    // The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
                    const int velocity = std::clamp(static_cast<int>(std::lround(atom.velocity * level)), 1, 127);
                    if (pitch < 0 || pitch > 127) {
                        Fail(section.line, fmt::format("voice '{}' goes out of the MIDI range", voice.name));
                    }
                    score_.notes.push_back({voiceIndex, pitch, velocity, start, end - start, formIndex});
                }
            }
        }
    }

    // Orders the notes and resolves doubled and overlapping notes of one pitch in one voice, which a synthesiser
    // would otherwise cut or stack unpredictably.
    void Tidy() {
        auto& notes = score_.notes;
        // Velocity is compared with its sides swapped, which puts the loudest of several equal
        // notes first. The unique call below keeps the first, so of velocities 80 and 100 the 100
        // survives, with its own length.
        std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
            return std::tie(a.pulse, a.voice, a.pitch, b.velocity) < std::tie(b.pulse, b.voice, b.pitch, a.velocity);
        });
        notes.erase(std::unique(notes.begin(), notes.end(),
                                [](const Note& a, const Note& b) {
                                    return a.pulse == b.pulse && a.voice == b.voice && a.pitch == b.pitch;
                                }),
                    notes.end());
        // Index of the latest note for each voice and pitch. Doubles are already gone, so pulses
        // under one key strictly increase and a trimmed note keeps a positive length: one at 0
        // lasting 480 is cut to 240 by a repeat at 240.
        std::map<std::pair<int, int>, std::size_t> sounding;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const std::pair key{notes[i].voice, notes[i].pitch};
            if (const auto found = sounding.find(key); found != sounding.end()) {
                Note& earlier = notes[found->second];
                earlier.length = std::min(earlier.length, notes[i].pulse - earlier.pulse);
            }
            sounding[key] = i;
        }
    }

    // Must stay declared before score_, which refers into it; members are initialised in
    // declaration order.
    ScoreDefinition d_;
    Score& score_;
};

}  // namespace

Score PlayOut(ScoreDefinition definition) {
    return Player(std::move(definition)).Run();
}

}  // namespace zv::packs::music
