// A player who has read the story up to the static's source: by touch, from the title through the chapter
// selection to the second chapter's map, its last story read to the end, and the ending video played to its end,
// which lands in the song selection with the title screen's new background.
#include "journeys/journey_fixture.h"

#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "online/backend/backend_api.h"
#include "online/client_fixture.h"
#include "story/chapters/chapter_map.h"
#include "story/chapters/chapter_select.h"
#include "story/intro/ending_and_intro.h"
#include "story/player/scripter.h"

namespace zv::front_testing {
namespace {

class Ending : public TouchGame {
protected:
    // An account on the backend that has read everything before "2-6", and may read "2-6".
    void SeedReader() {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Reader", nullptr)));
        StoryUnlockStorage story(seed.save);
        for (const char* key : {"0-1", "0-2", "0-3", "0-4", "0-5", "1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "2-1",
                                "2-2", "2-3", "2-4", "2-5"}) {
            story.Unlock(key);
            story.View(key);
        }
        story.Unlock("2-6");
        TrackUnlockStorage tracks(seed.save);
        for (const char* track : {"s/magdalena", "s/intebreeze", "s/invertedparadise", "s/zankyou404ddd"}) tracks.Unlock(track, 1);
        StoryExplorationStorage explore(seed.save);
        for (const char* chapter : {"prelude", "chapter1", "chapter2"}) explore.UpsertExplore(chapter, 20000);
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
    }
};

TEST_F(Ending, TheLastStoryOfTheSecondChapterPlaysTheEndingVideoIntoTheSongSelection) {
    SeedReader();
    Prefs().SetInt("intro_done", 1);
    Prefs().SetString("pref_last_sel_chapter", "chapter1");
    Prefs().SetInt("first_enter_pupa", 1);  // the butterfly chapter was shown on an earlier visit
    paced = true;
    Launch();
    ASSERT_TRUE(StepUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }, 60)) << Active();
    StepUntil([] { return false; }, 1.0);
    TTSManager* title = Title();
    ASSERT_TRUE(title && title->privacyToggle);
    if (!title->privacyToggle->IsOn()) TapOn(title->privacyToggle->GetObject());
    Step();
    ASSERT_TRUE(TapUntil("Tap Area", [&] { return Active() != "TapToStart" || (Title() && Title()->loginLock); }));
    ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }, 60)) << Active();
    StepUntil([] { return false; }, 2.0);
    paced = false;
    EXPECT_EQ(Prefs().GetInt("global_title_background", 0), 0);

    // The chapter selection opens on the remembered first chapter; one page to the right is the second.
    // The menu's celebrations of what the save brought are seen and closed first.
    for (int i = 0; i < 5; ++i) StepUntil([&] { return DialogsQuiet(); }, 2.0), StepUntil([] { return false; }, 1.0);
    Picture(*host_, "e0-menu.png");
    // A tap while a celebration is still closing is taken by the dialog; the player taps again.
    for (int i = 0; i < 8 && Active() == "Menu"; ++i) {
        StepUntil([&] { return DialogsQuiet(); }, 3.0);
        TapNamed("Story", 2.0);
        StepUntil([&] { return Active() != "Menu"; }, 1.5);
    }
    ASSERT_TRUE(StepUntil([&] { return Active() == "StoryChapterSelect" && Anywhere<story::StoryChapterSelector>(); }, 30));
    story::StoryChapterSelector* selector = Anywhere<story::StoryChapterSelector>();
    StepUntil([] { return false; }, 1.0);
    ASSERT_EQ(selector->Entries().at(selector->CurrentIndex()).chapterKey, "chapter1");
    ASSERT_TRUE(TapUntil("Right", [&] {
        return selector->Flying() || selector->Entries().at(selector->CurrentIndex()).chapterKey != "chapter1";
    }));
    ASSERT_TRUE(StepUntil([&] { return !selector->Flying(); }, 5));
    EXPECT_EQ(selector->Entries().at(selector->CurrentIndex()).chapterKey, "chapter2");
    EXPECT_EQ(Prefs().GetString("pref_last_sel_chapter", ""), "chapter2");
    Picture(*host_, "e1-chapter2.png");
    ASSERT_TRUE(TapUntil("Enter", [&] { return Active() != "StoryChapterSelect"; }));
    ASSERT_TRUE(StepUntil([&] { return Active() == "StoryChapter" && Anywhere<story::StoryChapterMap>() &&
                                       !Anywhere<story::StoryChapterMap>()->Tiles().empty(); }, 30)) << Active();
    StepUntil([] { return false; }, 4.0);
    Picture(*host_, "e2-map.png");

    // The last story of the chapter, read to its end.
    Object& map = Anywhere<story::StoryChapterMap>()->GetObject();
    ASSERT_NE(map.Find("Map/Contents/Tile 2-6/Story"), nullptr);
    SwipeIntoView(*map.Find("Map/Contents/Tile 2-6/Story"));
    Picture(*host_, "e2b-map-end.png");
    TapOn(*map.Find("Map/Contents/Tile 2-6/Story"));
    Step();
    ASSERT_TRUE(TapUntil("Read", [&] { return Active() != "StoryChapter"; }));
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::Scripter>() != nullptr; }, 30)) << Active();
    for (int tap = 0; tap < 60 && Anywhere<story::EDScene>() == nullptr; ++tap) {
        if (Named("Tap Area")) TapNamed("Tap Area", 1.0);
        StepUntil([&] { return Anywhere<story::EDScene>() != nullptr; }, 1.0);
    }
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::EDScene>() != nullptr; }, 30)) << Active();
    EXPECT_TRUE(StoryUnlockStorage(TheSave()).HasViewed("2-6"));

    // The ending video plays through, with no way back shown, and leaves for the song selection.
    // A video plays on the wall clock.
    paced = true;
    story::EDScene* ed = Anywhere<story::EDScene>();
    ASSERT_TRUE(StepUntil([&] { return !Anywhere<story::EDScene>() || Anywhere<story::EDScene>()->state == 1; }, 30));
    ASSERT_NE(Anywhere<story::EDScene>(), nullptr) << "the ending left before it played";
    EXPECT_FALSE(ed->buttonObject && ed->buttonObject->ActiveSelf());
    StepUntil([] { return false; }, 10.0);
    Picture(*host_, "e3-ending.png");
    ASSERT_TRUE(StepUntil([&] { return Active() == "UI"; }, 90)) << Active();
    EXPECT_EQ(Prefs().GetInt("global_title_background", 0), 1);
}

}  // namespace
}  // namespace zv::front_testing
