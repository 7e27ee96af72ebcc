// A seeded account on the story road, by its buttons: the chapter map, a section's story read to its end, the
// song panel and the launch of the play, and the map again after the play with the reward bar catching up.
#include "content/chart/chart.h"
#include "core/handover/screen_handover.h"
#include "core/save/storage_service.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"
#include "engine/widgets_fixture.h"
#include "play/messenger.h"
#include "story/chapters/chapter_map.h"
#include "story/chapters/chapter_rules.h"
#include "story/chapters/play_launch.h"
#include "story/chapters/song_panel.h"
#include "story/pack_fixture.h"
#include "story/player/scripter.h"
#include "story/player/story_hand_over.h"
#include "story/road_fixture.h"
#include "story/touch.h"
#include "story/scenes/chapter_scenes.h"

#include <gtest/gtest.h>

#include <thread>

namespace zv::story {
namespace {

std::string Asset(const std::string& relative) {
    std::ifstream file(std::string(ZV_STORY_FIXTURES) + "/../../../assets/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class StoryRoadJourney : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    StoryRoadJourney() {
        World& w = world.GetWorld();
        auto preferences = std::make_shared<Preferences>();
        preferences->SetString("language", "en");
        w.SetService(preferences);
        w.SetService(std::make_shared<StorageService>(StorageService{&save, nullptr}));
        w.Scenes().Define("StoryChapter", BuildStoryChapter);
        w.Scenes().Define("Story", BuildStory);
        w.Scenes().Define("GamePlay", [this](Scene&) { playsEntered.push_back(Messenger::ChartHandle != nullptr); });
        // The account: the prelude opened and its first story read, one reward level reached.
        StoryUnlockStorage(save).Unlock("0-1");
        StoryUnlockStorage(save).View("0-1");
        StoryUnlockStorage(save).Unlock("0-2");
        TrackUnlockStorage(save).Unlock("s/firstlight", 1);
        StoryExplorationStorage(save).UpsertExplore("prelude", 600);
        handover::StorySongSelectionController::retryEnable = false;
        StorySongPanel::ActiveDifficulty = EDifficulty::Detected;
    }

    template <class T>
    T* Find() {
        for (Scene* scene : world.GetWorld().Scenes().Loaded()) {
            for (Object* root : scene->Roots()) {
                if (T* found = root->GetComponentInChildren<T>(true)) return found;
            }
        }
        return nullptr;
    }
    // A finger on the button, as a player taps it: the press lands inside a frame.
    void Press(Object& root, const std::string& path) {
        Object* object = root.Find(path);
        ASSERT_NE(object, nullptr) << path;
        const glm::vec2 at = zv::testing_support::ScreenCentre(*object);
        world.Down(7, at.x, at.y);
        world.Frame();
        world.Up(7, at.x, at.y);
        world.Frame();
    }
    void Until(const std::function<bool()>& done) {
        for (int i = 0; i < 100000 && !done(); ++i) {
            world.Frame();
            std::this_thread::yield();
        }
        ASSERT_TRUE(done());
    }

    zv::testing_support::WidgetWorld world;
    std::vector<bool> playsEntered;
};

TEST_F(StoryRoadJourney, FromTheMapThroughAStoryToThePlayAndBack) {
    testing_support::PackFixture pack(world.GetWorld(), {{"story/scripts/en", Asset("files/story/scripts/en.json")},
                                                         {"story/scripts/zh", Asset("files/story/scripts/zh.json")},
                                                         {"s/firstlight/music", testing_support::SilentWav()},
                                                         {"s/firstlight/detected", testing_support::kTinyChart}});
    EXPECT_TRUE(EnterChapter("prelude", save, nullptr, road));
    EXPECT_EQ(road.visits.back(), "Scenes/StoryChapter");
    world.GetWorld().Scenes().Load("StoryChapter");
    Until([&] { return Find<StoryChapterMap>() && !Find<StoryChapterMap>()->Tiles().empty(); });
    StoryChapterMap* map = Find<StoryChapterMap>();
    Object& mapRoot = map->GetObject();
    ASSERT_EQ(map->Tiles().size(), 3u);
    EXPECT_TRUE(map->Tiles()[1].isNew->ActiveSelf());

    // The story half of the second tile, then the panel's read button.
    Press(mapRoot, "Map/Contents/Tile 0-2/Story");
    EXPECT_EQ(map->State(), 1);
    Press(mapRoot, "StoryPanel/Panel/Read");
    world.Frames(2);
    Until([&] { return Find<Scripter>() && Find<Scripter>()->Player(); });
    EXPECT_EQ(StoryHandOver::StoryIndex, "0-2");
    for (int tap = 0; tap < 40 && !StoryUnlockStorage(save).HasViewed("0-2"); ++tap) {
        if (Scripter* scripter = Find<Scripter>()) {
            if (Object* area = scripter->GetObject().Find("Tap Area")) {
                const glm::vec2 at = zv::testing_support::ScreenCentre(*area);
                world.Down(8, at.x, at.y);
                world.Frame();
                world.Up(8, at.x, at.y);
            }
        }
        world.Frames(90);
    }
    EXPECT_TRUE(StoryUnlockStorage(save).HasViewed("0-2"));

    // Back on the map: the first tile's track, its panel and its start.
    Until([&] { return Find<StoryChapterMap>() && !Find<StoryChapterMap>()->Tiles().empty(); });
    map = Find<StoryChapterMap>();
    EXPECT_FALSE(map->Tiles()[1].isNew->ActiveSelf());
    Press(map->GetObject(), "Map/Contents/Tile 0-1/Song");
    EXPECT_EQ(map->State(), 2);
    Press(map->GetObject(), "SongPanel/Panel/Start");
    Until([&] { return !playsEntered.empty(); });
    EXPECT_EQ(playsEntered, std::vector<bool>{true});
    EXPECT_EQ(info.SelectedTrackAndChart().first, std::optional<std::string>("s/firstlight"));

    // The result leads back to the map, where the bar shows the play's gain from where it stood.
    RewardBarMemory::oldExploration = 600;
    StoryExplorationStorage(save).UpsertExplore("prelude", 1200);
    world.GetWorld().Scenes().Load("StoryChapter");
    Until([&] { return Find<StoryChapterMap>() && Find<StoryChapterMap>()->RewardBarRuns() > 0; });
    world.Frames(200);
    EXPECT_FLOAT_EQ(Find<StoryChapterMap>()->BarExploration(), 1200.0f);
    EXPECT_EQ(RewardBarMemory::oldExploration, std::optional<int>(1200));
}

TEST_F(StoryRoadJourney, ThePauseRetryRelaunchesThroughTheMapEvenOutsideAChapter) {
    testing_support::PackFixture pack(world.GetWorld(), {{"s/firstlight/music", testing_support::SilentWav()},
                                                         {"s/firstlight/massive", testing_support::kTinyChart}});
    // What the pause panel leaves: the play's track and chart (Massive, still locked) and the retry flag.
    info.selectedChapter.reset();
    info.SetSelectedTrackAndChart("s/firstlight", 2);
    handover::StorySongSelectionController::retryEnable = true;
    world.GetWorld().Scenes().Load("StoryChapter");
    Until([&] { return !playsEntered.empty(); });
    EXPECT_EQ(playsEntered, std::vector<bool>{true});
    EXPECT_FALSE(handover::StorySongSelectionController::retryEnable);
    EXPECT_EQ(StorySongPanel::ActiveDifficulty, EDifficulty::Massive);
}

}  // namespace
}  // namespace zv::story
