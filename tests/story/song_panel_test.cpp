/*
 * Drives StorySongPanel from choosing a track to entering a scene, with the real SceneMan and
 * PlayLoader and small packs as content. A click on start leads to a refusal, to an unread story
 * or to a launch that loads the chart and the song before the scene opens. Scenes are stubs that
 * note their name in entered, and requests to the road are recorded. Much of the state is static
 * (active difficulty, retry flag, loader counters, Messenger handles), so the fixture or the test
 * resets it, or compares it with an earlier reading.
 */
#include "story/chapters/song_panel.h"

#include "content/chart/chart.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets_fixture.h"
#include "play/game_control.h"
#include "play/judge/judge_session.h"
#include "play/messenger.h"
#include "story/chapters/play_launch.h"
#include "story/pack_fixture.h"
#include "story/player/story_hand_over.h"
#include "story/road_fixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace zv::story {
namespace {

using State = kit::DifficultyItemControl::State;

// The catalogue is a base class, so it is built before the world and destroyed after it. That
// matters because the panels in the world hold pointers to save and road.
class SongPanelTest : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    SongPanelTest() {
        // Static and therefore carried from test to test. A flag left on by an earlier test would
        // make the next panel launch by itself.
        handover::StorySongSelectionController::retryEnable = false;
        StorySongPanel::ActiveDifficulty = EDifficulty::Detected;
        World& w = world.GetWorld();
        for (const char* name : {"GamePlay", "StoryChapter", "Menu"}) {
            w.Scenes().Define(name, [this, name](Scene&) { entered.push_back(name); });
        }
        Object& managerObject = w.CreateObject("SceneMan");
        // Without this a scene change would destroy the SceneMan and leave the manager pointer
        // dangling.
        w.KeepAcrossLoads(managerObject);
        manager = &managerObject.AddComponent<SceneMan>();
        info.selectedChapter = "prelude";
        w.KeepAcrossLoads(*world.canvas);  // the panels of every round hang here, whatever scene a round ends in
    }

    StorySongPanel& Panel() {
        Object& object = world.canvas->AddChild("Panel");
        StorySongPanel& panel = object.AddComponent<StorySongPanel>();
        panel.save = &save;
        panel.road = &road;
        return panel;
    }

    // Frames until the launch has ended one way or the other (the decoding runs on a real worker thread).
    void Run() {
        // The counters only grow, so a change in their sum marks the end of a launch. Call this
        // while the launch is still running: one that ended earlier goes unnoticed and the loop
        // runs to its limit.
        const int ends = PlayLoader::successes + PlayLoader::failures;
        // The limit turns a launch that hangs into failed expectations instead of an endless test.
        for (int i = 0; i < 200000 && PlayLoader::successes + PlayLoader::failures == ends; ++i) {
            world.Frame();
            std::this_thread::yield();
        }
        // A few more frames let the scene change that follows the loading finish.
        for (int i = 0; i < 5; ++i) world.Frame();
    }

    zv::testing_support::WidgetWorld world;
    SceneMan* manager = nullptr;
    std::vector<std::string> entered;
};

TEST_F(SongPanelTest, SpecialTracksShowTheirProgressAndStayPlayable) {
    // Gives progress to difficulty 2 alone, so tab 2 shows 35% and tab 0 shows the value for no
    // progress, -2%. The track was never unlocked and can still be started.
    DictStorage(save).UpsertNWADProgress(2, 35);
    const SongPanelView nwad = ViewOf(SongMeta::GetTrack("s/nwad"), EDifficulty::Massive, save);
    EXPECT_EQ(nwad.tabs[2].state, State::Selected);
    EXPECT_EQ(nwad.tabs[2].level, "35%");
    EXPECT_EQ(nwad.tabs[0].level, "-2%");
    EXPECT_TRUE(nwad.startInteractable);
    EXPECT_EQ(nwad.tabs[3].state, State::Disabled);  // no chart
    const SongPanelView plain = ViewOf(SongMeta::GetTrack("s/firstlight"), EDifficulty::Invaded, save);
    // An ordinary track without an unlock is locked, although it does have a chart here.
    EXPECT_EQ(plain.tabs[1].state, State::Locked);
    EXPECT_FALSE(plain.startInteractable);
    EXPECT_EQ(plain.score, "0000000");
    EXPECT_FALSE(plain.grade);
}

TEST_F(SongPanelTest, TheCyberneticTrackIsSuddenDeathBelowNinetyNine) {
    // The true case must come first: the flag is static, so the second round also proves that a
    // start at 99 clears it again.
    for (const auto& [progress, sudden] : {std::pair{98, true}, std::pair{99, false}}) {
        DictStorage(save).UpsertCVProgress(0, progress);
        StorySongPanel& panel = Panel();
        panel.ShowTrack("s/cyberneticvampire");
        // The flag is set during the click itself, so no frame and no pack are needed.
        panel.StartClick();
        EXPECT_EQ(JudgeSession::SpecialCVSuddenDeath, sudden) << progress;
    }
}

TEST_F(SongPanelTest, StartTwiceLaunchesOnceAndTheLoaderHandsOverChartAndSong) {
    // Asset keys are the track address followed by "music" or the lower-case difficulty name.
    testing_support::PackFixture pack(world.GetWorld(), {{"s/firstlight/music", testing_support::SilentWav()},
                                                         {"s/firstlight/detected", testing_support::kTinyChart}});
    TrackUnlockStorage(save).Unlock("s/firstlight", 1);
    // A chart left by an earlier launch would otherwise satisfy the check below.
    Messenger::ChartHandle.reset();
    StorySongPanel& panel = Panel();
    panel.ShowTrack("s/firstlight");
    const int before = PlayLoader::successes;
    panel.StartClick();
    // Comes before a frame has run, when the first launch is still under way.
    panel.StartClick();
    world.Frame();
    EXPECT_TRUE(manager->sceneLoadLock);  // the play scene waits for the chart and the song
    Run();
    EXPECT_EQ(PlayLoader::successes, before + 1);
    EXPECT_FALSE(manager->sceneLoadLock);
    ASSERT_TRUE(Messenger::ChartHandle);
    EXPECT_TRUE(Messenger::AudioHandle);
    // A single entry shows that the second click did not start another play.
    EXPECT_EQ(entered, std::vector<std::string>{"GamePlay"});
    EXPECT_EQ(info.SelectedTrackAndChart().first, std::optional<std::string>("s/firstlight"));
}

TEST_F(SongPanelTest, ALockedDifficultyIsRefusedUnlessItIsARetry) {
    testing_support::PackFixture pack(world.GetWorld(), {{"s/firstlight/music", testing_support::SilentWav()},
                                                         {"s/firstlight/massive", testing_support::kTinyChart}});
    StorySongPanel::ActiveDifficulty = EDifficulty::Massive;
    StorySongPanel& refused = Panel();
    refused.ShowTrack("s/firstlight");
    // Nothing has been unlocked, so the click is refused although the pack holds the chart.
    refused.StartClick();
    EXPECT_FALSE(refused.Started());
    // The pause panel's retry of a first play on a still-locked chart relaunches it.
    info.SetSelectedTrackAndChart("s/firstlight", 2);
    // Must be set before the panel is made: no StartClick follows, and the new panel starts the
    // play from the stored selection by itself.
    handover::StorySongSelectionController::retryEnable = true;
    GameControl::SetLifeType(LifeTypeEnum::NWAD);
    Panel();
    Run();
    EXPECT_EQ(entered, std::vector<std::string>{"GamePlay"});
    // The retry uses the flag up, so a later panel does not launch again.
    EXPECT_FALSE(handover::StorySongSelectionController::retryEnable);
    EXPECT_TRUE(manager->readyFlag);
    EXPECT_EQ(GameControl::LifeType(), LifeTypeEnum::NWAD);  // a retry keeps the play's gauge
}

TEST_F(SongPanelTest, AnUnreadStoryComesFirstAndThePlayFollowsByItself) {
    // Unlocked but not viewed, which is what places the story before the play.
    StoryUnlockStorage(save).Unlock("0-1");
    TrackUnlockStorage(save).Unlock("s/firstlight", 1);
    StorySongPanel& panel = Panel();
    panel.ShowTrack("s/firstlight");
    panel.StartClick();
    EXPECT_EQ(road.visits, std::vector<std::string>{"Scenes/Story"});
    EXPECT_EQ(StoryHandOver::StoryIndex, "0-1");
    // Tells the story where to go afterwards. On return, the retry flag lets the new panel launch
    // the track without a click.
    EXPECT_EQ(StoryHandOver::hijack, std::optional<std::string>("Scenes/StoryChapter"));
    EXPECT_TRUE(handover::StorySongSelectionController::retryEnable);
    // Compares addresses: the result is the catalogue's own section, not a copy, and null once the
    // story has been viewed.
    EXPECT_EQ(UnlockedButUnviewedStoryForTrack("s/firstlight", save), &StoryMeta::GetMainChapter("prelude").map[0].section);
    StoryUnlockStorage(save).View("0-1");
    EXPECT_EQ(UnlockedButUnviewedStoryForTrack("s/firstlight", save), nullptr);
}

TEST_F(SongPanelTest, AChartThatCannotBeLoadedOrReadLandsOnTheMap) {
    // Holds no "detected" chart at all and an "invaded" chart that cannot be parsed, one for each
    // way of failing.
    testing_support::PackFixture pack(world.GetWorld(), {{"s/firstlight/music", testing_support::SilentWav()},
                                                         {"s/firstlight/invaded", "InitBeat,what\n"}});
    TrackUnlockStorage(save).Unlock("s/firstlight", 7);
    for (const EDifficulty difficulty : {EDifficulty::Detected, EDifficulty::Invaded}) {  // missing, then unreadable
        entered.clear();
        StorySongPanel::ActiveDifficulty = difficulty;
        StorySongPanel& panel = Panel();
        panel.ShowTrack("s/firstlight");
        const int failures = PlayLoader::failures;
        panel.StartClick();
        Run();
        EXPECT_EQ(PlayLoader::failures, failures + 1);
        // A failed launch must release the lock too, or no later scene could open.
        EXPECT_FALSE(manager->sceneLoadLock);
        EXPECT_EQ(entered, std::vector<std::string>{"StoryChapter"});
    }
    // With no chapter selected there is no map to return to, so the failure leads to the menu. The
    // difficulty is still Invaded from the last round, so the launch fails on the unreadable chart
    // again.
    info.selectedChapter.reset();
    entered.clear();
    StorySongPanel& outside = Panel();
    outside.ShowTrack("s/firstlight");
    outside.StartClick();
    Run();
    EXPECT_EQ(entered, std::vector<std::string>{"Menu"});
}

}  // namespace
}  // namespace zv::story
