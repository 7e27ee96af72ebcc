/*
 * Checks charts against the music they are played to: those in the repository's assets and those
 * generated from a fixture score. Parse turns chart text into a Chart, Contents reduces it to
 * times, HeardOnsets works out when the named voices sound, and Faults compares the two and
 * returns readable lines. Both the shipped and the generated charts go through Faults, so a rule
 * added there binds both. The chart's own text names the voices and delays it is measured by.
 * Times are in seconds throughout.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/durable_file.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/snake_event_group.h"
#include "packs/charts/chart_generator.h"
#include "packs/music/score.h"

namespace zv::packs::charts {
namespace {

using Json = nlohmann::ordered_json;

// Applies in both directions, so a note may come up to 5 ms before or after the sound.
constexpr double kOnsetWindow = 0.005;   // seconds between a note and the sound it stands on
constexpr double kOnePointerGap = 0.1;   // seconds a single pointer needs between two notes

// The repository's assets: the test data folder sits in tests/, beside them.
std::filesystem::path AssetsFolder() {
    // Two steps up and then into assets: /repo/tests/data gives /repo/assets, and the fallback
    // tests/data gives plain assets, relative to the working directory. A trailing slash would use
    // up one of the steps, so the variable must be set without it.
    const char* data = std::getenv("ZV_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data").parent_path().parent_path() / "assets";
}

// Holds either an error and no chart, or a chart with any warnings. Callers must look at one of
// the two before using the chart.
struct Parsed {
    std::unique_ptr<Chart> chart;
    std::vector<std::string> warnings;
    std::string error;
};

// Turns a parser exception into the error text, so a broken chart becomes one reported fault and
// the remaining charts are still checked.
Parsed Parse(const std::string& text) {
    Parsed parsed;
    ParsaZorv parser;
    try {
        parser.Execute(text);
    } catch (const std::exception& error) {
        parsed.error = std::string("refused: ") + error.what();
        return parsed;
    }
    parsed.warnings = parser.warnings;
    // Ownership moves out of the parser, which ends with this function.
    parsed.chart = std::move(parser.chart);
    return parsed;
}

struct Placed {
    double time = 0;  // chart seconds
    bool judged = true;
};

// Every note and snake point of a chart; snakes also as their judged spans.
struct ChartContents {
    // Single notes, judged or not.
    std::vector<Placed> notes;
    std::vector<Placed> points;
    // First and last point of each snake that has a judged point.
    std::vector<std::pair<double, double>> snakeSpans;
};

// Flattens the chart into plain times, so the result does not point back into it.
ChartContents Contents(const Chart& chart) {
    ChartContents contents;
    for (const NoteEvent* note : chart.noteEvents) contents.notes.push_back({note->ToTimeDouble(), note->ShouldJudge()});
    for (const SnakeEventGroup* snake : chart.snakes) {
        bool judged = false;
        for (const SnakeSubEvent* point : snake->subs) {
            contents.points.push_back({point->ToTimeDouble(), point->ShouldJudge()});
            judged = judged || point->ShouldJudge();
        }
        // One judged point is enough for the snake to occupy a hand, and then the span runs over
        // all its points. The flag also guards the dereferences: a snake without points never sets
        // it. Taking the first and last element relies on subs being in time order.
        if (judged) contents.snakeSpans.emplace_back((*snake->subs.begin())->ToTimeDouble(), (*snake->subs.rbegin())->ToTimeDouble());
    }
    return contents;
}

// Where each named voice is heard: its note starts in seconds plus its delay.
std::vector<double> HeardOnsets(const music::Score& score, const std::vector<VoiceDelay>& delays) {
    // Notes of voices not in delays are dropped. With a delay of 0.002, a note at 1.000 s is heard
    // at 1.002 s.
    std::vector<double> heard;
    for (const music::Note& note : score.notes) {
        for (const VoiceDelay& delay : delays) {
            if (delay.voice == score.voices[note.voice].name) heard.push_back(score.Seconds(note.pulse) + delay.seconds);
        }
    }
    // Nearest searches by halves and needs this order.
    std::sort(heard.begin(), heard.end());
    return heard;
}

// Distance from time to the closest entry of an ascending list. In {1.0, 1.5} the time 1.2 finds
// 1.5 first, at 0.3, and then its predecessor 1.0, at 0.2, which wins. Only these two neighbours
// can be closest.
double Nearest(const std::vector<double>& sorted, double time) {
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), time);
    // An empty list returns this value, far beyond the window, so a chart with no heard voice has
    // each of its notes faulted.
    double best = 1e9;
    if (at != sorted.end()) best = std::min(best, std::abs(*at - time));
    if (at != sorted.begin()) best = std::min(best, std::abs(*std::prev(at) - time));
    return best;
}

// Faults of one chart against its score, as readable lines.
std::vector<std::string> Faults(const std::string& label, const std::string& text, const music::Score& score, bool onePointer) {
    std::vector<std::string> faults;
    Parsed parsed = Parse(text);
    // Without a chart the checks below have nothing to read, so the refusal is the only line
    // returned.
    if (!parsed.error.empty()) return {label + ": " + parsed.error};
    // Parser warnings count as faults here, not as hints.
    for (const std::string& warning : parsed.warnings) faults.push_back(label + ": " + warning);
    const std::vector<VoiceDelay> delays = ReadChartDelays(text);
    if (delays.empty()) faults.push_back(label + ": names no voice it stands on");
    const std::vector<double> heard = HeardOnsets(score, delays);
    const ChartContents contents = Contents(*parsed.chart);
    // The play meets a note at its chart time plus the chart's offset in the audio.
    const double offset = parsed.chart->offset;
    // Snake points must stand on a sound as well, and the judged flag makes no difference to this
    // check.
    std::vector<Placed> all = contents.notes;
    all.insert(all.end(), contents.points.begin(), contents.points.end());
    for (const Placed& placed : all) {
        if (Nearest(heard, placed.time + offset) > kOnsetWindow) {
            faults.push_back(label + ": nothing heard within 5 ms of the note at " + std::to_string(placed.time) + " s");
        }
    }
    // Two hands at most: the notes struck together and the snakes held at that moment.
    std::map<long long, int> struck;
    for (const Placed& note : contents.notes) {
        // Rounding to whole milliseconds puts notes of one chord under one key even if their
        // doubles differ slightly: 1.1999999 and 1.2000001 both become 1200.
        if (note.judged) ++struck[std::llround(note.time * 1000.0)];
    }
    for (const auto& [millisecond, count] : struck) {
        const double time = static_cast<double>(millisecond) / 1000.0;
        int held = 0;
        // A snake counts as held from just after its start until 0.1 s after its end, the time a
        // hand needs to get free. With two notes at 2.000 s and a snake from 1.5 to 1.95, the
        // limit is 2.05, so three hands are needed and the moment is faulted. A snake that starts
        // at the same moment is not counted, and the 1 ms margin absorbs the rounding of the key.
        for (const auto& [from, to] : contents.snakeSpans) held += time > from + 0.001 && time < to + kOnePointerGap ? 1 : 0;
        if (count + held > 2) faults.push_back(label + ": more than two hands at " + std::to_string(time) + " s");
    }
    // The stricter rules for a single pointer, on top of the limit of two hands.
    if (onePointer) {
        std::vector<double> taps;
        for (const Placed& note : contents.notes) {
            if (note.judged) taps.push_back(note.time);
        }
        std::sort(taps.begin(), taps.end());
        for (std::size_t i = 1; i < taps.size(); ++i) {
            // After sorting, comparing neighbours is enough. Notes at 1.00 and 1.08 lie 0.08 s
            // apart and are faulted.
            if (taps[i] - taps[i - 1] < kOnePointerGap) faults.push_back(label + ": two notes at once at " + std::to_string(taps[i]) + " s");
        }
        std::vector<std::pair<double, double>> spans = contents.snakeSpans;
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // A snake may start no sooner than 0.1 s after the end of the one before it in order
            // of start.
            if (i > 0 && spans[i].first < spans[i - 1].second + kOnePointerGap) faults.push_back(label + ": snakes overlap");
            for (double tap : taps) {
                // The gap applies on both sides of the span: a snake from 2.0 to 3.0 keeps judged
                // notes out between 1.9 and 3.1.
                if (tap > spans[i].first - kOnePointerGap && tap < spans[i].second + kOnePointerGap) {
                    faults.push_back(label + ": a note at " + std::to_string(tap) + " s while a snake is held");
                }
            }
        }
    }
    return faults;
}

// Measures density by judged notes plus judged snake points. A chart that does not parse counts 0,
// which then fails the rising count in the caller.
int JudgedCount(const std::string& text) {
    Parsed parsed = Parse(text);
    if (!parsed.chart) return 0;
    const ChartContents contents = Contents(*parsed.chart);
    return static_cast<int>(std::count_if(contents.notes.begin(), contents.notes.end(), [](const Placed& p) { return p.judged; }) +
                            std::count_if(contents.points.begin(), contents.points.end(), [](const Placed& p) { return p.judged; }));
}

// Goes through each track folder and checks its charts in the order they are listed, against the
// score the track names.
TEST(ShippedCharts, StandOnHeardOnsetsAndDetectedNeedsOnePointer) {
    const std::filesystem::path tracks = AssetsFolder() / "tracks";
    ASSERT_TRUE(std::filesystem::is_directory(tracks)) << tracks;
    const std::vector<std::string> order = {"Detected", "Invaded", "Massive", "Chaotic"};
    int charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tracks)) {
        const std::string id = entry.path().filename().string();
        // An absent track.json becomes an empty record, so the track fails at the assertions below
        // with its id and not inside the JSON parser.
        const Json record = Json::parse(ReadWholeFile(entry.path() / "track.json").value_or("{}"));
        const std::string scoreName = record.value("score", "");
        const std::optional<std::string> scoreText = ReadWholeFile(AssetsFolder() / "music" / (scoreName + ".score"));
        ASSERT_TRUE(scoreText) << id;
        const music::Score score = music::ParseScore(*scoreText, scoreName);
        // The record is const, and indexing a const object by a key it lacks is not allowed, so
        // contains must come first.
        ASSERT_TRUE(record.contains("charts") && record["charts"].size() >= 3) << id << " lists fewer than three charts";
        // These two tracks carry a fourth chart; a further track with one has to be added here.
        const bool chaotic = id == "wintercube" || id == "timesup";
        EXPECT_EQ(record["charts"].size(), chaotic ? 4u : 3u) << id;
        // Reset for each track, so the first chart needs a level above 0 and at least one judged
        // note.
        int previousLevel = 0, previousCount = 0;
        for (std::size_t i = 0; i < record["charts"].size(); ++i) {
            const Json& listed = record["charts"][i];
            const std::string difficulty = listed.value("difficulty", "");
            EXPECT_EQ(difficulty, order[i]) << id;
            std::string file = difficulty;
            // Chart files carry the difficulty in lower case, so Detected is read from
            // detected.chart. The parameter is an unsigned char because tolower is undefined for
            // negative values.
            std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const std::optional<std::string> text = ReadWholeFile(entry.path() / (file + ".chart"));
            ASSERT_TRUE(text) << id << " " << difficulty;
            for (const std::string& fault : Faults(id + "/" + file, *text, score, difficulty == "Detected")) ADD_FAILURE() << fault;
            // Density and level rise together from one difficulty to the next.
            const int level = listed.value("level", 0);
            const int count = JudgedCount(*text);
            EXPECT_GT(level, previousLevel) << id << " " << difficulty;
            EXPECT_GT(count, previousCount) << id << " " << difficulty;
            if (difficulty == "Massive") {
                EXPECT_TRUE(level >= 10 && level <= 17) << id << " Massive level " << level;
            }
            previousLevel = level;
            previousCount = count;
            ++charts;
        }
    }
    // Keeps a missing or thinned-out assets folder from passing. With three charts a track and one
    // more for each of the two exceptions, 29 tracks give at most 89, so thirty are needed.
    EXPECT_GE(charts, 90);
}

// Collects the first field of each line over all shipped charts and compares it with the parser's
// command table. A command added to the parser fails here until some chart uses it.
TEST(ShippedCharts, UseEveryCommandBetweenThem) {
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetsFolder() / "tracks")) {
        if (entry.path().extension() != ".chart") continue;
        const std::string text = ReadWholeFile(entry.path()).value_or("");
        std::size_t at = 0;
        while (at < text.size()) {
            // A last line without a newline gives npos, which min cuts back to the end of the
            // text.
            const std::size_t end = std::min(text.find('\n', at), text.size());
            const std::string line = text.substr(at, end - at);
            used.insert(line.substr(0, line.find(',')));
            at = end + 1;
        }
    }
    ParsaZorv parser;
    for (const auto& [name, command] : parser.driver) EXPECT_TRUE(used.contains(name)) << name << " is used by no chart";
}

// Drums on every beat, a slow pad swelling in on the off-beats and a plucked melody on the half bars.
constexpr std::string_view kScore = R"(
tempo 128
meter 4
steps 4
voice drums kit=0
voice pad program=89 low=c4
voice lead program=24
pattern drums beat
  kick  x...x...x...x...
  snare ....x.......x...
pattern pad off
  . . c . . . c . . . c . . . c .
pattern lead tune
  c5 - - - - - - - e5 - - - - - - -
  g5 -*15
section a 8
  chords C Am F G
  drums beat
  pad off
  lead tune
form a
)";

// Generates the charts twice from the same input and puts them through the rules used for shipped
// charts.
TEST(ChartGenerator, StandsOnlyOnVoicesHeardAtOnceAndRepeatsItself) {
    const music::Score score = music::ParseScore(kScore, "fixture.score");
    // The pad is heard 45 ms after its notes begin, against 2 and 3 ms for the others.
    const std::vector<VoiceDelay> delays = {{"drums", 0.002, 1.0, 40}, {"pad", 0.045, 0.0, 8}, {"lead", 0.003, 0.9, 10}};
    const ChartRequest request{.trackId = "fixture", .title = "Fixture", .chaotic = true};
    const std::vector<GeneratedChart> charts = GenerateCharts(score, delays, request);
    ASSERT_EQ(charts.size(), 4u);
    const std::vector<GeneratedChart> again = GenerateCharts(score, delays, request);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        EXPECT_EQ(charts[i].text, again[i].text);
        const std::vector<VoiceDelay> named = ReadChartDelays(charts[i].text);
        // Faults measures a chart by the voices it names itself, so one that named the pad could
        // pass there. The pad has to be ruled out separately.
        EXPECT_TRUE(std::none_of(named.begin(), named.end(), [](const VoiceDelay& d) { return d.voice == "pad"; }));
        const std::string label = std::string(DifficultyName(charts[i].difficulty));
        // The first chart is the easiest and is held to the single pointer rules.
        for (const std::string& fault : Faults(label, charts[i].text, score, i == 0)) ADD_FAILURE() << fault;
        // Nothing on the pad's off-beats, where only the pad begins.
        Parsed parsed = Parse(charts[i].text);
        ASSERT_TRUE(parsed.chart) << parsed.error;
        for (const NoteEvent* note : parsed.chart->noteEvents) {
            // A remainder of half a beat marks the off-beat. The pad's notes fall on the third of
            // four steps in a beat, which is that position.
            EXPECT_NE(note->pulse % music::kPulsesPerBeat, music::kPulsesPerBeat / 2) << label << " note at pulse " << note->pulse;
        }
    }
}

}  // namespace
}  // namespace zv::packs::charts
