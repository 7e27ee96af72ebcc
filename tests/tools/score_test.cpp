/*
 * Feeds short scores written as text through the parser and compares the notes with pulses,
 * pitches and velocities worked out by hand. Patterns give the steps, sections set them against
 * chords, and the form puts the sections in a row. Other cases test chord voicing on its own, the
 * search for held notes that clash with a chord, and the messages for faulty scores.
 */
#include <gtest/gtest.h>

#include <string>

#include "packs/music/score.h"
#include "packs/music/theory.h"

namespace zv::packs::music {
namespace {

// Two voices, 4/4 at 120 BPM in sixteenths: one step is 1260 pulses.
constexpr std::string_view kHeader = R"(
tempo 120
meter 4
steps 4
voice drums kit=0
voice bass program=33 low=e1
)";

Score Parse(std::string_view body) { return ParseScore(std::string(kHeader) + std::string(body), "test.score"); }

TEST(Score, NotesFallOnExactPulsesAndSeconds) {
    const Score score = Parse(R"(
pattern drums beat
  kick  x...x...x...x...
  snare ....X.......o...
pattern bass walk
  1 - - . 5 . 8 - 3 . . . 1 -*3
section a 2
  chords Am C
  drums beat
  bass walk
form a
)");
    ASSERT_EQ(score.form.size(), 1u);
    EXPECT_EQ(score.endPulse, 2 * 4 * kPulsesPerBeat);
    // Bass over Am (A1 = 33, the lowest A at or above E1 = 28) in bar 1, over C (C2 = 36) in bar 2.
    std::vector<std::tuple<int, std::int64_t, std::int64_t>> bass;
    int kicks = 0;
    for (const Note& note : score.notes) {
        // Voices are numbered in the order the header declares them: drums 0, bass 1.
        if (note.voice == 1) bass.emplace_back(note.pitch, note.pulse, note.length);
        // Pitch alone would not do, since the bass plays 36 as well, three times here.
        if (note.voice == 0 && note.pitch == 36) ++kicks;
    }
    EXPECT_EQ(kicks, 8);
    // The digits are degrees of the chord: 3 is 36 over Am, three semitones above 33, but 40 over
    // C, four above 36. Each - holds the note one step longer, so "1 - -" lasts 3 steps.
    const std::vector<std::tuple<int, std::int64_t, std::int64_t>> expected = {
        {33, 0, 3 * 1260},  {40, 4 * 1260, 1260},  {45, 6 * 1260, 2 * 1260},  {36, 8 * 1260, 1260},  {33, 12 * 1260, 4 * 1260},
        {36, 16 * 1260, 3 * 1260}, {43, 20 * 1260, 1260}, {48, 22 * 1260, 2 * 1260}, {40, 24 * 1260, 1260}, {36, 28 * 1260, 4 * 1260},
    };
    EXPECT_EQ(bass, expected);
    EXPECT_DOUBLE_EQ(score.Seconds(4 * 1260), 0.5);
}

TEST(Score, SwingDelaysOffStepsAndSectionsDerive) {
    const Score score = Parse(R"(
swing 0.25
pattern drums hat
  chh xxxxxxxxxxxxxxxx
pattern drums kick
  kick x...............
section a 1
  drums hat
section b 1 from a
  drums kick
  level 0.5 0.5
form a b
)");
    ASSERT_GE(score.notes.size(), 3u);
    EXPECT_EQ(score.notes[0].pulse, 0);
    // The off step comes late by a quarter of a step, 0.25 * 1260 = 315, while the next one is
    // back on the grid.
    EXPECT_EQ(score.notes[1].pulse, 1260 + 315);
    EXPECT_EQ(score.notes[2].pulse, 2520);
    const Note& last = score.notes.back();
    // In section b the kick replaces the hat taken over from a, so the last note stands at the
    // start of bar 2; a hat left in place would go on to the end of that bar.
    EXPECT_EQ(last.pulse, 4 * kPulsesPerBeat);
    EXPECT_EQ(last.pitch, 36);
    EXPECT_EQ(last.velocity, 50);
    EXPECT_EQ(last.section, 1);
}

TEST(Score, ChordsVoiceCloseAndMoveLittle) {
    const Chord c = *ParseChordSymbol("C");
    const Chord f = *ParseChordSymbol("F");
    const std::vector<int> first = VoiceChord(c, 55, {});
    EXPECT_EQ(first, (std::vector<int>{55, 60, 64}));  // G3 C4 E4: the closest to the floor
    const std::vector<int> next = VoiceChord(f, 55, first);
    EXPECT_EQ(next, (std::vector<int>{57, 60, 65}));  // A3 C4 F4: C stays, the others step
    EXPECT_EQ(ParseNoteName("a4"), 69);
    EXPECT_EQ(ParseNoteName("bb3"), 58);
    EXPECT_EQ(ParseNoteName("c#5"), 73);
    EXPECT_FALSE(ParseNoteName("h4"));
    EXPECT_FALSE(ParseChordSymbol("Cmaj13"));
}

TEST(Score, HeldMinorNinthsAreReportedAndColoursAreNot) {
    // The tune fills 32 steps, one bar to each chord. The first f4 is held for 8 steps and the
    // second for only 1, which is what separates the clash from the passing note.
    const Score score = Parse(R"(
voice lead program=80
pattern lead tune
  f4 -*7 e4 -*3 f4 . . .
  d4 -*15
section s 2
  chords E Dsus4
  lead tune
form s
)");
    // F over E major is the clash; E over E is a chord tone; a short F passes; D over Dsus4 is the chord.
    EXPECT_EQ(HarmonyClashes(score), (std::vector<std::string>{"lead, bar 1 beat 1: f4 over a chord on e"}));
}

TEST(Score, FaultsNameTheFileAndLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pattern bass a\n  1 2 3\nsection s 1\n  bass a\nform s\n", "test.score:8: this line has 3 steps"},
        {"pattern drums a\n  kick x...x...x...x..\n  snare ....x.......x...\n", "test.score:8: this lane has 15 steps"},
        {"pattern drums a\n  gong x...............\n", "test.score:8: unknown drum lane 'gong'"},
        {"pattern bass a\n  1 -*15\nsection s 1\n  bass a\nform s\n", "uses chord notes but has no chords"},
        {"section s 1\n  lead hook\nform s\n", "test.score:8: unknown voice 'lead'"},
        {"section s 1\n  chords Hm\nform s\n", "'Hm' is no chord symbol"},
        {"form nowhere\n", "unknown section 'nowhere'"},
        {"tempo fast\n", "'fast' is not a number"},
        {"section s 1\n", "the score has no form"},
        {"section s 256\nform s*100000\n", "the form lasts longer than 20 minutes"},
    };
    for (const auto& [body, wanted] : cases) {
        try {
            (void)Parse(body);
            ADD_FAILURE() << "accepted: " << body;
        } catch (const ScoreError& error) {
            EXPECT_NE(std::string(error.what()).find(wanted), std::string::npos) << error.what() << "\nwanted: " << wanted;
        }
    }
}

}  // namespace
}  // namespace zv::packs::music
