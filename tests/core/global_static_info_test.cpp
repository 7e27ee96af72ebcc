/*
 * Checks the object that hands selections and ready flags from one part of the game to another.
 * Selections are plain fields or setters read back through accessors, while ready flags go through
 * setters that raise an event on change. OnEnable makes the first instance the shared one, and
 * later instances stay separate. The timing histograms are static, so they belong to the type and
 * outlive each test's own instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "core/handover/global_static_info.h"

namespace zv {
namespace {

TEST(GlobalStaticInfoTest, EmptySelection) {
    GlobalStaticInfo info;
    // This holds only if no other instance is registered, so one enabled by an earlier test must
    // have given up its place when it was destroyed.
    ASSERT_TRUE(info.OnEnable());
    EXPECT_EQ(info.SelectedChapter(), std::nullopt);
    EXPECT_FALSE(info.IsSpecialLifebar());
    EXPECT_FALSE(info.IsPolled());
    // A chapter made only of blanks counts as no selection.
    info.selectedChapter = " \t ";
    EXPECT_EQ(info.SelectedChapter(), std::nullopt);
    info.selectedChapter = "ch1";
    EXPECT_EQ(info.SelectedChapter(), "ch1");
}

// The special life bar follows from the start of the track path, and polled is one such track.
TEST(GlobalStaticInfoTest, SpecialTracks) {
    GlobalStaticInfo info;
    info.SetSelectedTrackAndChart("/special/polled", 2);
    EXPECT_TRUE(info.IsPolled());
    EXPECT_TRUE(info.IsSpecialLifebar());
    info.SetSelectedTrackAndChart("/special/intro_bc", 0);
    EXPECT_FALSE(info.IsPolled());
    EXPECT_TRUE(info.IsSpecialLifebar());
    // Here "/special/" stands in the middle of the path, which is not enough.
    info.SetSelectedTrackAndChart("/s/special/x", 0);
    EXPECT_FALSE(info.IsSpecialLifebar());
    EXPECT_EQ(info.SelectedTrackAndChart().second, 0);
}

// The refused instance can still be filled and read on its own, but Instance and Current keep
// pointing to the first.
TEST(GlobalStaticInfoTest, LaterInstanceStaysInertAndKeepsItsSelection) {
    GlobalStaticInfo first;
    first.OnEnable();
    first.selectedChapter = "kept";
    GlobalStaticInfo second;
    second.selectedChapter = "own";
    EXPECT_FALSE(second.OnEnable());
    EXPECT_EQ(GlobalStaticInfo::Instance(), &first);
    EXPECT_EQ(first.SelectedChapter(), "kept");
    EXPECT_EQ(second.SelectedChapter(), "own");
    EXPECT_EQ(&GlobalStaticInfo::Current(), &first);
}

// The flag starts as false, so of the four calls the first and third change nothing. The last one
// does change it, but by then the handler is gone, which leaves a single true.
TEST(GlobalStaticInfoTest, ReadinessRaisesOnlyOnChange) {
    GlobalStaticInfo info;
    std::vector<bool> seen;
    const int token = info.OnQEBReady1Changed.Add([&](bool v) { seen.push_back(v); });
    info.SetQEBReady1(false);
    info.SetQEBReady1(true);
    info.SetQEBReady1(true);
    info.OnQEBReady1Changed.Remove(token);
    info.SetQEBReady1(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(info.QEBReady1());
}

// Add is called from four threads at once, so the event has to guard its handler list; a lost
// handler would show as a count below 4 * 100 = 400.
TEST(GlobalStaticInfoTest, HandlersMayBeAddedFromManyThreads) {
    GlobalStaticInfo info;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) info.OnQEBReady2Changed.Add([&](bool) { ++calls; });
        });
    }
    // All threads must be done before the event is raised, or some handlers would not be
    // registered yet.
    for (std::thread& t : threads) t.join();
    info.SetQEBReady2(true);
    EXPECT_EQ(calls.load(), 400);
}

TEST(GlobalStaticInfoTest, AHandlerMayRemoveItselfWhileRaised) {
    GlobalStaticInfo info;
    int calls = 0;
    // Captured by reference, because the handler is built before Add returns its token.
    int token = 0;
    token = info.OnQEBReady1Changed.Add([&](bool) {
        ++calls;
        info.OnQEBReady1Changed.Remove(token);
    });
    info.SetQEBReady1(true);
    // This change raises the event again, and the count stays at 1 since the handler removed
    // itself during the first call.
    info.SetQEBReady1(false);
    EXPECT_EQ(calls, 1);
}

TEST(GlobalStaticInfoTest, ResetGivesZeroedHistograms) {
    GlobalStaticInfo::JudgeTimingStats[9] = 5;
    // The extra element shows that the reset restores the length as well as the zeros.
    GlobalStaticInfo::JudgeTimingStats5ms.push_back(1);
    GlobalStaticInfo::ResetJudgeTimingStats();
    EXPECT_EQ(GlobalStaticInfo::JudgeTimingStats, std::vector<int>(19, 0));
    EXPECT_EQ(GlobalStaticInfo::JudgeTimingStats5ms, std::vector<int>(39, 0));
}

// Stands in for the game's track data with fixed answers, so the hook can be tested with known and
// unknown keys.
class Catalogue final : public SelectionCatalogue {
public:
    [[nodiscard]] int MainChapterCount() const override { return 3; }
    [[nodiscard]] int TrackCount() const override { return 40; }
    [[nodiscard]] bool HasChapter(const std::string& key) const override { return key == "ch2"; }
    [[nodiscard]] bool HasSection(const std::string& chapter, const std::string& section) const override {
        return chapter == "ch2" && section == "ch2-1";
    }
    [[nodiscard]] bool HasTrack(const std::string& id) const override { return id == "/s/a"; }
    // Difficulties 0 to 3 exist; the hook test asks for 4 to get a refusal.
    [[nodiscard]] bool HasChart(const std::string&, int difficulty) const override { return difficulty < 4; }
};

TEST(GlobalStaticInfoTest, DeveloperHookSelectsFromTheCatalogue) {
    GlobalStaticInfo info;
    info.hookSelectedChapterKey = "ch2";
    info.hookSelectedSectionKey = "ch2-1";
    info.hookSelectedTrackAndChart_TrackId = "/s/a";
    info.hookSelectedTrackAndChart_ChartDifficulty = 4;
    info.hookSelectTrackArrangedAlbumType = 4;
    std::vector<std::string> lines;
    // Copies each line into a string, since the record is only at hand during the call.
    const auto sink = log::AddSink([&](const log::Record& r) { lines.emplace_back(r.text); });
    info.ApplyDeveloperHook(Catalogue{});
    // The middle lines are the catalogue's chapter and track counts.
    EXPECT_EQ(lines, (std::vector<std::string>{"startHooking", "3", "40", "endHooking"}));
    EXPECT_EQ(info.SelectedChapter(), "ch2");
    EXPECT_EQ(info.selectedSection, "ch2-1");
    EXPECT_EQ(info.selectedTrackAndChart_Track, "/s/a");
    // The track is accepted on its own even though the requested chart is refused.
    EXPECT_EQ(info.selectedTrackAndChart_Chart, std::nullopt);  // no such chart
    EXPECT_EQ(info.selectTrackArrangedAlbumType, 4);
}

}  // namespace
}  // namespace zv
