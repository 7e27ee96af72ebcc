/*
 * Puts each special story entry, the ending and the intro on a canvas and steps them frame by
 * frame, with a fake video that reports only what a test tells it to. A test fills in the ports
 * and flag objects, runs a frame to let the component start, then changes the fake's state and
 * reads the outcome from the save, the recorded road and the objects' active flags. The objects
 * must be assigned before that first frame, because that is where buttons get hidden. The last
 * test only parses the tutorial chart.
 */
#include "story/setpieces/special_entry.h"

#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets_fixture.h"
#include "play/game_control.h"
#include "story/chapters/play_launch.h"
#include "story/intro/ending_and_intro.h"
#include "story/road_fixture.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

// Load stores the callback without answering it, and Play does not set shown. Loaded, playing and
// picture visible are therefore separate states, which lets a test build a video that loads but
// never shows anything.
class FakeVideo : public VideoPort {
public:
    std::string key;
    std::function<void(bool, const std::string&)> done;
    bool playing = false, shown = false, stopped = false;
    void Load(const std::string& k, bool, std::function<void(bool, const std::string&)> d) override {
        key = k;
        done = std::move(d);
    }
    void Play() override { playing = true; }
    void Stop() override { stopped = true; playing = false; }
    bool IsPlaying() const override { return playing; }
    bool HasShownFrame() const override { return shown; }
    void Finish(bool ok) { if (done) done(ok, ok ? "" : "no such video"); }
    // An error after loading takes a different path from a failed load: it goes through onError
    // and does nothing if no handler was set.
    void Fail(const std::string& why) { if (onError) onError(why); }
};

class SpecialScenesTest : public ::testing::Test, protected testing_support::CatalogueFixture {
protected:
    // Hands over the three shared ports before any frame runs; the flag objects differ by entry
    // and are left to the test.
    template <class T>
    T& Make() {
        Object& object = world.canvas->AddChild("Entry");
        T& entry = object.AddComponent<T>();
        entry.save = &save;
        entry.road = &road;
        entry.video = &video;
        return entry;
    }
    Ref<Object> Flag(const char* name, bool active) {
        Object& object = world.canvas->AddChild(name);
        object.SetActive(active);
        return &object;
    }
    zv::testing_support::WidgetWorld world;
    FakeVideo video;
    DictStorage dict{save};
};

TEST_F(SpecialScenesTest, TheLetterWheelsWrapAndTellCloserFromFarther) {
    NWADUnlock& nwad = Make<NWADUnlock>();
    std::vector<bool> sounds;
    nwad.playSound = [&](bool closer) { sounds.push_back(closer); };
    nwad.guess = "AZPA";  // the targets are N, W, A and D
    nwad.Down(0);         // A back to Z: one nearer N
    nwad.Up(1);           // Z on to A: far from W
    // This step fixes how distance is measured. Straight along the alphabet, P is 15 from A and O
    // is 14, so the move is closer; counted round the wheel it would go from 11 to 12 and sound
    // farther.
    nwad.Down(2);         // P to O: nearer A
    nwad.Up(3);           // A to B: nearer D
    EXPECT_EQ(nwad.guess, "ZAOB");
    nwad.guess[2] = 'A';
    nwad.Up(2);           // A (its target) to B
    EXPECT_EQ(sounds, (std::vector<bool>{true, false, true, true, false}));
}

TEST_F(SpecialScenesTest, TheRightWordUnlocksOnceAndTheChoiceFollowsTheVideo) {
    NWADUnlock& nwad = Make<NWADUnlock>();
    nwad.finalCanvas = Flag("Final", false);
    world.Frame();
    EXPECT_EQ(dict.GetNWADProgress(0), -1);  // seen
    EXPECT_EQ(info.SelectedChapter(), std::optional<std::string>("chapter2"));  // the third main chapter
    video.Finish(true);
    nwad.guess = "NWAC";
    nwad.Up(3);
    world.Frame();
    EXPECT_TRUE(nwad.Unlocked());
    EXPECT_TRUE(video.playing);
    EXPECT_EQ(TrackUnlockStorage(save).GetMask("s/nwad"), 3);
    EXPECT_EQ(nwad.sunIntensity, 1.0f);
    // Taking the unlock away makes a repeat visible: wheel 0 goes N to O and back to N, so the
    // word is right again, yet the mask must stay 0.
    TrackUnlockStorage(save).Revoke("s/nwad");
    nwad.Up(0);
    nwad.Down(0);
    world.Frame();
    EXPECT_EQ(TrackUnlockStorage(save).GetMask("s/nwad"), 0);  // no second unlock
    EXPECT_FALSE(nwad.finalCanvas->ActiveSelf());
    video.shown = true;
    video.playing = false;
    world.Frame();
    EXPECT_TRUE(nwad.finalCanvas->ActiveSelf());
}

TEST_F(SpecialScenesTest, TheCvSceneOpensItsWayOnWhenTheVideoCannotBeLoaded) {
    CVUnlock& cv = Make<CVUnlock>();
    cv.finalCanvas = Flag("Final", false);
    cv.backButton = Flag("Back", true);
    world.Frame();
    EXPECT_FALSE(cv.backButton->ActiveSelf());  // a first visit watches the video
    // The load is still unanswered, so this click is ignored. After Finish(false) the same click
    // opens the canvas, with no frame needed in between.
    cv.Click();
    EXPECT_FALSE(cv.finalCanvas->ActiveSelf());
    video.Finish(false);
    EXPECT_TRUE(cv.backButton->ActiveSelf());
    cv.Click();
    EXPECT_TRUE(cv.finalCanvas->ActiveSelf());
}

// A video that loads but never shows a picture, with no error: a first visit is not stranded behind it.
TEST_F(SpecialScenesTest, AVideoThatNeverStartsOpensTheWayOn) {
    // The wait at 60 frames a second plus half a second of slack. For a wait of w seconds, half of
    // this is 30w + 15 frames, which stays below 60w while w is more than half a second.
    const int frames = static_cast<int>(SpecialEntry::kVideoStartWait * 60) + 30;
    {
        CVUnlock& cv = Make<CVUnlock>();
        cv.finalCanvas = Flag("Final", false);
        cv.backButton = Flag("Back", true);
        world.Frame();
        video.Finish(true);
        world.Frames(frames / 2);
        EXPECT_FALSE(cv.backButton->ActiveSelf());
        cv.Click();
        EXPECT_FALSE(cv.finalCanvas->ActiveSelf()) << "a first visit watches the video while it may still start";
        world.Frames(frames);
        EXPECT_TRUE(cv.backButton->ActiveSelf());
        cv.Click();
        EXPECT_TRUE(cv.finalCanvas->ActiveSelf());
        cv.GetObject().SetActive(false);
    }
    {
        // Assigning a fresh fake drops the old flags and callback but keeps the address, so the
        // pointer that Make hands out stays valid.
        video = FakeVideo();
        OBSUnlock& obs = Make<OBSUnlock>();
        obs.skipButton = Flag("Skip", true);
        obs.backButton = Flag("Back", true);
        obs.difficulties = Flag("Difficulties", false);
        world.Frame();
        EXPECT_FALSE(obs.skipButton->ActiveSelf());
        // Finish is not called here: even a load that is never answered has to give the buttons
        // back once the wait is over.
        world.Frames(frames);
        EXPECT_TRUE(obs.skipButton->ActiveSelf());
        EXPECT_TRUE(obs.backButton->ActiveSelf());
        obs.Skip();
        EXPECT_TRUE(obs.difficulties->ActiveSelf());
        obs.GetObject().SetActive(false);
    }
    {
        video = FakeVideo();
        NWADUnlock& nwad = Make<NWADUnlock>();
        nwad.finalCanvas = Flag("Final", false);
        world.Frame();
        video.Finish(true);
        // A full wait passes with the word unsolved and must not count. Timing starts after the
        // word is complete, so half a wait later the canvas is still closed.
        world.Frames(frames);
        EXPECT_FALSE(nwad.finalCanvas->ActiveSelf()) << "the wheels come before the video";
        nwad.guess = "NWAC";
        nwad.Up(3);
        world.Frames(frames / 2);
        EXPECT_FALSE(nwad.finalCanvas->ActiveSelf());
        world.Frames(frames);
        EXPECT_TRUE(nwad.finalCanvas->ActiveSelf());
    }
}

TEST_F(SpecialScenesTest, ZavarozizeRevealsItsDifficultiesWhenTheVideoFails) {
    AbyUnlock& aby = Make<AbyUnlock>();
    aby.skipButton = Flag("Skip", true);
    aby.backButton = Flag("Back", true);
    aby.difficulties = Flag("Difficulties", false);
    world.Frame();
    EXPECT_FALSE(aby.skipButton->ActiveSelf());
    EXPECT_FALSE(aby.backButton->ActiveSelf());
    video.Finish(true);
    video.Fail("the decoder gave up");
    EXPECT_TRUE(aby.Revealed());
    EXPECT_TRUE(aby.difficulties->ActiveSelf());
}

TEST_F(SpecialScenesTest, EnteringTwiceSeedsTwiceAndPlaysOnceWithItsOwnGauge) {
    // The life type is static and outlives a play, so a leftover value shows whether EnterGame
    // sets its own.
    GameControl::SetLifeType(LifeTypeEnum::NWAD);  // the previous play's
    OBSUnlock& obs = Make<OBSUnlock>();
    world.Frame();
    obs.EnterGame(1);
    EXPECT_EQ(GameControl::LifeType(), LifeTypeEnum::Default);
    EXPECT_EQ(dict.GetObsProgress(), -1);
    EXPECT_EQ(info.SelectedTrackAndChart().second, std::optional<int>(1));
    // Differs from the seed, so reading -1 after the second entry proves it was written again,
    // while the selected difficulty stays 1 rather than becoming 2.
    dict.UpsertObsProgress(-2);
    obs.EnterGame(2);
    EXPECT_EQ(dict.GetObsProgress(), -1);
    EXPECT_EQ(road.syncs, 2);
    EXPECT_EQ(info.SelectedTrackAndChart().second, std::optional<int>(1));  // the first choice plays
    AbyUnlock& aby = Make<AbyUnlock>();
    world.Frame();
    aby.EnterGame(0);
    EXPECT_EQ(dict.GetAbyProgress(2), 0);
    EXPECT_EQ(road.syncs, 2);  // Zavarozize does not sync on entry
}

TEST_F(SpecialScenesTest, TheEndingOpensItsWayOutWhenTheVideoNeverStarts) {
    Preferences preferences;
    Object& object = world.canvas->AddChild("ED");
    EDScene& ed = object.AddComponent<EDScene>();
    ed.video = &video;
    ed.road = &road;
    ed.preferences = &preferences;
    ed.buttonObject = Flag("Back", true);
    world.Frame();
    EXPECT_FALSE(ed.buttonObject->ActiveSelf());
    video.Finish(true);
    // These 120 frames are 2 seconds, too early for the way out; the next 90 make 3.5 seconds, by
    // which time it must be open.
    world.Frames(120);
    EXPECT_FALSE(ed.buttonObject->ActiveSelf());
    world.Frames(90);
    EXPECT_TRUE(ed.buttonObject->ActiveSelf());
    // Once it plays to its end, the story's ending leads to the song list with the new title background.
    video.playing = true;
    world.Frame();
    // The shown flag stays false here, so the end must be recognised from playback alone: running
    // in the frame above, stopped in the next one.
    video.playing = false;
    world.Frame();
    EXPECT_EQ(road.visits, std::vector<std::string>{"Scenes/UI"});
    EXPECT_EQ(preferences.GetInt("global_title_background"), 1);
    info.playFromScene = "Scenes/Settings";
    ed.Back();
    EXPECT_EQ(road.visits.back(), "Scenes/Menu");
}

TEST_F(SpecialScenesTest, TheIntroEndsOnceWhateverCallsItAgain) {
    Preferences preferences;
    Object& object = world.canvas->AddChild("Intro");
    IntroDevice& intro = object.AddComponent<IntroDevice>();
    intro.road = &road;
    intro.preferences = &preferences;
    // Counts runs of the second timeline entry. Both entries are due at time 0, but the first ends
    // the intro, so this must remain 0.
    int late = 0;
    intro.timeline = {{0.0f, [](IntroDevice& d) { d.IntroEnd(); }},
                      {0.0f, [&late](IntroDevice& d) { d.IntroEnd(); d.TutorialTap(); ++late; }}};
    // A black wall of nine pieces, the middle one at the centre.
    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            Object& piece = object.AddChild("Piece");
            piece.AddComponent<RectTransform>();
            piece.AddComponent<Image>();
            // Pieces are stored row by row at index (row + 1) * 3 + column + 1, so 4 is the centre
            // and 0 and 8 are opposite corners. Age -1 means still standing; a broken piece has an
            // age of 0 or more.
            intro.shards.push_back({.object = &piece, .at = {column * 400.0f, row * 400.0f}, .age = -1});
        }
    }
    IntroDevice::HasBeenIntoTutorial = false;
    world.Frames(3);  // no song in the content: the intro ends at once
    EXPECT_TRUE(intro.Ending());
    // The first projectile breaks the middle of the wall; the corners still stand.
    EXPECT_GE(intro.shards[4].age, 0.0f);
    EXPECT_LT(intro.shards[0].age, 0.0f);
    EXPECT_LT(intro.shards[8].age, 0.0f);
    EXPECT_EQ(preferences.GetInt("intro_done"), 1);
    intro.OnSkip();
    intro.IntroEnd();
    intro.TutorialTap();
    EXPECT_FALSE(IntroDevice::HasBeenIntoTutorial);
    EXPECT_TRUE(road.questions.empty());
    world.Frames(60 * 8);
    EXPECT_EQ(intro.BrokenShards(), 9);  // the projectiles spiral outward through the whole wall
    EXPECT_EQ(late, 0);
    EXPECT_EQ(road.visits, std::vector<std::string>{"Scenes/TapToStart"});
    EXPECT_EQ(world.GetWorld().Time().timeScale, 1.0f);
}

}  // namespace
}  // namespace zv::story

namespace zv::story {
namespace {

// The three searches look at the raw text, not the parsed chart. The leading line break makes the
// first two match only at the start of a row.
TEST(IntroLesson, TheTutorialChartReadsWithTapsLinksAndSnakes) {
    const std::string text = testing_support::ReadFixture("../../../assets/files/story/intro/tutorial.txt");
    ASSERT_FALSE(text.empty());
    ParsaZorv parser;
    parser.Execute(text);
    EXPECT_TRUE(parser.warnings.empty());
    ASSERT_TRUE(parser.chart);
    EXPECT_NE(text.find("\nE,0,"), std::string::npos);
    EXPECT_NE(text.find("\nE,1,"), std::string::npos);
    EXPECT_NE(text.find("BeginSnake"), std::string::npos);
}

}  // namespace
}  // namespace zv::story
