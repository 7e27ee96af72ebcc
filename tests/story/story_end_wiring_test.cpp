// A story scene connected to the game as the story scenes are: the end of each story reaches the device
// preferences, the cross-scene selection, the story song screen's relaunch, the upload, the behaviour log and the
// game's dialogs.
#include "story/scenes/story_end_wiring.h"

#include "base/clock.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/logs/user_log.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "engine/widgets_fixture.h"
#include "story/player/scripter.h"
#include "story/player/story_hand_over.h"
#include "story/player/story_scene.h"
#include "story/player/story_scene_layout.h"
#include "story/player/story_translation.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv::story {
namespace {

constexpr const char* kScript = "NoCharacter\nAddText the last line\n\nWait 0";

Chapter MapOf(const std::string& key, std::vector<std::string> sections) {
    Chapter chapter;
    chapter.key = key;
    for (std::string& section : sections) chapter.map.push_back({StorySection{std::move(section)}, {}, {}});
    return chapter;
}

// Runs whole stories through the real scripter, scene and ConnectStoryEnd. Only the road and the
// scene change are recorded instead of carried out, so a failure here points at the connections
// rather than at the rules behind them.
class StoryEndWiring : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    StoryEndWiring() {
        // The log file is read back as a whole, so leftovers from an earlier run of the same test
        // would upset the counts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        handover::StorySongSelectionController::retryEnable = false;
        GlobalStaticInfo::PupaClg = 0;
    }
    ~StoryEndWiring() override { std::filesystem::remove_all(folder); }

    // Opens the story of the section, read with `script`, and reads it to its end by taps.
    void Read(const std::string& section, const std::string& script = kScript) {
        // Every hand-over static is set or cleared, because a test may call Read several times and
        // a redirect or script left by one story would steer the next.
        StoryHandOver::StoryIndex = section;
        StoryHandOver::StoryTitle = "";
        StoryHandOver::Script.reset();
        StoryHandOver::hijack.reset();
        StoryHandOver::AutoPlayDataMiningStory = false;
        info.selectedSection = section;
        translation = std::make_unique<StoryTranslation>(
            std::vector<StoryLanguage>{{"en", {{section, script}}}});
        const StorySceneParts parts = BuildStoryScene(*world.canvas, nullptr);
        StoryScene& scene = parts.scripter->GetObject().AddComponent<StoryScene>();
        scene.scripter = parts.scripter;
        scene.translation = translation.get();
        scene.save = &save;
        scene.language = "en";
        scene.chapters = {&chapter3, &chapter4, &butterfly};
        ConnectStoryEnd(scene, *parts.scripter, road, &preferences);
        // Assigned after ConnectStoryEnd so that this recorder is the one in place when the story
        // ends.
        scene.goTo = [this](const std::string& target) { visited.push_back(target); };
        // A story can finish in a notice, a question or a scene change, so the loop taps until the
        // sum of the three grows. Choices are left out of the sum because a story continues after
        // them. Ten taps is the limit, so a stuck story fails the test's checks instead of looping
        // forever.
        const std::size_t before = road.notices.size() + road.questions.size() + visited.size();
        for (int tap = 0; tap < 10 && road.notices.size() + road.questions.size() + visited.size() == before; ++tap) {
            world.Frames(30);
            parts.scripter->Click();
        }
        // Extra frames after the end, so that a second exit or dialog arriving late would still
        // show in the records.
        world.Frames(10);
    }
    // Returns an empty string if the file does not exist, so the searches then fail with an empty
    // log printed.
    std::string BehaviourLog() const {
        std::ifstream in(folder / logs::UserLog::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    zv::testing_support::WidgetWorld world;
    Preferences preferences;
    // The test's name is part of the path, so tests running at the same time in separate processes
    // do not delete each other's log.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("zv-story-end-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ManualCalendar calendar{1'700'000'000'000};
    // Declared after folder and calendar because it is built from both. It is not passed to
    // ConnectStoryEnd, yet the story's lines are read back from its folder, so it is not an unused
    // member.
    logs::UserLog behaviour{folder, calendar, "http://127.0.0.1:9", {}};
    Chapter chapter3 = MapOf("chapter3", {"3-6", "3-7"});
    Chapter chapter4 = MapOf("chapter4", {"4-8", "4-S4", "4-S5"});
    Chapter butterfly = MapOf("relic_butterfly", {"P-2", "P-1?", "P-3"});
    std::unique_ptr<StoryTranslation> translation;
    std::vector<std::string> visited;
};

TEST_F(StoryEndWiring, TheTitleBackgroundUploadAndBehaviourLogFollowTheStory) {
    struct Case {
        const char* section;
        int background;  // 0: left alone
        const char* next;
    };
    for (const Case& c : {Case{"3-7", 2, "Scenes/StoryChapter"}, Case{"4-8", 9, "Scenes/TapToStart"},
                          Case{"3-6", 0, "Scenes/StoryChapter"}}) {
        // Starting from 0 makes "left alone" checkable for 3-6; the default of -1 in the check
        // below tells a missing entry from a stored 0.
        preferences.SetInt("global_title_background", 0);
        visited.clear();
        const int syncs = road.syncs;
        Read(c.section);
        EXPECT_EQ(preferences.GetInt("global_title_background", -1), c.background) << c.section;
        EXPECT_EQ(visited, std::vector<std::string>{c.next}) << c.section;
        EXPECT_EQ(road.syncs, syncs + 1) << c.section;
        const std::string log = BehaviourLog();
        EXPECT_NE(log.find("\"act\":\"view\",\"ps\":[\"" + std::string(c.section) + "\"]"), std::string::npos) << log;
    }
    // Every story's end clip logs its end before the rules run.
    const std::string log = BehaviourLog();
    std::size_t ends = 0;
    // Searching on from at + 1 steps past the current match. The log grows over all three cases,
    // hence 3 in total and not 1.
    for (std::size_t at = log.find("\"act\":\"storyend\""); at != std::string::npos; at = log.find("\"act\":\"storyend\"", at + 1)) ++ends;
    EXPECT_EQ(ends, 3u) << log;
    EXPECT_TRUE(StoryUnlockStorage(save).HasViewed("4-8"));
    EXPECT_TRUE(StoryUnlockStorage(save).IsUnlocked("4-S1"));
}

TEST_F(StoryEndWiring, TheFourthSmallStorySelectsItsLockedTrackForTheMapAndHintsAtTheDiscount) {
    Read("4-S4");
    EXPECT_EQ(info.SelectedTrackAndChart().first, std::optional<std::string>("s/zorvanelanoche"));
    EXPECT_EQ(info.SelectedTrackAndChart().second, std::optional<int>(0));
    EXPECT_TRUE(handover::StorySongSelectionController::retryEnable);
    ASSERT_EQ(road.notices.size(), 1u);
    // The recorded notice joins its parts with a bar, so the text before the first one is the
    // title with its placeholders.
    EXPECT_EQ(road.notices[0].substr(0, road.notices[0].find('|')), "[dialog_title_hint]{0}{1}{2}{3}");
    EXPECT_NE(road.notices[0].find("[dialog_body_data_mining_discount]"), std::string::npos);
    EXPECT_TRUE(visited.empty()) << "the hint is read before the map";
    // Calling an empty std::function would throw, so the handler is checked before the OK button
    // is played out.
    ASSERT_TRUE(road.lastOk);
    road.lastOk();
    EXPECT_EQ(visited, std::vector<std::string>{"Scenes/StoryChapter"});
    EXPECT_TRUE(StoryUnlockStorage(save).IsUnlocked("4-S5"));

    // Read again once the track is owned: no hint, and the selection is not taken over.
    TrackUnlockStorage(save).Unlock("s/zorvanelanoche", 1);
    handover::StorySongSelectionController::retryEnable = false;
    visited.clear();
    Read("4-S4");
    // Notices accumulate over both readings, so a count still at 1 means the second one raised
    // none.
    EXPECT_EQ(road.notices.size(), 1u);
    EXPECT_FALSE(handover::StorySongSelectionController::retryEnable);
    EXPECT_EQ(visited, std::vector<std::string>{"Scenes/StoryChapter"});
}

TEST_F(StoryEndWiring, TheButterflyQuestionIsAskedAndItsAnswerKept) {
    StoryUnlockStorage(save).Unlock("P-2");
    StoryUnlockStorage(save).View("P-2");
    // No comes first and yes second, so the second round also shows that the question is asked
    // again and that the stored 1 is replaced by 2.
    for (const bool yes : {false, true}) {
        visited.clear();
        Read("P-1?");
        ASSERT_FALSE(road.questions.empty());
        EXPECT_EQ(road.questions.back(),
                  "pupa|[dialog_body_pupa_challenge_choose_yes]{0}{1}{2}{3}|[dialog_body_pupa_challenge_choose_no]{0}{1}{2}{3}");
        EXPECT_TRUE(visited.empty());
        ASSERT_TRUE(road.lastYes && road.lastNo);
        (yes ? road.lastYes : road.lastNo)();
        EXPECT_EQ(visited, std::vector<std::string>{"Scenes/StoryChapter"});
        EXPECT_EQ(GlobalStaticInfo::PupaClg, yes ? 2 : 1);
    }
    EXPECT_TRUE(StoryUnlockStorage(save).IsUnlocked("P-3")) << "declining opens the third section";
}

TEST_F(StoryEndWiring, AStorysChoicesOpenTheChoiceDialogAndTheStoryGoesOn) {
    // The test answers neither choice itself; Read goes on tapping until the closing scene change.
    // Each record starts with a speaker key the script never mentions, followed by the options in
    // script order, and a single option goes through the same dialog.
    Read("3-6", "SelectText2 Stay here|Go on\nSelectText1 Fine\nNoCharacter\nAddText after\n\nWait 0");
    EXPECT_EQ(road.choices, (std::vector<std::string>{"character_name_vuderi|Stay here|Go on", "character_name_vuderi|Fine"}));
    EXPECT_EQ(visited, std::vector<std::string>{"Scenes/StoryChapter"});
}

}  // namespace
}  // namespace zv::story
