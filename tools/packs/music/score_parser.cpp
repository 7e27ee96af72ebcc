// Reading a score text: a few top-level statements, with patterns and sections as indented blocks under their header.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "packs/music/score_definition.h"

namespace zv::packs::music {
namespace {

constexpr int kAccentVelocity = 120;
constexpr int kSoftVelocity = 66;
constexpr int kGhostVelocity = 44;

struct DrumLane {
    std::string_view name;
    int note;
};
// General MIDI percussion keys by the lane names a kit pattern uses.
constexpr DrumLane kDrumLanes[] = {
    {"kick", 36},   {"kick2", 35},  {"snare", 38},    {"snare2", 40},    {"rim", 37},    {"clap", 39},  {"chh", 42},
    {"phh", 44},    {"ohh", 46},    {"crash", 49},    {"crash2", 57},    {"ride", 51},   {"bell", 53},  {"splash", 55},
    {"china", 52},  {"tom1", 50},   {"tom2", 48},     {"tom3", 45},      {"tom4", 41},   {"tamb", 54},  {"cowbell", 56},
    {"shaker", 70}, {"cabasa", 69}, {"clave", 75},    {"conga", 63},     {"conga2", 64}, {"bongo", 60}, {"bongo2", 61},
    {"snap", 39},   {"agogo", 67},  {"triangle", 81}, {"woodblock", 76},
};

// A source line cut into words, without its comment. Split stores no line without words, so
// words[0] can be read unchecked everywhere else.
struct Line {
    int number = 0;
    bool indented = false;
    std::vector<std::string> words;
};

// Reads the text in one pass, so a name has to be declared above its first use: voices before
// their patterns, patterns before the sections that lay them out, sections before the form. The
// first fault throws and ends the parse.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : file_(fileName) { Split(text); }

    // Groups each unindented line with the indented lines after it and hands both to Statement. It
    // moves the members out at the end, so a Parser can run only once.
    Score Run() {
        std::size_t i = 0;
        while (i < lines_.size()) {
            const Line& head = lines_[i];
            if (head.indented) Fail(head.number, "an indented line belongs under a pattern or section");
            // These pointers stay valid because lines_ does not change after the constructor.
            std::vector<const Line*> body;
            std::size_t j = i + 1;
            while (j < lines_.size() && lines_[j].indented) body.push_back(&lines_[j++]);
            Statement(head, body);
            i = j;
        }
        // Moving a std::map keeps its nodes where they are, so the pattern pointers held by the
        // sections still point at the right patterns after the move.
        return PlayOut({.file = file_,
                        .score = std::move(score_),
                        .swing = swing_,
                        .patterns = std::move(patterns_),
                        .sections = std::move(sections_),
                        .form = std::move(form_),
                        .lastLine = lines_.empty() ? 1 : lines_.back().number,
                        .previewLine = previewLine_});
    }

private:
    // The single way out for a fault found here. It does not return, so code after a failed check
    // may rely on what was checked.
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw ScoreError(fmt::format("{}:{}: {}", file_, line, message));
    }

    void Split(std::string_view text) {
        int number = 0;
        std::size_t start = 0;
        // Equality is let through so that text after the last newline, even if empty, counts as a
        // line; the break below then ends the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view raw = text.substr(start, end - start);
            // Blank and comment lines are counted too, so the numbers in errors match the text
            // file.
            ++number;
            // A comment starts with a '#' that begins a word; inside a word it is a sharp ("f#5", "C#m").
            for (std::size_t at = 0; at < raw.size(); ++at) {
                if (raw[at] == '#' && (at == 0 || std::isspace(static_cast<unsigned char>(raw[at - 1])))) {
                    raw = raw.substr(0, at);
                    break;
                }
            }
            // Only the first character decides, so the depth of the indent has no meaning.
            Line line{.number = number, .indented = !raw.empty() && (raw[0] == ' ' || raw[0] == '\t')};
            std::size_t at = 0;
            while (at < raw.size()) {
                while (at < raw.size() && std::isspace(static_cast<unsigned char>(raw[at]))) ++at;
                std::size_t wordEnd = at;
                while (wordEnd < raw.size() && !std::isspace(static_cast<unsigned char>(raw[wordEnd]))) ++wordEnd;
                if (wordEnd > at) line.words.emplace_back(raw.substr(at, wordEnd - at));
                at = wordEnd;
            }
            // Because wordless lines are dropped, a blank line or an unindented comment inside a
            // block does not end it.
            if (!line.words.empty()) lines_.push_back(std::move(line));
            if (end == text.size()) break;
            start = end + 1;
        }
    }

    double Number(const Line& line, std::size_t index) const {
        if (index >= line.words.size()) Fail(line.number, fmt::format("'{}' wants a number", line.words[0]));
        return NumberText(line.number, line.words[index]);
    }

    // The whole word must be a number: "4x" and an empty word fail. from_chars ignores the locale
    // but accepts "inf" and "nan", which the isfinite test turns away.
    double NumberText(int line, const std::string& text) const {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            Fail(line, fmt::format("'{}' is not a number", text));
        }
        return value;
    }

    // Goes by value, not spelling, so "4.0" and "1e2" pass as 4 and 100. The bound keeps the cast
    // within the range of int.
    int Integer(int line, const std::string& text) const {
        const double value = NumberText(line, text);
        if (value != std::floor(value) || std::abs(value) > 1e6)
            Fail(line, fmt::format("'{}' is not a whole number", text));
        return static_cast<int>(value);
    }

    // The result is the position in score_.voices, which also keys patterns and section parts.
    int VoiceIndex(int line, const std::string& name) const {
        const auto found = voiceIndex_.find(name);
        if (found == voiceIndex_.end()) Fail(line, fmt::format("unknown voice '{}'", name));
        return found->second;
    }

    // Handles one statement by its first word. The single-line ones store straight into the
    // members; the larger ones have a method of their own.
    void Statement(const Line& head, const std::vector<const Line*>& body) {
        const std::string& word = head.words[0];
        const bool block = word == "pattern" || word == "section";
        // Reported on the first indented line, since that is the one out of place.
        if (!block && !body.empty()) Fail(body.front()->number, fmt::format("'{}' takes no indented lines", word));
        if (word == "tempo") {
            score_.bpm = Number(head, 1);
            if (score_.bpm < 30 || score_.bpm > 400) Fail(head.number, "tempo must lie between 30 and 400");
        } else if (word == "meter") {
            // A missing word is passed on as empty text, which NumberText refuses. Patterns and
            // chords are measured by the meter in force when they are read, so this belongs above
            // them.
            score_.beatsPerBar = Integer(head.number, head.words.size() > 1 ? head.words[1] : "");
            if (score_.beatsPerBar < 1 || score_.beatsPerBar > 16) Fail(head.number, "meter must be 1 to 16 beats");
        } else if (word == "steps") {
            score_.stepsPerBeat = Integer(head.number, head.words.size() > 1 ? head.words[1] : "");
            // Each step must be a whole number of pulses. Of 1 to 12 only 11 does not divide 5040.
            // Testing for less than 1 first also keeps zero out of the modulo.
            if (score_.stepsPerBeat < 1 || kPulsesPerBeat % score_.stepsPerBeat != 0 || score_.stepsPerBeat > 12) {
                Fail(head.number, "steps must divide a beat evenly (1 to 12)");
            }
        } else if (word == "swing") {
            swing_ = Number(head, 1);
            if (swing_ < 0 || swing_ > 0.5) Fail(head.number, "swing must lie between 0 and 0.5");
        } else if (word == "key") {
            // Joins the words with single spaces, so "key F# minor" stores "F# minor".
            for (std::size_t i = 1; i < head.words.size(); ++i) score_.key += (i > 1 ? " " : "") + head.words[i];
        } else if (word == "preview") {
            if (head.words.size() != 2) Fail(head.number, "preview names one section");
            // The name is not looked up here, so this line may stand above its section. The line
            // number travels with it to PlayOut.
            score_.previewSection = head.words[1];
            previewLine_ = head.number;
        } else if (word == "voice") {
            VoiceStatement(head);
        } else if (word == "pattern") {
            PatternStatement(head, body);
        } else if (word == "section") {
            SectionStatement(head, body);
        } else if (word == "form") {
            // "chorus*2" adds the section twice. Several form lines continue one another, because
            // names are only appended.
            for (std::size_t i = 1; i < head.words.size(); ++i) {
                std::string name = head.words[i];
                int times = 1;
                if (const std::size_t star = name.find('*'); star != std::string::npos) {
                    times = Integer(head.number, name.substr(star + 1));
                    name.resize(star);
                }
                if (!sections_.contains(name)) Fail(head.number, fmt::format("unknown section '{}'", name));
                if (times < 1) Fail(head.number, "a section plays at least once");
                for (int t = 0; t < times; ++t) form_.push_back(name);
            }
        } else {
            Fail(head.number, fmt::format("unknown statement '{}'", word));
        }
    }

    // Settings may come in any order, and a later one overrides an earlier one. The ranges are
    // checked once all of them are read.
    void VoiceStatement(const Line& head) {
        if (head.words.size() < 2) Fail(head.number, "a voice needs a name");
        Voice voice{.name = head.words[1]};
        if (voiceIndex_.contains(voice.name))
            Fail(head.number, fmt::format("voice '{}' is declared twice", voice.name));
        // A line in a section starts with a voice name or one of these two words, so a voice named
        // like them could not be addressed.
        if (voice.name == "chords" || voice.name == "level")
            Fail(head.number, fmt::format("'{}' is a section word, not a voice name", voice.name));
        for (std::size_t i = 2; i < head.words.size(); ++i) {
            const std::string& setting = head.words[i];
            const std::size_t equals = setting.find('=');
            if (equals == std::string::npos) Fail(head.number, fmt::format("'{}' should read name=value", setting));
            const std::string key = setting.substr(0, equals);
            const std::string value = setting.substr(equals + 1);
            if (key == "program")
                voice.program = Integer(head.number, value);
            else if (key == "bank")
                voice.bank = Integer(head.number, value);
            else if (key == "kit") {
                voice.kit = true;
                // Bank 128 is where FluidSynth keeps a sound font's percussion presets, so "kit=0"
                // selects the first drum kit.
                voice.bank = 128;
                voice.program = Integer(head.number, value);
            } else if (key == "volume")
                voice.volume = static_cast<float>(NumberText(head.number, value));
            else if (key == "pan")
                voice.pan = static_cast<float>(NumberText(head.number, value));
            else if (key == "reverb")
                voice.reverb = static_cast<float>(NumberText(head.number, value));
            else if (key == "chorus")
                voice.chorus = static_cast<float>(NumberText(head.number, value));
            else if (key == "transpose")
                voice.transpose = Integer(head.number, value);
            else if (key == "low") {
                const std::optional<int> pitch = ParseNoteName(value);
                if (!pitch) Fail(head.number, fmt::format("'{}' is not a note name", value));
                voice.low = *pitch;
            } else {
                Fail(head.number, fmt::format("unknown voice setting '{}'", key));
            }
        }
        if (voice.program < 0 || voice.program > 127) Fail(head.number, "program must be 0 to 127");
        if (voice.volume < 0 || voice.volume > 1 || voice.reverb < 0 || voice.reverb > 1 || voice.chorus < 0 ||
            voice.chorus > 1 || voice.pan < -1 || voice.pan > 1) {
            Fail(head.number, "volume, reverb and chorus lie in 0..1, pan in -1..1");
        }
        // Each voice takes a MIDI channel of its own when rendered, and the synth is set up with
        // 16.
        if (score_.voices.size() >= 15) Fail(head.number, "a score has at most 15 voices");
        // Taken before the push, when the size is the index the new voice is about to get.
        voiceIndex_[voice.name] = static_cast<int>(score_.voices.size());
        score_.voices.push_back(voice);
    }

    // Uses the meter and steps read so far.
    int StepsPerBar() const { return music::StepsPerBar(score_); }

    // Reads a pattern for one voice. Names are unique per voice, so two voices may each have a
    // pattern called "a".
    void PatternStatement(const Line& head, const std::vector<const Line*>& body) {
        if (head.words.size() != 3) Fail(head.number, "write: pattern VOICE NAME");
        const int voice = VoiceIndex(head.number, head.words[1]);
        const std::string& name = head.words[2];
        // In a section "_" stands for a bar of rest and '^' begins a transposition, so such names
        // could not be referred to.
        if (name == "_" || name.find('^') != std::string::npos)
            Fail(head.number, "'_' and '^' are not allowed in names");
        if (patterns_.contains({voice, name})) Fail(head.number, fmt::format("pattern '{}' is written twice", name));
        if (body.empty()) Fail(head.number, "a pattern needs indented lines");
        Pattern pattern = score_.voices[voice].kit ? KitPattern(body) : PitchedPattern(body);
        // Both readers have already checked each line for whole bars, so what is mainly caught
        // here is a pattern without steps, such as one made only of bar lines.
        if (pattern.steps.empty() || pattern.steps.size() % StepsPerBar() != 0) {
            Fail(head.number, fmt::format("pattern '{}' has {} steps, not a whole number of {}-step bars", name,
                                          pattern.steps.size(), StepsPerBar()));
        }
        patterns_.emplace(std::pair{voice, name}, std::move(pattern));
    }

    // Turns drum lanes, written as rows, into steps, read as columns. Rows are gathered per drum
    // first, because a step can be built only when all its hits are known.
    Pattern KitPattern(const std::vector<const Line*>& body) const {
        std::vector<std::pair<int, std::string>> lanes;  // drum note, hits
        for (const Line* line : body) {
            const auto lane = std::find_if(std::begin(kDrumLanes), std::end(kDrumLanes),
                                           [&](const DrumLane& d) { return d.name == line->words[0]; });
            if (lane == std::end(kDrumLanes)) Fail(line->number, fmt::format("unknown drum lane '{}'", line->words[0]));
            // A lane that appears again continues where it stopped: two "kick" lines of one bar
            // each make two bars of kick.
            auto entry = std::find_if(lanes.begin(), lanes.end(), [&](const auto& l) { return l.first == lane->note; });
            if (entry == lanes.end()) entry = lanes.insert(lanes.end(), {lane->note, {}});
            const std::size_t before = entry->second.size();
            for (std::size_t i = 1; i < line->words.size(); ++i) {
                for (char c : line->words[i]) {
                    // Bar lines and the spaces between words are only for the reader's eye; the
                    // hits of a line run together.
                    if (c == '|') continue;
                    if (std::string_view(".xXog").find(c) == std::string_view::npos) {
                        Fail(line->number, fmt::format("'{}' is no drum hit (use . x X o g)", c));
                    }
                    entry->second.push_back(c);
                }
            }
            if ((entry->second.size() - before) % StepsPerBar() != 0) {
                Fail(line->number, fmt::format("this lane has {} steps, not whole {}-step bars",
                                               entry->second.size() - before, StepsPerBar()));
            }
        }
        Pattern pattern;
        // There is a first lane because PatternStatement refuses an empty body and each line
        // either adds to a lane or fails. The other lanes must match its length, or the column
        // loop would read past their ends.
        const std::size_t length = lanes.front().second.size();
        for (const auto& [note, hits] : lanes) {
            if (hits.size() != length) {
                Fail(body.front()->number,
                     fmt::format("drum lanes differ in length ({} and {} steps)", length, hits.size()));
            }
        }
        pattern.steps.resize(length);
        for (std::size_t s = 0; s < length; ++s) {
            for (const auto& [note, hits] : lanes) {
                const char c = hits[s];
                if (c == '.') continue;
                // 'X' is 124, 'o' 66, 'g' 44 and a plain 'x' 100.
                const int velocity = c == 'X'   ? kAccentVelocity + 4
                                     : c == 'o' ? kSoftVelocity
                                     : c == 'g' ? kGhostVelocity
                                                : 100;
                // Steps start out as rests, and the first hit makes one a strike. With kick "x..."
                // and chh "x.x." step 0 gets the keys 36 and 42, step 2 only 42.
                pattern.steps[s].kind = Step::Kind::Strike;
                pattern.steps[s].atoms.push_back({.kind = Atom::Kind::Absolute, .value = note, .velocity = velocity});
            }
        }
        return pattern;
    }

    // Here the words are the steps, one after another across the lines, so a second line continues
    // the pattern in time instead of adding a layer.
    Pattern PitchedPattern(const std::vector<const Line*>& body) const {
        Pattern pattern;
        for (const Line* line : body) {
            const std::size_t before = pattern.steps.size();
            for (std::string word : line->words) {
                // Unlike in a kit pattern, a bar line must stand as a word of its own.
                if (word == "|") continue;
                int repeat = 1;
                // "-*3" is three holds and "c*4" strikes the chord four times. A word that begins
                // with '*' has nothing to repeat and is left for ParseStep to judge.
                if (const std::size_t star = word.find('*'); star != std::string::npos && star > 0) {
                    repeat = Integer(line->number, word.substr(star + 1));
                    if (repeat < 1 || repeat > 256) Fail(line->number, "a repeat runs 1 to 256 times");
                    word.resize(star);
                }
                const Step step = ParseStep(line->number, word);
                for (int r = 0; r < repeat; ++r) pattern.steps.push_back(step);
            }
            // One line, whole bars: a miscounted bar shows on its own line instead of shifting the rest.
            if ((pattern.steps.size() - before) % StepsPerBar() != 0) {
                Fail(line->number, fmt::format("this line has {} steps, not whole {}-step bars",
                                               pattern.steps.size() - before, StepsPerBar()));
            }
        }
        return pattern;
    }

    // Splits a strike at '+' into the notes that sound together: "c4+e4" gives two atoms.
    Step ParseStep(int line, const std::string& word) const {
        if (word == ".") return {};
        if (word == "-") return {.kind = Step::Kind::Hold};
        Step step{.kind = Step::Kind::Strike};
        std::size_t at = 0;
        // Equality is let through so that a trailing '+', as in "c4+", hands an empty atom to
        // ParseAtom instead of being overlooked.
        while (at <= word.size()) {
            std::size_t end = word.find('+', at);
            if (end == std::string::npos) end = word.size();
            step.atoms.push_back(ParseAtom(line, word.substr(at, end - at)));
            at = end + 1;
        }
        return step;
    }

    // Takes the marks off the end first, then reads what is left. "5'!" loses '!' (velocity 120)
    // and the quote (one octave up), and leaves chord degree 5.
    Atom ParseAtom(int line, std::string text) const {
        Atom atom;
        while (!text.empty() &&
               (text.back() == '!' || text.back() == '?' || text.back() == '\'' || text.back() == ',')) {
            const char mark = text.back();
            text.pop_back();
            if (mark == '!')
                atom.velocity = kAccentVelocity;
            else if (mark == '?')
                atom.velocity = atom.velocity == kSoftVelocity ? kGhostVelocity : kSoftVelocity;
            else
                atom.octave += mark == '\'' ? 1 : -1;
        }
        // Tested before note names, so a lone "c" means the whole chord and not the pitch.
        if (text == "c") {
            atom.kind = Atom::Kind::Chord;
        } else if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
            atom.kind = Atom::Kind::Degree;
            atom.value = text[0] - '0';
        } else if (const std::optional<int> pitch = ParseNoteName(text)) {
            // The kind stays Absolute, the default. Octave marks are kept apart in `octave` and
            // not added to the pitch here.
            atom.value = *pitch;
        } else {
            Fail(line, fmt::format("'{}' is no note, chord degree or 'c'", text));
        }
        return atom;
    }

    // Reads a section, which may start as a copy of an earlier one and then replace only what its
    // own lines name.
    void SectionStatement(const Line& head, const std::vector<const Line*>& body) {
        if (head.words.size() != 3 && !(head.words.size() == 5 && head.words[3] == "from")) {
            Fail(head.number, "write: section NAME BARS [from OTHER]");
        }
        const std::string& name = head.words[1];
        if (sections_.contains(name)) Fail(head.number, fmt::format("section '{}' is written twice", name));
        SectionDef section;
        if (head.words.size() == 5) {
            const auto base = sections_.find(head.words[4]);
            if (base == sections_.end()) Fail(head.number, fmt::format("unknown section '{}'", head.words[4]));
            // Copies chords, parts and levels. The copied parts point at the same patterns, which
            // patterns_ owns. Bars and line are always set anew below.
            section = base->second;
        }
        section.bars = Integer(head.number, head.words[2]);
        section.line = head.number;
        if (section.bars < 1 || section.bars > 256) Fail(head.number, "a section has 1 to 256 bars");
        for (const Line* line : body) {
            const std::string& what = line->words[0];
            if (what == "chords") {
                // A chords line replaces the whole progression, whether taken over with "from" or
                // written earlier in the block.
                section.chords.clear();
                for (std::size_t i = 1; i < line->words.size(); ++i)
                    section.chords.push_back(ParseChordSpan(*line, line->words[i]));
                if (section.chords.empty()) Fail(line->number, "chords needs at least one chord");
            } else if (what == "level") {
                if (line->words.size() != 3) Fail(line->number, "write: level FROM TO");
                section.levelFrom = static_cast<float>(NumberText(line->number, line->words[1]));
                section.levelTo = static_cast<float>(NumberText(line->number, line->words[2]));
                if (section.levelFrom <= 0 || section.levelTo <= 0 || section.levelFrom > 1.5f ||
                    section.levelTo > 1.5f) {
                    Fail(line->number, "a level lies above 0 and at most 1.5");
                }
            } else {
                // Any other first word must be a declared voice.
                const int voice = VoiceIndex(line->number, what);
                std::vector<PatternRef> refs;
                for (std::size_t i = 1; i < line->words.size(); ++i)
                    refs.push_back(ParsePatternRef(*line, voice, line->words[i]));
                // "_" and "-" both parse to a reference without a pattern, so the written word
                // tells them apart: a lone "_" keeps the voice with a bar of rest, while a lone
                // "-", or no pattern at all, removes it.
                if (refs.empty() || (refs.size() == 1 && refs[0].pattern == nullptr && line->words[1] == "-")) {
                    section.parts.erase(voice);  // "VOICE -" silences a voice taken over with "from"
                } else {
                    // Assigned, not appended, so the new list takes the place of an inherited one.
                    section.parts[voice] = std::move(refs);
                }
            }
        }
        // Stored only once complete, so a section that names itself after "from" is reported as
        // unknown.
        sections_.emplace(name, std::move(section));
    }

    // A bare symbol lasts one bar, '*' counts bars and ':' counts beats. In a meter of 4, "C#m" is
    // 20160 pulses, "C#m*2" 40320 and "C#m:2" 10080.
    ChordSpan ParseChordSpan(const Line& line, std::string text) const {
        std::int64_t pulses = score_.PulsesPerBar();
        if (const std::size_t star = text.find('*'); star != std::string::npos) {
            pulses = score_.PulsesPerBar() * Integer(line.number, text.substr(star + 1));
            text.resize(star);
        } else if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
            pulses = kPulsesPerBeat * Integer(line.number, text.substr(colon + 1));
            text.resize(colon);
        }
        const std::optional<Chord> chord = ParseChordSymbol(text);
        if (!chord) Fail(line.number, fmt::format("'{}' is no chord symbol", text));
        // Catches counts of zero or less, such as "C#m*0".
        if (pulses <= 0) Fail(line.number, "a chord lasts at least one beat");
        return {*chord, pulses};
    }

    // Finds the pattern a section line names. The order of the cuts matters: '^' and its number
    // come off the end first, then the part before '.' names the owner, as in "lead.riff^12".
    PatternRef ParsePatternRef(const Line& line, int voice, std::string text) const {
        if (text == "_" || text == "-") return {};
        PatternRef ref;
        if (const std::size_t caret = text.find('^'); caret != std::string::npos) {
            // The shift may be negative, as in "riff^-5". A plus sign is refused, because
            // from_chars does not accept one.
            ref.transpose = Integer(line.number, text.substr(caret + 1));
            text.resize(caret);
        }
        // "other.name" borrows another voice's pattern, for doublings.
        int owner = voice;
        if (const std::size_t dot = text.find('.'); dot != std::string::npos) {
            // The owner only decides where the pattern is looked up; the notes still belong to the
            // voice whose line this is.
            owner = VoiceIndex(line.number, text.substr(0, dot));
            text = text.substr(dot + 1);
            // Kit patterns hold drum keys and pitched ones hold notes or chord degrees, which mean
            // nothing to the other kind of voice.
            if (score_.voices[owner].kit != score_.voices[voice].kit) {
                Fail(line.number, "a drum voice and a pitched voice cannot share patterns");
            }
        }
        const auto found = patterns_.find({owner, text});
        if (found == patterns_.end()) {
            Fail(line.number, fmt::format("voice '{}' has no pattern '{}'", score_.voices[owner].name, text));
        }
        // The address holds because a std::map never moves its entries when others are added, and
        // none is removed here.
        ref.pattern = &found->second;
        return ref;
    }

    std::string file_;
    // Filled by the constructor and constant from then on, since Run keeps pointers into it.
    std::vector<Line> lines_;
    Score score_;
    double swing_ = 0;
    int previewLine_ = 0;
    std::unordered_map<std::string, int> voiceIndex_;
    // Keyed by voice index and name. It has to stay a container with stable addresses, because
    // every PatternRef points into it.
    std::map<std::pair<int, std::string>, Pattern> patterns_;
    std::map<std::string, SectionDef> sections_;
    std::vector<std::string> form_;
};

}  // namespace

// The parser copies the words and the file name into strings of its own, so neither argument has
// to outlive the call. Text without statements still goes through PlayOut, with 1 as its last
// line.
Score ParseScore(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).Run();
}

}  // namespace zv::packs::music
