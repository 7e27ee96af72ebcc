/*
 * Checks the rules applied when a story has been read: which scene follows, and what gets
 * unlocked, logged, synced or selected on the way. The fixture passes a key, an optional section
 * and one chapter to EndStory, which works on a real SaveState and on recording ports and returns
 * a StoryExit variant to inspect. Viewed marks stay in the save, so ending the same section twice
 * within a test is how a first reading is compared with a later one. Redirect, script and
 * auto-play flag live in statics that outlast a test, which is why SetUp clears them.
 */
#include "story/player/story_end.h"

#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "story/player/story_hand_over.h"

#include <gtest/gtest.h>

#include <map>

namespace zv::story {
namespace {

// The optionals keep "never called" apart from any real value, and a test can reset one between
// two readings to see whether the second reading sets it again.
class RecordingEndPorts : public StoryEndPorts {
public:
    std::optional<int> titleBackground;
    std::optional<std::pair<std::string, int>> selected;
    bool retry = false;
    int syncs = 0;
    std::vector<std::string> views;
    std::optional<int> read;
    std::vector<std::string> scripts{"Wait 1", "Wait 2", "Wait 3", "Wait 4"};
    bool seatsTaken = false;
    bool carnival = false;

    void SetTitleBackground(int background) override { titleBackground = background; }
    void SelectTrackAndChart(const std::string& track, int difficulty) override { selected = {track, difficulty}; }
    void SetRetryEnable() override { retry = true; }
    void StartQuietSync() override { ++syncs; }
    void LogBehaviour(const std::string& event, const std::string& parameter) override {
        EXPECT_EQ(event, "view");
        views.push_back(parameter);
    }
    std::optional<int> DataMiningRead() override { return read; }
    void SetDataMiningRead(int n) override { read = n; }
    std::optional<std::string> DataMiningScript(int index) override {
        if (index < 0 || index >= static_cast<int>(scripts.size())) return std::nullopt;
        return scripts[index];
    }
    void TakeOffDataMiningSeats() override {
        seatsTaken = true;
        read.reset();
    }
    void EnterCarnivalAgain() override { carnival = true; }
};

Chapter MakeChapter() {
    Chapter chapter;
    chapter.key = "main_one";
    // Unlocking does not depend on this list: 4-S2, 4-S10, 4-S5 and P-3 are absent, yet the tests
    // expect them to open. Recording a view does depend on it, as 9-9 shows.
    for (const char* key : {"1-1", "2-6", "3-7", "4-1", "4-8", "4-S1", "4-S3", "4-S4", "4-S9", "P-0", "P-1", "P-2",
                            "P-1?"}) {
        POI poi;
        poi.section.key = key;
        chapter.map.push_back(poi);
    }
    chapter.rewardLevels.resize(2);
    chapter.rewardLevels[0].requiredExplore = 1000;
    chapter.rewardLevels[1].requiredExplore = 2500;
    return chapter;
}

class StoryEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoryHandOver::hijack.reset();
        StoryHandOver::AutoPlayDataMiningStory = false;
        StoryHandOver::Script.reset();
        GlobalStaticInfo::PupaClg = 0;
    }
    StoryExit End(const std::string& key, std::optional<std::string> section) {
        return EndStory({key, std::move(section), {&chapter}}, save, ports);
    }
    StoryExit EndSection(const std::string& key) { return End(key, key); }
    // A variant holding another kind of exit yields a readable text, so a wrong exit fails the
    // comparison instead of throwing.
    static std::string Scene(const StoryExit& exit) {
        const auto* go = std::get_if<GoToScene>(&exit);
        return go ? go->scene : "(not a scene change)";
    }

    Chapter chapter = MakeChapter();
    SaveState save;
    RecordingEndPorts ports;
    StoryUnlockStorage sections{save};
    TrackUnlockStorage tracks{save};
};

TEST_F(StoryEndTest, TheEndingPlaysOnlyAfterTheFirstReadingOf26) {
    EXPECT_EQ(Scene(EndSection("2-6")), "Scenes/ED");
    EXPECT_TRUE(tracks.IsDifficultyUnlocked("s/onlyonelight", 0));
    EXPECT_TRUE(tracks.IsDifficultyUnlocked("s/onlyonelight", 1));
    EXPECT_FALSE(tracks.IsDifficultyUnlocked("s/onlyonelight", 2));
    EXPECT_TRUE(sections.HasViewed("2-6"));
    EXPECT_FALSE(StoryHandOver::hijack.has_value());
    // With the unlock revoked, a later reading that granted the track again would show up; only
    // the log entry and the sync are repeated.
    tracks.Revoke("s/onlyonelight");
    EXPECT_EQ(Scene(EndSection("2-6")), kChapterMapScene);
    EXPECT_FALSE(tracks.IsAnyDifficultyUnlocked("s/onlyonelight"));
    EXPECT_EQ(ports.views, (std::vector<std::string>{"2-6", "2-6"}));
    EXPECT_EQ(ports.syncs, 2);
}

TEST_F(StoryEndTest, EveryReadingOf48OpensTheSideRoadOnlyTheFirstGoesToTheTitle) {
    EXPECT_EQ(Scene(EndSection("4-8")), "Scenes/TapToStart");
    EXPECT_EQ(ports.titleBackground, 9);
    EXPECT_TRUE(sections.IsUnlocked("4-S1"));
    ports.titleBackground.reset();
    EXPECT_EQ(Scene(EndSection("4-8")), kChapterMapScene);
    EXPECT_FALSE(ports.titleBackground);
    EndSection("3-7");
    EXPECT_EQ(ports.titleBackground, 2);
}

TEST_F(StoryEndTest, SideRoadSectionsOpenTheNextByOneDigit) {
    const struct {
        const char* key;
        // The number after S is raised as a number, so 9 becomes 10 with the prefix kept. 4-S3 is
        // an exception and leaves 4-S4 locked.
        const char* opens;
    } cases[] = {{"4-S1", "4-S2"}, {"4-S9", "4-S10"}};
    for (const auto& c : cases) {
        EndSection(c.key);
        EXPECT_TRUE(sections.IsUnlocked(c.opens)) << c.key;
    }
    EndSection("4-S3");
    EXPECT_FALSE(sections.IsUnlocked("4-S4"));
}

TEST_F(StoryEndTest, ButterflySectionsAndTheChallengeQuestion) {
    EndSection("P-0");
    EXPECT_TRUE(sections.IsUnlocked("P-1"));
    EndSection("P-1");
    EXPECT_TRUE(sections.IsUnlocked("P-2"));
    EXPECT_FALSE(sections.IsUnlocked("P-1?"));
    EndSection("P-2");
    EXPECT_TRUE(sections.IsUnlocked("P-1?"));
    // This exit names no scene, since the question comes first; AnswerPupaChoice then supplies the
    // map as the target. PupaClg holds 1 after a no and 2 after a yes, and a later answer replaces
    // an earlier one.
    EXPECT_TRUE(std::holds_alternative<AskPupaChoice>(EndSection("P-1?")));
    EXPECT_EQ(AnswerPupaChoice(false, save).scene, kChapterMapScene);
    EXPECT_TRUE(sections.IsUnlocked("P-3"));
    EXPECT_EQ(GlobalStaticInfo::PupaClg, 1);
    EXPECT_EQ(AnswerPupaChoice(true, save).scene, kChapterMapScene);
    EXPECT_EQ(GlobalStaticInfo::PupaClg, 2);
}

TEST_F(StoryEndTest, ATestSectionKeepsTheKeysRulesButRecordsNothing) {
    // Key and section part ways here: the key 3-7 still sets background 2, while the section TEST
    // is what gets logged, and neither a viewed mark nor a sync follows.
    EXPECT_EQ(Scene(End("3-7", "TEST")), kChapterMapScene);
    EXPECT_EQ(ports.titleBackground, 2);
    EXPECT_FALSE(sections.HasViewed("TEST"));
    EXPECT_EQ(ports.syncs, 0);
    EXPECT_EQ(ports.views, std::vector<std::string>{"TEST"});
}

TEST_F(StoryEndTest, ExplorationEntryIsMadeAndTheSecondHalfStartsAtItsLevel) {
    StoryExplorationStorage exploration(save);
    EndSection("1-1");
    EXPECT_EQ(exploration.QueryExplore("main_one"), 0);
    // The second reward level, 2500, acts as a floor: exploration of 0 is lifted to 2500, but 3000
    // is left alone on the next reading.
    EndSection("4-1");
    EXPECT_EQ(exploration.QueryExplore("main_one"), 2500);
    exploration.UpsertExplore("main_one", 3000);
    EndSection("4-1");
    EXPECT_EQ(exploration.QueryExplore("main_one"), 3000);
}

TEST_F(StoryEndTest, TheDiscountStoryHintsWhileItsTrackIsLocked) {
    EXPECT_TRUE(std::holds_alternative<HintThenChapterMap>(EndSection("4-S4")));
    EXPECT_EQ(ports.selected, (std::pair<std::string, int>{"s/zorvanelanoche", 0}));
    EXPECT_TRUE(ports.retry);
    EXPECT_TRUE(sections.IsUnlocked("4-S5"));
    // Owning one difficulty is enough to count as unlocked, even though the hint had selected
    // difficulty 0 and this is 1.
    tracks.Unlock("s/zorvanelanoche", 1);
    ports.selected.reset();
    EXPECT_EQ(Scene(EndSection("4-S4")), kChapterMapScene);
    EXPECT_FALSE(ports.selected);
}

TEST_F(StoryEndTest, TheDataMiningChainReadsFourStoriesAndLeavesNoRedirectBehind) {
    StoryHandOver::AutoPlayDataMiningStory = true;
    ports.read = 1;
    std::string key = "DM-1";
    int reloads = 0;
    // The limit of 10 keeps a chain that never finishes from hanging the test. Ending DM-1 reloads
    // as DM-2 with scripts[1], then DM-3 with scripts[2] and DM-4 with scripts[3]; the fourth
    // ending leaves for the UI scene, so reloads stops at 3.
    for (; reloads < 10; ++reloads) {
        const StoryExit exit = End(key, std::nullopt);
        if (!std::holds_alternative<ReloadStory>(exit)) {
            EXPECT_EQ(Scene(exit), "Scenes/UI");
            break;
        }
        key = StoryHandOver::StoryIndex;
        EXPECT_EQ(StoryHandOver::Script, ports.scripts[reloads + 1]);
    }
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(key, "DM-4");
    EXPECT_TRUE(ports.carnival);
    EXPECT_TRUE(ports.seatsTaken);
    EXPECT_FALSE(StoryHandOver::AutoPlayDataMiningStory);
    EXPECT_EQ(ports.views, (std::vector<std::string>{"DM-1", "DM-2", "DM-3", "DM-4"}));
    // The next story with no redirect of its own follows its own rules.
    EXPECT_EQ(Scene(EndSection("1-1")), kChapterMapScene);
}

TEST_F(StoryEndTest, ABrokenChainOrAnUnmappedSectionStillLeaves) {
    StoryHandOver::AutoPlayDataMiningStory = true;
    // Auto-play is on but no reading progress exists, so the chain cannot continue: it leaves for
    // the menu and switches the flag off.
    ports.read.reset();
    EXPECT_EQ(Scene(End("DM-2", std::nullopt)), "Scenes/Menu");
    EXPECT_FALSE(StoryHandOver::AutoPlayDataMiningStory);
    EXPECT_EQ(Scene(End("9-9", "9-9")), kChapterMapScene);
    EXPECT_FALSE(sections.HasViewed("9-9"));
    EXPECT_EQ(Scene(End("1-1", std::nullopt)), kChapterMapScene);
    // A redirect is good for one exit. It is cleared when used, otherwise the next story would be
    // sent to the same place.
    StoryHandOver::hijack = "Scenes/UI";
    EXPECT_EQ(Scene(End("SK-3", std::nullopt)), "Scenes/UI");
    EXPECT_FALSE(StoryHandOver::hijack);
}

TEST_F(StoryEndTest, AnUnreadableStoryLeavesByItsRedirectOrToTheMap) {
    StoryHandOver::StoryIndex = "1-1";
    EXPECT_EQ(LeaveUnreadStory().scene, kChapterMapScene);
    StoryHandOver::hijack = "Scenes/UI";
    EXPECT_EQ(LeaveUnreadStory().scene, "Scenes/UI");
    EXPECT_FALSE(StoryHandOver::hijack);
    StoryHandOver::StoryIndex = "DM-2";
    StoryHandOver::AutoPlayDataMiningStory = true;
    StoryHandOver::hijack = "Scenes/Menu";
    // The redirect wins over the data mining chain, and both statics are cleared, so nothing
    // carries over to the next story.
    EXPECT_EQ(LeaveUnreadStory().scene, "Scenes/Menu");
    EXPECT_FALSE(StoryHandOver::AutoPlayDataMiningStory);
    EXPECT_FALSE(StoryHandOver::hijack);
    EXPECT_FALSE(sections.HasViewed("1-1"));
}

}  // namespace
}  // namespace zv::story
