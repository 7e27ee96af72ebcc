/*
 * Makes a track's charts from its score, one per difficulty style, without any randomness.
 * GenerateCharts analyses the moments once; then, for each style, Choose picks moments, Layouter
 * turns them into notes and snakes, and the Add functions mark, mirror and extend that layout.
 * Measure and LevelOf rate the outcome, and WriteChartText writes it out. Times stay in pulses
 * until a rule is about seconds. The order matters: decoys are made after the special notes so as
 * to avoid them, and the rating leaves decoys out.
 */
#include "packs/charts/chart_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "packs/charts/chart_layout.h"
#include "packs/charts/chart_moments.h"
#include "packs/charts/chart_text.h"
#include "packs/music/score.h"

namespace zv::packs::charts {
namespace {

// A double, so that lengths such as 1.5 beats compare without rounding.
constexpr double kBeat = static_cast<double>(music::kPulsesPerBeat);

// What sets one difficulty apart.
struct Style {
    ChartDifficulty difficulty;
    double perSecond;   // notes per second aimed at over the whole track
    double minGap;      // seconds between chosen moments
    int minStrength;    // weakest place in the bar a note may stand
    double snakeBeats;  // a melody note held this long becomes a snake
    int pairBars;       // bars between simultaneous pairs; 0: none
    // Allows melody notes off the edges; Single decides which of them go there.
    bool spaceNotes;
    double handRepeat;  // seconds one hand needs between two taps
    bool speedChanges;
    bool fakes;
    // Both ends are included. The bands of neighbouring styles may overlap, as 1 to 5 and 4 to 9
    // do; GenerateCharts keeps the levels of one track rising all the same.
    int levelLow, levelHigh;
};

// Ordered from easiest to hardest, which GenerateCharts needs, as it sets a level against the one
// before it.
constexpr std::array<Style, 4> kStyles = {{
    {ChartDifficulty::Detected, 1.25, 0.42, 1, 2.0, 0, true, 0.0, false, false, 1, 5},
    {ChartDifficulty::Invaded, 2.5, 0.2, 0, 1.5, 4, true, 0.2, false, false, 4, 9},
    {ChartDifficulty::Massive, 4.6, 0.105, 0, 1.0, 1, true, 0.17, true, false, 10, 15},
    {ChartDifficulty::Chaotic, 6.4, 0.085, 0, 1.0, 1, true, 0.15, true, true, 15, 17},
}};

enum class Hand { Left, Right };
Hand Other(Hand hand) {
    return hand == Hand::Left ? Hand::Right : Hand::Left;
}

// What the steps for one style share. It holds references, so the score, the analysis and the
// style must outlive it.
struct Track {
    const music::Score& score;
    const MomentAnalysis& analysis;
    const Style& style;
    double pace = 1;  // the density aimed at, against an ordinary track's
    // Also used on differences between pulses, which works as long as score.Seconds is
    // proportional to its argument, with one tempo throughout.
    double Seconds(std::int64_t pulse) const { return score.Seconds(pulse); }
    // At 100 BPM a gap of 0.42 s becomes 0.42 * 100 * 84 = 3528 pulses.
    std::int64_t Pulses(double seconds) const {
        return static_cast<std::int64_t>(std::llround(seconds * score.bpm * 84.0));
    }
    // 0 for the lowest melody pitch and 1 for the highest: with a melody from 60 to 84, pitch 72
    // gives 12 / 24 = 0.5. It divides by the range, so the two ends must differ.
    float PitchNorm(int pitch) const {
        return static_cast<float>(pitch - analysis.melodyLow) /
               static_cast<float>(analysis.melodyHigh - analysis.melodyLow);
    }
};

// The strongest moments, none nearer than the style's gap to a stronger one, up to the density aimed at.
std::vector<const Moment*> Choose(const Track& track) {
    const auto& moments = track.analysis.moments;
    // The span below needs a first and a last moment.
    if (moments.empty()) return {};
    std::vector<const Moment*> order;
    for (const Moment& moment : moments) {
        // Melody moments are candidates however weak their place in the bar.
        if (moment.strength >= track.style.minStrength || moment.melody) order.push_back(&moment);
    }
    // Stable, so moments of equal weight keep their order and the choice does not depend on the
    // library's sort.
    std::stable_sort(order.begin(), order.end(),
                     [](const Moment* a, const Moment* b) { return a->weight > b->weight; });
    // The added second lets a single moment still ask for a note. With 120 s between first and
    // last, 2.5 notes per second and pace 1, wanted is 121 * 2.5 = 302.5, rounded to 303.
    const double span = track.Seconds(moments.back().pulse - moments.front().pulse) + 1.0;
    const std::size_t wanted = static_cast<std::size_t>(std::lround(span * track.style.perSecond * track.pace));
    const std::int64_t gap = track.Pulses(track.style.minGap);
    std::set<std::int64_t> taken;
    std::vector<const Moment*> chosen;
    for (const Moment* moment : order) {
        if (chosen.size() >= wanted) break;
        // The set is ordered, so only the nearest taken pulse on either side can be too close.
        // Heavier moments were placed first, so a lighter one gives way. A second moment on the
        // same pulse has distance 0 and is refused too.
        const auto after = taken.lower_bound(moment->pulse);
        if (after != taken.end() && *after - moment->pulse < gap) continue;
        if (after != taken.begin() && moment->pulse - *std::prev(after) < gap) continue;
        taken.insert(moment->pulse);
        chosen.push_back(moment);
    }
    // Back into time order, which Layouter's single pass relies on.
    std::sort(chosen.begin(), chosen.end(), [](const Moment* a, const Moment* b) { return a->pulse < b->pulse; });
    return chosen;
}

float Clamp(float value, float low, float high) {
    return std::max(low, std::min(high, value));
}

// Places the chosen moments of one chart. Meant for one Run per object: Run moves the layout out,
// and the counters that vary the placing carry on from where they were.
class Layouter {
public:
    explicit Layouter(const Track& track) : track_(track) {}

    // Goes through the moments once, in time order, and tries for each a snake, then a pair, then
    // a single note or link. It tracks when either hand was last busy; a moment that no hand can
    // take is dropped, so a chart may hold fewer notes than were chosen.
    ChartLayout Run(const std::vector<const Moment*>& chosen) {
        // Detected is laid out for one pointer, so nothing else may be placed while it holds a
        // snake.
        const bool single = track_.style.difficulty == ChartDifficulty::Detected;
        const std::int64_t gap = track_.Pulses(track_.style.minGap);
        std::int64_t snakeEnd = -1;  // pulse the snake being held ends on
        Hand snakeHand = Hand::Left;
        // Sixteen beats before the start, so the first snake does not have to wait out the
        // four-beat pause.
        std::int64_t lastSnakeEnd = -4 * music::kPulsesPerBeat * 4;
        // Half the smallest value means long ago, and still lets it be subtracted from a pulse
        // without overflow.
        std::int64_t lastPair = INT64_MIN / 2;
        // A first note without a lean of its own goes to the other hand, the left.
        Hand lastHand = Hand::Right;
        std::array<std::int64_t, 2> handFree = {INT64_MIN / 2, INT64_MIN / 2};
        const std::vector<bool> inRun = FindRuns(chosen);
        int runStep = 0;

        for (std::size_t i = 0; i < chosen.size(); ++i) {
            const Moment& moment = *chosen[i];
            const std::int64_t pulse = moment.pulse;
            // The pulse a snake ends on still counts as held.
            const bool holding = pulse <= snakeEnd;
            if (single && holding) continue;
            // Leaves the pointer the minimum gap after letting go. Without the test of snakeEnd,
            // the initial -1 would swallow notes at the very start of the track.
            if (single && pulse < snakeEnd + gap && snakeEnd >= 0) continue;

            // A held melody note with room before it: a snake that follows it.
            if (!holding && moment.melody && moment.melodyLength >= track_.style.snakeBeats * kBeat &&
                pulse - lastSnakeEnd >= 4 * music::kPulsesPerBeat) {
                const Hand hand = track_.PitchNorm(moment.melodyPitch) >= 0.5f ? Hand::Right : Hand::Left;
                // MakeSnake may decline; the moment then goes on to be tried as a pair or a single
                // note.
                if (std::optional<PlacedSnake> snake = MakeSnake(moment, hand)) {
                    const std::int64_t end = snake->points.back().pulse;
                    // With one pointer, a snake is taken only if no chosen moment would be lost
                    // beneath it or within the gap after it. With two hands the free one plays on.
                    if (!single || NothingChosenBetween(chosen, i, end + gap)) {
                        layout_.snakes.push_back(std::move(*snake));
                        snakeEnd = end;
                        snakeHand = hand;
                        lastSnakeEnd = end;
                        handFree[Index(hand)] = end;
                        lastHand = hand;
                        continue;
                    }
                }
            }

            // Two hands on a strong beat.
            const bool strong =
                moment.crash || (moment.strength == 3 && moment.kick && (moment.melody || moment.snare));
            // A strong moment becomes a pair when pairBars bars have passed since the last pair,
            // the section is lively enough and both hands are ready. If one of these fails it
            // carries on as a single note.
            const std::int64_t pairGap = static_cast<std::int64_t>(track_.style.pairBars) * track_.score.PulsesPerBar();
            if (!single && !holding && strong && track_.style.pairBars > 0 && pulse - lastPair >= pairGap &&
                track_.analysis.sectionEnergy[moment.section] >= 0.45 && HandReady(handFree, Hand::Left, pulse) &&
                HandReady(handFree, Hand::Right, pulse)) {
                AddPair(moment, pairCount_++);
                lastPair = pulse;
                handFree = {pulse, pulse};
                continue;
            }

            // One note, by one hand.
            // One pointer keeps to one side for two bars at a time, so it runs along an edge instead of crossing.
            Hand hand = single ? ((pulse / (2 * track_.score.PulsesPerBar())) % 2 == 0 ? Hand::Left : Hand::Right)
                               : Preferred(moment, lastHand);
            if (!single) {
                // The hand on the snake cannot tap, so the other takes the note.
                if (holding && hand == snakeHand) hand = Other(snakeHand);
                if (!HandReady(handFree, hand, pulse)) hand = Other(hand);
                // The swap for a tired hand may have led back to the one holding the snake.
                if (holding && hand == snakeHand) continue;
                // Neither hand has rested long enough, so the moment is left out.
                if (!HandReady(handFree, hand, pulse)) continue;
            }
            PlacedNote note = inRun[i] ? RunLink(moment, hand, runStep++) : Single(moment, hand);
            // A plain note ends the sweep; the next run starts again at the first stop.
            if (!inRun[i]) runStep = 0;
            layout_.notes.push_back(note);
            handFree[Index(hand)] = pulse;
            lastHand = hand;
        }
        // The explicit move is needed because layout_ is a member; returning it by name would copy
        // it.
        return std::move(layout_);
    }

private:
    static int Index(Hand hand) { return hand == Hand::Left ? 0 : 1; }

    // After a snake the rest is counted from its end. With 0.17 s needed, a hand last busy at
    // 10.00 s is refused at 10.15 s and ready at 10.20 s.
    bool HandReady(const std::array<std::int64_t, 2>& handFree, Hand hand, std::int64_t pulse) const {
        return track_.Seconds(pulse - handFree[Index(hand)]) >= track_.style.handRepeat;
    }

    // Looks at the next chosen moment alone, which is enough in time order. One exactly on `until`
    // counts as being in the way.
    static bool NothingChosenBetween(const std::vector<const Moment*>& chosen, std::size_t i, std::int64_t until) {
        return i + 1 >= chosen.size() || chosen[i + 1]->pulse > until;
    }

    // Runs of drum moments at an even pace with no melody: a finger sweeps them as links.
    std::vector<bool> FindRuns(const std::vector<const Moment*>& chosen) const {
        constexpr std::size_t kShortestRun = 4;
        // Detected allows links up to a beat apart, the others up to half a beat.
        const std::int64_t longestStep =
            track_.style.difficulty == ChartDifficulty::Detected ? music::kPulsesPerBeat : music::kPulsesPerBeat / 2;
        std::vector<bool> inRun(chosen.size(), false);
        // A kick does not disqualify a moment, as long as a snare, tom or hat sounds with it.
        const auto drumOnly = [](const Moment* m) { return !m->melody && (m->snare || m->tom || m->hat); };
        const std::size_t n = chosen.size();
        std::size_t i = 0;
        while (i < n) {
            std::size_t j = i + 1;
            if (drumOnly(chosen[i]) && j < n && drumOnly(chosen[j])) {
                // The first two moments set the pace, and later gaps must equal it to the pulse.
                const std::int64_t step = chosen[j]->pulse - chosen[i]->pulse;
                if (step <= longestStep) {
                    while (j < n && drumOnly(chosen[j]) && chosen[j]->pulse - chosen[j - 1]->pulse == step) ++j;
                }
            }
            if (j - i >= kShortestRun) {
                for (std::size_t k = i; k < j; ++k) inRun[k] = true;
                i = j;
            } else {
                // Moves on by one and not to j, since the second moment may open a run of another
                // pace. With gaps of 2, 1, 1, 1 the first moment finds only two in step, while the
                // second starts a run of four.
                ++i;
            }
        }
        return inRun;
    }

    // The hand a moment leans to: high melody right and low melody left, snare right, kick or bass
    // left, anything else alternating. Run may overrule it when that hand is busy.
    Hand Preferred(const Moment& moment, Hand lastHand) const {
        if (moment.melody) return track_.PitchNorm(moment.melodyPitch) >= 0.5f ? Hand::Right : Hand::Left;
        if (moment.snare) return Hand::Right;
        if (moment.kick || moment.bass) return Hand::Left;
        return Other(lastHand);
    }

    // Places a note by what sounds, the first match winning: melody, then chords on the harder
    // charts, snare, low drums or bass, and last the rest. Edges 0 and 1 are left and right, 2 and
    // 3 upper and lower.
    PlacedNote Single(const Moment& moment, Hand hand) {
        PlacedNote note;
        note.pulse = moment.pulse;
        const bool left = hand == Hand::Left;
        // Advances with every note placed here, so that drum hits in a row shift from side to side
        // instead of stacking on one spot.
        const int turn = singleCount_++;
        if (moment.melody) {
            const float height = track_.PitchNorm(moment.melodyPitch);
            // On the two easier styles a note leaves the edge when it lasts a beat or more, on the
            // harder ones when it stands on a weak place in the bar.
            const bool wantsSpace =
                track_.style.spaceNotes && (track_.style.difficulty == ChartDifficulty::Detected ||
                                                    track_.style.difficulty == ChartDifficulty::Invaded
                                                ? moment.melodyLength >= music::kPulsesPerBeat
                                                : moment.strength <= 1);
            if (wantsSpace) {
                note.space = true;
                // Height moves the note up and outwards from the hand's own base. For the right
                // hand at height 0.5, x is 7 + 1.5 = 8.5 and y is 1.5 + 3 = 4.5.
                note.x = Clamp((left ? 2.0f : 7.0f) + 3.0f * height, 1.0f, 11.0f);
                note.y = Clamp(1.5f + 6.0f * height, 1.0f, 8.0f);
                return note;
            }
            note.edge = left ? 0 : 1;
            // Runs from 1 to 8 along the side edge as the pitch goes from lowest to highest.
            note.position = Clamp(1.0f + 7.0f * height, 0.5f, 8.5f);
            return note;
        }
        const bool lateDifficulty =
            track_.style.difficulty == ChartDifficulty::Massive || track_.style.difficulty == ChartDifficulty::Chaotic;
        // With a kick or snare underneath, the chord yields and the note is placed as a drum hit
        // below.
        if (lateDifficulty && moment.harmony && !moment.kick && !moment.snare) {
            // Chords between the beats: a touch in the middle of the field, on the hand's side.
            note.space = true;
            note.x = left ? 4.0f : 8.0f;
            note.y = turn % 2 == 0 ? 3.5f : 5.5f;
            return note;
        }
        if (moment.snare) {
            note.edge = 2;
            // The left hand alternates between 2.25 and 3.75, the right between 8.25 and 9.75.
            note.position = (left ? 3.0f : 9.0f) + (turn % 2 == 0 ? -0.75f : 0.75f);
            return note;
        }
        if (moment.kick || moment.bass || moment.tom) {
            note.edge = 3;
            note.position = (left ? 3.0f : 9.0f) + (turn % 2 == 0 ? 0.75f : -0.75f);
            return note;
        }
        // Moments with none of the sounds above, such as a hat alone, go to the hand's side edge
        // at 6 or 3.
        note.edge = left ? 0 : 1;
        note.position = 4.5f + (turn % 2 == 0 ? 1.5f : -1.5f);
        return note;
    }

    // A sweep along the lower edge, back and forth, one link a hit.
    PlacedNote RunLink(const Moment& moment, Hand hand, int step) {
        PlacedNote note;
        note.pulse = moment.pulse;
        note.link = true;
        note.edge = 3;
        constexpr int kStops = 7;
        // Seven stops give a cycle of twelve steps, 0 to 6 and back through 5 to 1, so the turning
        // points are not doubled. Step 8 lands on stop 12 - 8 = 4, which is 1.5 + 6 = 7.5 for the
        // left hand and 4.5 for the right.
        const int phase = step % (2 * kStops - 2);
        const int stop = phase < kStops ? phase : 2 * kStops - 2 - phase;
        const float along = 1.5f + 1.5f * static_cast<float>(stop);
        note.position = hand == Hand::Left ? along : 12.0f - along;
        return note;
    }

    void AddPair(const Moment& moment, int turn) {
        PlacedNote a, b;
        a.pulse = b.pulse = moment.pulse;
        // Invaded alternates between the first two shapes; the harder styles go through all four.
        // The moment gives only the time, not the place.
        switch (turn % (track_.style.difficulty == ChartDifficulty::Invaded ? 2 : 4)) {
            case 0:
                a.edge = 0;
                b.edge = 1;
                a.position = b.position = 4.5f;
                break;
            case 1:
                a.edge = 3;
                b.edge = 3;
                a.position = 3.0f;
                b.position = 9.0f;
                break;
            case 2:
                a.edge = 2;
                b.edge = 3;
                a.position = 2.5f;
                b.position = 9.5f;
                break;
            default:
                a.space = b.space = true;
                a.x = 3.0f;
                b.x = 9.0f;
                a.y = b.y = 5.5f;
                break;
        }
        layout_.notes.push_back(a);
        layout_.notes.push_back(b);
    }

    // From the note's start to the last moment before it ends, through the beats between.
    std::optional<PlacedSnake> MakeSnake(const Moment& head, Hand hand) const {
        // Lets go a quarter beat before the melody note ends.
        const std::int64_t limit = head.pulse + head.melodyLength - music::kPulsesPerBeat / 4;
        PlacedSnake snake;
        const float height = track_.PitchNorm(head.melodyPitch);
        float x = hand == Hand::Left ? 3.0f : 9.0f;
        float y = Clamp(2.0f + 5.0f * height, 1.5f, 7.5f);
        snake.points.push_back({head.pulse, x, y});
        // Each hand starts on its own side and drifts towards the other, while y steps up and down
        // in turn. A left snake's third point has x = 3 + 2 * 1.2 = 5.4.
        const float drift = hand == Hand::Left ? 1.2f : -1.2f;
        int turn = 0;
        for (const Moment& moment : track_.analysis.moments) {
            if (moment.pulse <= head.pulse) continue;
            if (moment.pulse > limit) break;
            // Bends on strong places only, except for a moment exactly on the limit.
            if (moment.strength < 2 && moment.pulse != limit) continue;
            // Keeps neighbouring points at least half a beat apart, so the path stays easy to
            // follow.
            if (moment.pulse - snake.points.back().pulse < music::kPulsesPerBeat / 2) continue;
            x = Clamp(x + drift, 1.0f, 11.0f);
            y = Clamp(y + (turn++ % 2 == 0 ? 1.2f : -1.2f), 1.0f, 8.0f);
            snake.points.push_back({moment.pulse, x, y});
        }
        // Too short to be worth holding: a snake needs a second point and three quarters of a
        // beat. The caller then treats the moment as an ordinary one.
        if (snake.points.size() < 2 || snake.points.back().pulse - head.pulse < music::kPulsesPerBeat * 3 / 4)
            return std::nullopt;
        return snake;
    }

    const Track& track_;
    ChartLayout layout_;
    int pairCount_ = 0;
    int singleCount_ = 0;
};

// Special kinds on a few strong single notes: CV notes on the vampire's track, the three TSL kinds on the two
// tracks that carry them. Spaced apart so that each can be read and answered.
void AddSpecialNotes(ChartLayout& layout, const Track& track, const ChartRequest& request) {
    const bool cv = request.trackId == "cyberneticvampire";
    const bool tsl = request.trackId == "slash" || request.trackId == "shinovazal";
    if (!cv && !tsl) return;
    constexpr double kApartSeconds = 7.0;
    constexpr int kMostSpecial = 6;
    constexpr std::array<Flavor, 3> kTsl = {Flavor::TslT, Flavor::TslS, Flavor::TslL};
    // Shifts the starting kind and the first preference for edge or space, so the charts of one
    // track differ in where their special notes fall.
    const int difficultyIndex = static_cast<int>(track.style.difficulty);
    // Counts the notes on a pulse, so that the halves of a pair are passed over.
    std::map<std::int64_t, int> atPulse;
    for (const PlacedNote& note : layout.notes) ++atPulse[note.pulse];
    // Lets a note at time 0 qualify, as its distance is then exactly the seven seconds asked for.
    double last = -kApartSeconds;
    int made = 0;
    bool wantSpace = difficultyIndex % 2 == 1;
    for (PlacedNote& note : layout.notes) {
        if (made >= (cv ? 4 : kMostSpecial)) break;
        if (note.link || atPulse[note.pulse] > 1 || track.Seconds(note.pulse) - last < kApartSeconds) continue;
        // Alternate edge and space notes where both come, so both kinds are met.
        if (note.space != wantSpace && track.Seconds(note.pulse) - last < 2 * kApartSeconds) continue;
        // Takes the three kinds in turn: with index 1 the order is TslS, TslL, TslT.
        note.flavor = cv ? Flavor::CV : kTsl[(made + difficultyIndex) % 3];
        last = track.Seconds(note.pulse);
        wantSpace = !note.space;
        ++made;
    }
    if (cv) {
        if (!layout.snakes.empty()) layout.snakes.front().flavor = Flavor::CV;
        return;
    }
    // Marks at most the first three snakes, in the same shifted order as the notes.
    for (std::size_t k = 0; k < std::min<std::size_t>(kTsl.size(), layout.snakes.size()); ++k) {
        layout.snakes[k].flavor = kTsl[(k + static_cast<std::size_t>(difficultyIndex)) % kTsl.size()];
    }
}

// Decoys for Chaotic: a mirror image of some notes that is drawn and never judged, and one snake of its own.
void AddFakes(ChartLayout& layout, const Track& track, const std::vector<const Moment*>& chosen) {
    if (!track.style.fakes) return;
    constexpr int kEvery = 6;
    // Gathered apart, because adding to layout.notes now would invalidate both the running loop
    // and the pointers in atPulse.
    std::vector<PlacedNote> fakes;
    std::map<std::int64_t, std::vector<const PlacedNote*>> atPulse;
    for (const PlacedNote& note : layout.notes) atPulse[note.pulse].push_back(&note);
    std::array<int, 2> count = {0, 0};  // edge notes, space notes: space notes come fewer, so they are taken more often
    for (const PlacedNote& note : layout.notes) {
        // Links, special notes and pairs get no decoy. This is why AddSpecialNotes has to run
        // first.
        if (note.link || note.flavor != Flavor::Plain || atPulse[note.pulse].size() > 1) continue;
        // Edge and space notes are counted apart: every sixth edge note and every third space note
        // is copied.
        if (++count[note.space ? 1 : 0] % (note.space ? kEvery / 2 : kEvery) != 0) continue;
        PlacedNote fake = note;
        fake.flavor = Flavor::Fake;
        if (note.space) {
            // Mirrored about x = 6. A note near the middle would land on itself, so it is mirrored
            // about y = 4.5 too: x 6.2 gives 5.8, only 0.4 away. If that is also too close, there
            // is no decoy.
            fake.x = 12.0f - note.x;
            if (std::abs(fake.x - note.x) < 1.0f) fake.y = 9.0f - note.y;
            if (std::abs(fake.x - note.x) < 1.0f && std::abs(fake.y - note.y) < 1.0f) continue;
        } else {
            // Swaps 0 with 1 and 2 with 3; the position along the edge stays.
            fake.edge = note.edge ^ 1;  // left and right, up and down
        }
        fakes.push_back(fake);
    }
    // A fake snake where a held melody note rings with no snake of the chart on it.
    for (const Moment* moment : chosen) {
        if (!moment->melody || moment->melodyLength < 2 * music::kPulsesPerBeat) continue;
        const std::int64_t end = moment->pulse + moment->melodyLength - music::kPulsesPerBeat / 4;
        // Two spans overlap when each starts no later than the other ends; touching counts as
        // overlapping.
        const bool free = std::none_of(layout.snakes.begin(), layout.snakes.end(), [&](const PlacedSnake& s) {
            return s.points.back().pulse >= moment->pulse && s.points.front().pulse <= end;
        });
        if (!free) continue;
        PlacedSnake snake;
        snake.flavor = Flavor::Fake;
        // Takes the head and the strong moments up to the end, on a curve around the middle of the
        // field. The first point has t = 0 and lies at x 6, y 7.
        for (const Moment& m : track.analysis.moments) {
            if (m.pulse < moment->pulse || m.pulse > end || (m.strength < 2 && m.pulse != moment->pulse)) continue;
            const float t = static_cast<float>(snake.points.size());
            snake.points.push_back({m.pulse, Clamp(6.0f + 3.5f * std::sin(t * 0.9f), 1.0f, 11.0f),
                                    Clamp(4.5f + 2.5f * std::cos(t * 0.9f), 1.0f, 8.0f)});
        }
        if (snake.points.size() < 2) continue;
        // Inserted by start time, so the snakes stay in order.
        const auto at =
            std::lower_bound(layout.snakes.begin(), layout.snakes.end(), snake.points.front().pulse,
                             [](const PlacedSnake& s, std::int64_t pulse) { return s.points.front().pulse < pulse; });
        layout.snakes.insert(at, snake);
        break;
    }
    layout.notes.insert(layout.notes.end(), fakes.begin(), fakes.end());
    // Stable, so on a shared pulse the real note still comes before its decoy.
    std::stable_sort(layout.notes.begin(), layout.notes.end(),
                     [](const PlacedNote& a, const PlacedNote& b) { return a.pulse < b.pulse; });
}

// The field speeds up through a build into a full section and settles on its first beat; Chaotic also slows
// in its quiet sections.
void AddSpeedChanges(ChartLayout& layout, const Track& track) {
    if (!track.style.speedChanges) return;
    const auto& form = track.score.form;
    // Read by the same index as the form, so it needs one value per section.
    const auto& energy = track.analysis.sectionEnergy;
    const double beat = 60.0 / track.score.bpm;
    constexpr float kRush = 1.25f;
    constexpr float kDrift = 0.7f;
    double lastEnd = 0;
    // Starts at the second section, as the rule looks back at the one before.
    for (std::size_t s = 1; s < form.size(); ++s) {
        const double start = track.Seconds(form[s].firstPulse);
        const double previousStart = track.Seconds(form[s - 1].firstPulse);
        // A section below 0.7 leading into one of 0.8 or more is the build: the speed rises to
        // 1.25 across all of it and falls back within the first beat of the next. lastEnd keeps
        // this from overlapping an earlier change.
        if (energy[s] >= 0.8 && energy[s - 1] < 0.7 && previousStart >= lastEnd) {
            layout.speedChanges.push_back({previousStart, start - previousStart, 1.0f, kRush, 0.5f});
            layout.speedChanges.push_back({start, beat, kRush, 1.0f, 0.0f});
            lastEnd = start + beat;
        } else if (track.style.difficulty == ChartDifficulty::Chaotic && energy[s] < 0.5 && start >= lastEnd &&
                   s + 1 < form.size()) {
            const double next = track.Seconds(form[s + 1].firstPulse);
            // Slowing down and recovering take two beats each, so a shorter section has no room
            // for both.
            if (next - start < 4 * beat) continue;
            // At 120 BPM a quiet section from 20 s to 30 s slows from 20 to 21 s and recovers from
            // 29 to 30 s, back at full speed as the next one begins.
            layout.speedChanges.push_back({start, 2 * beat, 1.0f, kDrift, -0.5f});
            layout.speedChanges.push_back({next - 2 * beat, 2 * beat, kDrift, 1.0f, 0.5f});
            lastEnd = next;
        }
    }
}

// The two lists run in parallel: entry 0 belongs to the second section, because the first needs no
// mark of its own.
void AddSegments(ChartLayout& layout, const Track& track) {
    for (std::size_t s = 1; s < track.score.form.size(); ++s) {
        layout.segmentStarts.push_back(track.score.form[s].firstPulse);
        layout.segmentHidesBars.push_back(track.analysis.sectionEnergy[s] < 0.35);
    }
}

struct Density {
    // A snake counts once here, whatever its length.
    int notes = 0;
    double mean = 0;  // notes per second over the track
    double peak = 0;  // notes per second in the busiest stretch
};

// Judged notes and snakes, counting a snake's held points at half a note each.
Density Measure(const ChartLayout& layout, const Track& track) {
    std::vector<double> times;
    for (const PlacedNote& note : layout.notes) {
        if (note.flavor != Flavor::Fake) times.push_back(track.Seconds(note.pulse));
    }
    double extra = 0;
    for (const PlacedSnake& snake : layout.snakes) {
        if (snake.flavor == Flavor::Fake) continue;
        times.push_back(track.Seconds(snake.points.front().pulse));
        // A snake of four points adds its start to the times and 1.5 to the mean. The peak counts
        // starts alone.
        extra += 0.5 * static_cast<double>(snake.points.size() - 1);
    }
    // Snake starts were appended after the notes, and the window below needs rising times.
    std::sort(times.begin(), times.end());
    Density density;
    density.notes = static_cast<int>(times.size());
    if (times.empty()) return density;
    // At least ten seconds, so a very short piece does not appear dense.
    const double span = std::max(10.0, track.Seconds(track.score.endPulse));
    density.mean = (static_cast<double>(times.size()) + extra) / span;
    constexpr double kStretch = 8.0;
    // A window slides over the times: `from` follows until at most eight seconds lie between the
    // two ends. Forty starts inside it make a peak of 40 / 8 = 5.
    std::size_t from = 0;
    for (std::size_t to = 0; to < times.size(); ++to) {
        while (times[to] - times[from] > kStretch) ++from;
        density.peak = std::max(density.peak, static_cast<double>(to - from + 1) / kStretch);
    }
    return density;
}

int LevelOf(const Density& density, const Style& style) {
    // Each difficulty spreads its band over the densities it meets, so a busier chart never rates lower.
    struct Scale {
        double sparse, busy;  // the measure at the band's bottom and top
    };
    // Picked by the numeric value of the difficulty, so the rows must stay in the enum's order.
    constexpr std::array<Scale, 4> kScales = {{{0.7, 2.0}, {1.6, 3.8}, {2.6, 6.2}, {5.0, 8.5}}};
    const Scale scale = kScales[static_cast<std::size_t>(style.difficulty)];
    // With a mean of 2.0 and a peak of 3.5 the measure is 1.2 + 1.4 = 2.6. On the row from 1.6 to
    // 3.8 that is a share of 0.45, and in a band of 4 to 9 it gives 4 + 2 = 6.
    const double measure = 0.6 * density.mean + 0.4 * density.peak;
    const double share = std::clamp((measure - scale.sparse) / (scale.busy - scale.sparse), 0.0, 1.0);
    return style.levelLow + static_cast<int>(std::lround(share * (style.levelHigh - style.levelLow)));
}

// Quick tracks carry a little more, slow ones a little less; the first steps of the introduction are gentle.
double Pace(const music::Score& score, const ChartRequest& request) {
    constexpr double kOrdinaryTempo = 128;
    constexpr double kGentle = 0.7;
    // The square root softens the effect of tempo: 128 BPM gives 1, 180 gives about 1.19, and 200
    // would give 1.25 but is held at 1.2.
    const double byTempo = std::clamp(std::sqrt(score.bpm / kOrdinaryTempo), 0.8, 1.2);
    // Applied after the clamp, so the introduction may fall below 0.8.
    return request.trackId == "special_intro_bc" ? byTempo * kGentle : byTempo;
}

}  // namespace

// These names go into track.json and, in lower case, become the chart file names, and the track
// reader compares them exactly. A change here has to be matched there.
std::string_view DifficultyName(ChartDifficulty difficulty) {
    switch (difficulty) {
        case ChartDifficulty::Detected: return "Detected";
        case ChartDifficulty::Invaded: return "Invaded";
        case ChartDifficulty::Massive: return "Massive";
        case ChartDifficulty::Chaotic: return "Chaotic";
    }
    return "Detected";
}

}  // namespace zv::packs::charts

namespace zv::packs::charts {

std::vector<GeneratedChart> GenerateCharts(const music::Score& score, const std::vector<VoiceDelay>& delays,
                                           const ChartRequest& request) {
    const MomentAnalysis analysis = AnalyseMoments(score, delays);
    // Only the delays of voices the analysis names, in its order. They are written into each
    // chart, where ReadChartDelays can find them again.
    std::vector<VoiceDelay> used;
    for (const std::string& voice : analysis.voices) {
        for (const VoiceDelay& delay : delays) {
            if (delay.voice == voice) used.push_back(delay);
        }
    }
    std::vector<GeneratedChart> charts;
    int previousLevel = 0;
    for (const Style& style : kStyles) {
        // Skipped unless asked for; the other styles are made for every track.
        if (style.difficulty == ChartDifficulty::Chaotic && !request.chaotic) continue;
        const Track track{score, analysis, style, Pace(score, request)};
        const std::vector<const Moment*> chosen = Choose(track);
        ChartLayout layout = Layouter(track).Run(chosen);
        AddSpecialNotes(layout, track, request);
        AddFakes(layout, track, chosen);
        AddSpeedChanges(layout, track);
        AddSegments(layout, track);
        const Density density = Measure(layout, track);
        GeneratedChart chart;
        chart.difficulty = style.difficulty;
        // Raises a level that does not exceed the one before, as far as the band allows. If
        // Detected came out at 5 and Invaded rates 4, Invaded becomes max(4, min(6, 9)) = 6. The
        // tops of the bands rise from style to style, so there is room for the step.
        chart.level = std::max(LevelOf(density, style), std::min(previousLevel + 1, style.levelHigh));
        previousLevel = chart.level;
        chart.notes = density.notes;
        chart.notesPerSecond = density.mean;
        chart.text = WriteChartText({.title = request.title,
                                     .difficulty = style.difficulty,
                                     .bpm = score.bpm,
                                     .beatsPerBar = score.beatsPerBar,
                                     .offset = analysis.offset,
                                     .delays = used},
                                    layout);
        charts.push_back(std::move(chart));
    }
    return charts;
}

// Takes the voice delays back out of a chart's text, from lines such as "#,delay,bass,35". Other
// lines are ignored.
std::vector<VoiceDelay> ReadChartDelays(std::string_view chartText) {
    std::vector<VoiceDelay> delays;
    constexpr std::string_view kPrefix = "#,delay,";
    std::size_t at = 0;
    while (at < chartText.size()) {
        // The last line may lack a line break; find then returns npos and the size is taken
        // instead.
        const std::size_t end = std::min(chartText.find('\n', at), chartText.size());
        const std::string_view line = chartText.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(kPrefix)) continue;
        const std::string_view rest = line.substr(kPrefix.size());
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) continue;
        VoiceDelay delay;
        delay.voice = std::string(rest.substr(0, comma));
        // The chart holds milliseconds, the struct seconds: 35 becomes 0.035. std::stod throws on
        // text that is no number, which ends the work on that track with a printed fault.
        delay.seconds = std::stod(std::string(rest.substr(comma + 1))) / 1000.0;
        // The chart does not record how well a delay was measured, so it is entered as fully
        // reliable, with one note behind it.
        delay.withinWindow = 1;
        delay.measured = 1;
        delays.push_back(delay);
    }
    return delays;
}

}  // namespace zv::packs::charts
