/*
 * Pins down the fixed tables and small rules that catalogue and chart code rely on, such as grade
 * limits, asset keys, prices, note bits and curve values. Most tests compare a free function's
 * result with a literal, so changing a table means changing its expectation here. Failure takes
 * two forms: name lookups throw std::out_of_range, while lookups in a track answer with a null
 * pointer or an empty optional. One test switches the locale of the whole process and has to put
 * it back.
 */
#include "base/game_exception.h"
#include "chart_test_support.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/difficulty.h"
#include "content/catalogue/game_constants.h"
#include "content/catalogue/grade.h"
#include "content/catalogue/track_chart_lookup.h"
#include "content/chart/integrated_curve.h"
#include "content/chart/note_event.h"
#include "content/chart/note_type_mask.h"
#include "content/chart/snake_event_group.h"

#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <vector>

namespace zv {
namespace {

TEST(Grades, TheFirstGradeWhoseLeastScoreIsReached) {
    // Limits are tested on both sides: 1009000 still earns InfinityPlus and 1008999 drops to
    // Infinity. D has no lower limit, so even -5 gets a grade.
    const std::pair<int, Grade> cases[] = {
        {1010000, Grade::InfinityPlus}, {1009000, Grade::InfinityPlus}, {1008999, Grade::Infinity},
        {999999, Grade::AAAPlus},       {979999, Grade::AAPlus},         {800000, Grade::C},
        {799999, Grade::D},             {0, Grade::D},                   {-5, Grade::D},
    };
    for (const auto& [score, grade] : cases) EXPECT_EQ(CalculateGrade(score), grade) << score;
    EXPECT_EQ(GetGradeEnumFromName("AAA+"), Grade::AAAPlus);
    // Grade names match by exact case. The cast to void marks the result as dropped on purpose.
    EXPECT_THROW(static_cast<void>(GetGradeEnumFromName("aaa+")), std::out_of_range);
    EXPECT_EQ(GradeName(Grade::D), "D");
}

TEST(Difficulties, NamesLookUpExactlyOrIgnoringAsciiCase) {
    EXPECT_EQ(ToEDifficulty("massive"), EDifficulty::Massive);
    EXPECT_EQ(ToEDifficulty("CHAOTIC"), EDifficulty::Chaotic);
    EXPECT_EQ(GetDifficultyEnumFromFullName("Massive"), EDifficulty::Massive);
    EXPECT_THROW(static_cast<void>(GetDifficultyEnumFromFullName("massive")), std::out_of_range);
    // Neither lookup trims: the trailing space in "Invaded " is enough for both to refuse it.
    for (const char* name : {"Hard", "", "Invaded "}) {
        EXPECT_THROW(static_cast<void>(ToEDifficulty(name)), std::out_of_range) << name;
        EXPECT_THROW(static_cast<void>(GetDifficultyEnumFromFullName(name)), std::out_of_range) << name;
    }
    // Each difficulty has one bit, so these two give 1 + 4 = 5.
    EXPECT_EQ(ToDifficultyMask({EDifficulty::Detected, EDifficulty::Massive}), 5);
    EXPECT_EQ(ToDifficultyMask({}), 0);
    EXPECT_EQ(ShortName(EDifficulty::Zorvane), "ZRV");
    EXPECT_EQ(DifficultyColors[3], ThemeColor);
    // Colour channels are kept as fractions of 1, so 203 out of 255 is about 0.796.
    EXPECT_FLOAT_EQ(DifficultyColors[0].g, 203.0f / 255.0f);
}

// A locale whose case rules differ from ASCII must change neither the lookups nor the keys.
TEST(Difficulties, CaseRulesDoNotFollowTheLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the returned
    // pointer refers to.
    const std::string saved = previous == nullptr ? "C" : previous;
    std::setlocale(LC_ALL, "tr_TR.UTF-8");  // may be missing; then the test checks the C locale only
    EXPECT_EQ(ToEDifficulty("INVADED"), EDifficulty::Invaded);
    EXPECT_EQ(ToEDifficulty("invaded"), EDifficulty::Invaded);
    EXPECT_EQ(Paddr::Chart("s/x", EDifficulty::Invaded), "s/x/invaded");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(AssetAddresses, KeysOfATrack) {
    EXPECT_EQ(Paddr::Chart("s/wintercube", EDifficulty::Chaotic), "s/wintercube/chaotic");
    EXPECT_EQ(Paddr::Chart("s/wintercube", EDifficulty::Zorvane), "s/wintercube/zorvane");
    EXPECT_EQ(Paddr::Music("s/a"), "s/a/music");
    EXPECT_EQ(Paddr::Cover("s/a"), "s/a/cover");
    EXPECT_EQ(Paddr::Preview("s/a"), "s/a/preview");
    EXPECT_EQ(Paddr::TrackBackground("s/a"), "trackBackground/s/a");
    // A choice made only of spaces counts as none and falls back to the track's own music. Any
    // other choice is already a full key and gets no track prefix.
    EXPECT_EQ(Paddr::SelectedMusic("s/a", "   "), "s/a/music");
    EXPECT_EQ(Paddr::SelectedMusic("s/a", ""), "s/a/music");
    EXPECT_EQ(Paddr::SelectedMusic("s/a", "s/b/music"), "s/b/music");
}

TEST(GameConstants, EdgesAndMassivePrices) {
    EXPECT_EQ(SideCooSize(LEFT), 9);
    EXPECT_EQ(SideCooSize(UP), 12);
    EXPECT_EQ(SideCooSize(DOWN), 12);
    EXPECT_EQ(GetMassiveUnlockRequireDataParticleAmount(13, false), 10000);
    EXPECT_EQ(GetMassiveUnlockRequireDataParticleAmount(17, true), 15000);
    // No price exists for these levels. The message is compared too, which EXPECT_THROW cannot do,
    // and ADD_FAILURE reports a call that returns without throwing.
    for (int level : {9, 18}) {
        try {
            static_cast<void>(GetMassiveUnlockRequireDataParticleAmount(level, false));
            ADD_FAILURE() << level;
        } catch (const GameSystemException& error) {
            EXPECT_EQ(std::string(error.what()), MassivePriceMissingBody(level));
        }
    }
}

TEST(NoteTypeMasks, OneBitForEveryTypeOfNote) {
    const auto parser = testing::Parse(
        "InitBeat,120,4\nE,1,2,1,0\nE,0,3,1,10\nS,1,5,5,20\nS,0,5,5,30\nBeginSnake\nSQ,1,1,0,40\nEndSnake\n");
    std::vector<int> masks;
    for (const NoteEvent* note : parser->chart->noteEvents) masks.push_back(NoteTypeMask::FromNoteEvent(note));
    EXPECT_EQ(masks, (std::vector<int>{64, 8, 512, 256}));
    // Snake points are not among noteEvents, which gave just four masks above, so the point is
    // reached through its snake.
    const SnakeSubEvent* point = (*parser->chart->snakes.begin())->Head();
    EXPECT_EQ(NoteTypeMask::FromNoteEvent(point), 1024);
    // A filter built from All therefore leaves snake points out.
    EXPECT_EQ(NoteTypeMask::All & NoteTypeMask::SnakeSub, 0);
    // Tap is 1 + 2 + 4 + 8 for the four edges plus 256 for the sky tap. Link is 16 + 32 + 64 + 128
    // plus 512.
    EXPECT_EQ(NoteTypeMask::Tap, 271);
    EXPECT_EQ(NoteTypeMask::Link, 752);
    EXPECT_THROW(static_cast<void>(NoteTypeMask::FromNoteEvent(nullptr)), GameSystemException);
}

// Stands for a catalogue track record: only the fields the lookups read.
struct TrackRecord {
    // The lookups accept this type declared in the test, so they depend on these member names and
    // not on one particular record class.
    struct ChartRecord {
        EDifficulty difficulty;
        int level;
    };
    struct LockRecord {
        EDifficulty lockedDifficulty;
    };
    std::vector<ChartRecord> charts;
    std::vector<LockRecord> difficultyLockList;
};

TEST(TrackChartLookup, FirstOfADifficultyAndAllOfALevel) {
    const TrackRecord track{{{EDifficulty::Detected, 3}, {EDifficulty::Invaded, 9}, {EDifficulty::Invaded, 12},
                             {EDifficulty::Massive, 12}},
                            {{EDifficulty::Massive}, {EDifficulty::Massive}}};
    // Two charts are Invaded and the earlier in the list wins. The result points into
    // track.charts, so it lasts only as long as the track does.
    EXPECT_EQ(GetChartByDifficulty(track, EDifficulty::Invaded), &track.charts[1]);
    EXPECT_EQ(GetChartByDifficulty(track, EDifficulty::Chaotic), nullptr);
    const auto twelves = GetChartsByLevel(track, 12);
    ASSERT_TRUE(twelves);
    EXPECT_EQ(*twelves, (std::vector<const TrackRecord::ChartRecord*>{&track.charts[2], &track.charts[3]}));
    EXPECT_FALSE(GetChartsByLevel(track, 15));  // none, not an empty list
    EXPECT_EQ(GetDifficultyLocksByDifficulty(track, EDifficulty::Massive)->size(), 2u);
    EXPECT_FALSE(GetDifficultyLocksByDifficulty(track, EDifficulty::Invaded));
}

TEST(IntegratedCurves, KindsAndValues) {
    const ConstantIC constant(2.0f);
    const QuadraticIC quadratic(0.5f);
    EXPECT_FLOAT_EQ(constant.Integrate(0.5f), 1.0f);
    // With 0.5 the curve is half x and half x squared: 0.25 + 0.125 = 0.375. Its whole area is 1/4
    // + 1/6 = 5/12.
    EXPECT_FLOAT_EQ(quadratic.Evaluate(0.5f), 0.375f);
    EXPECT_NEAR(quadratic.TotalShape(), 5.0f / 12.0f, 1e-6f);
    EXPECT_EQ(KindOf(&constant), IntegratedCurveID::Constant);
    EXPECT_EQ(KindOf(&quadratic), IntegratedCurveID::Quadratic);
    EXPECT_THROW(static_cast<void>(KindOf(nullptr)), std::invalid_argument);
}

}  // namespace
}  // namespace zv
