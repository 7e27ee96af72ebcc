#include "chart_test_support.h"
#include "content/chart/chart_linters.h"
#include "content/chart/game_time_text.h"
#include "content/chart/note_event.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

using testing::Parse;

std::vector<std::string> WarningsOf(const std::string& notes) {
    return Parse("InitBeat,120,4\n" + notes)->warnings;
}

std::size_t Count(const std::vector<std::string>& warnings, std::string_view code) {
    return static_cast<std::size_t>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
        return w.find(code) != std::string::npos;
    }));
}

struct LintCase {
    const char* notes;
    std::size_t duplicates;
    std::size_t fakeDoubles;
};

TEST(ChartLinters, DuplicatesAndFakeDoublesAreFoundInTheirWindows) {
    // 10080 pulses a second at 120 BPM: 50 pulses is about 0.005 s, 5 about 0.0005 s.
    const LintCase cases[] = {
        {"E,0,0,4,0\nE,0,0,5,0\n", 1, 0},          // 1.0 apart on one edge
        {"E,0,0,4,0\nE,0,0,5.5,0\n", 0, 0},        // 1.5 apart
        {"E,0,0,4,0\nE,1,0,4,0\n", 0, 0},          // a tap and a link
        {"E,0,0,4,0\nE,0,1,4,0\n", 0, 0},          // other edges
        {"E,0,0,4,0\nS,0,0,4,0\n", 0, 0},          // an edge and a space note
        {"S,0,6,4.5,0\nS,0,6.3,4.7,50\n", 1, 0},   // close in both coordinates, 0.005 s apart
        {"S,0,6,4.5,0\nS,0,6.4,4.5,0\n", 0, 0},    // 0.4 is not below 2.4 / 7
        {"E,0,0,4,0\nE,0,0,4,202\n", 0, 0},        // 0.02 s apart
        {"E,0,0,4,0\nE,0,0,4,0\nE,0,0,4,0\n", 3, 0},  // every pair warns once
        {"E,0,0,1,0\nE,0,1,7,5\n", 0, 1},          // 0.0005 s apart anywhere
        {"E,0,0,1,0\nE,0,0,1,5\n", 1, 1},          // and at one place both
        {"E,0,0,1,0\nE,0,1,7,0\n", 0, 0},          // exactly together is a chord
        {"E,0,0,1,0\nE,0,1,7,20\n", 0, 0},         // 0.002 s apart
    };
    for (const LintCase& c : cases) {
        const std::vector<std::string> warnings = WarningsOf(c.notes);
        EXPECT_EQ(Count(warnings, "PA1000"), c.duplicates) << c.notes;
        EXPECT_EQ(Count(warnings, "PA1002"), c.fakeDoubles) << c.notes;
    }
}

TEST(ChartLinters, WarningsNameTheEarlierNoteAndComeInCheckOrder) {
    const std::vector<std::string> warnings =
        WarningsOf("E,0,0,1,5\nE,0,0,1,0\nBeginSnake\nSQ,3,3,0,660240\nEndSnake\n");
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Warning: PA1000 possible duplicate notes found at 0:00.00",
                            "Warning: PA1001 isolated snake sub found at 1:05.50",
                            "Warning: PA1002 possible 'fake double' notes found at 0:00.00",
                        }));
}

// Grid cells in the duplicate check must never hide a near pair: pairs just inside the distance at cell borders.
TEST(ChartLinters, NearPairsAcrossCellBordersAreFound) {
    for (float start : {-3.0f, -0.0f, 0.0f, 1.4235f, 2.846f, 100.0f, 1e6f}) {
        const std::string notes = fmt::format("E,0,0,{},0\nE,0,0,{},0\n", start, start + 1.4f);  // 1.42 would not stay below 1.425 at 1e6
        EXPECT_EQ(Count(WarningsOf(notes), "PA1000"), 1u) << start;
        const std::string space = fmt::format("S,0,{},{},0\nS,0,{},{},0\n", start, start, start + 0.3f, start - 0.3f);
        EXPECT_EQ(Count(WarningsOf(space), "PA1000"), 1u) << start;
    }
}

// The grid must find exactly the pairs that testing every pair in the window finds.
TEST(ChartLinters, TheDuplicateCheckAgreesWithTestingEveryPair) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> kind(0, 1), edge(0, 3), tick(0, 400), space(0, 2);
    std::uniform_real_distribution<float> coordinate(-1.0f, 13.0f);
    std::string notes;
    for (int i = 0; i < 400; ++i) {
        if (space(random) == 0) {
            notes += fmt::format("E,{},{},{},{}\n", kind(random), edge(random), coordinate(random) * 0.3f, tick(random));
        } else {
            notes += fmt::format("S,{},{},{},{}\n", kind(random), coordinate(random) * 0.2f + 5.0f,
                                 coordinate(random) * 0.2f + 3.0f, tick(random));
        }
    }
    const auto parser = Parse("InitBeat,120,4\n" + notes);
    std::vector<std::pair<double, const NoteEvent*>> sorted;
    for (const NoteEvent* note : parser->chart->noteEvents) sorted.emplace_back(note->ToTimeDouble(), note);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = i + 1; j < sorted.size() && !(sorted[j].first > sorted[i].first + 0.01); ++j) {
            if (NoteSpaceLinter::IsPositionNear(*sorted[i].second, *sorted[j].second)) ++pairs;
        }
    }
    EXPECT_GT(pairs, 50u);
    EXPECT_EQ(Count(parser->warnings, "PA1000"), pairs);
}

TEST(ChartLinters, ManyNotesInOnePlaceGiveABoundedList) {
    std::string notes;
    for (int i = 0; i < 300; ++i) notes += "E,0,0,4,0\n";  // 44850 duplicate pairs
    const std::vector<std::string> warnings = WarningsOf(notes);
    EXPECT_EQ(Count(warnings, "PA1000"), kLinterWarningLimit);
    EXPECT_EQ(Count(warnings, "PA1099"), 1u);
}

TEST(GameTimeText, MinutesAndRoundedSeconds) {
    EXPECT_EQ(ToGameStringRepr(65.5), "1:05.50");
    EXPECT_EQ(ToGameStringRepr(83.456), "1:23.46");
    EXPECT_EQ(ToGameStringRepr(5.5), "0:05.50");
    EXPECT_EQ(ToGameStringRepr(3725), "62:05.00");
    EXPECT_EQ(ToGameStringRepr(-5.5), "-0:05.50");
    EXPECT_EQ(ToGameStringRepr(0), "0:00.00");
    EXPECT_EQ(ToGameStringRepr(0.0045), "0:00.01");  // 5 ms first, then hundredths, halves away from zero
    EXPECT_EQ(ToGameStringRepr(1e300).substr(0, 3), "166");
}

}  // namespace
}  // namespace zv
