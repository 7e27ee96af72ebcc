// A player who has heard the sky answer: by touch, from the title through the chapter selection to the fourth
// chapter's map, where the small stories after the last one open one another as they are read; each is heard with
// its own music, and the third leads to its track's entry scene.
#include "journeys/journey_fixture.h"

#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "online/backend/backend_api.h"
#include "online/client_fixture.h"
#include "story/chapters/chapter_map.h"
#include "story/chapters/chapter_select.h"
#include "story/player/scripter.h"

#include <atomic>
#include <cmath>

namespace zv::front_testing {
namespace {

// The loudest sample of the game's whole output since the last look.
class PeakMeter : public audio::AudioFilter {
public:
    void Process(const audio::FilterBuffer& buffer) override {
        float peak = peak_.load(std::memory_order_relaxed);
        for (const float s : buffer.samples) peak = std::max(peak, std::fabs(s));
        peak_.store(peak, std::memory_order_relaxed);
    }
    float Take() { return peak_.exchange(0.0f); }

private:
    std::atomic<float> peak_{0.0f};
};

class AfterStory : public TouchGame {
protected:
    // An account on the backend that has read the whole story to the sky's answer.
    void SeedReader() {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Listener", nullptr)));
        StoryUnlockStorage story(seed.save);
        for (const char* key : {"0-1", "0-2", "0-3", "0-4", "0-5", "1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7",
                                "2-1", "2-2", "2-3", "2-4", "2-5", "2-6", "3-1", "3-2", "3-3", "3-4", "3-5", "3-6",
                                "3-7", "4-1", "4-2", "4-3", "4-3B", "4-4", "4-5", "4-6", "4-7", "4-8"}) {
            story.Unlock(key);
            story.View(key);
        }
        story.Unlock("4-S1");
        TrackUnlockStorage tracks(seed.save);
        for (const char* track : {"s/magdalena", "s/intebreeze", "s/invertedparadise", "s/zankyou404ddd", "s/onlyonelight",
                                  "s/vodedadavuz", "s/cyberneticvampire", "s/observatory"}) {
            tracks.Unlock(track, 1);
        }
        StoryExplorationStorage explore(seed.save);
        for (const char* chapter : {"prelude", "chapter1", "chapter2", "chapter3", "chapter4"}) {
            explore.UpsertExplore(chapter, 60000);
        }
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
    }
    Object* Tile(const std::string& key, const char* half) {
        story::StoryChapterMap* map = Anywhere<story::StoryChapterMap>();
        return map ? map->GetObject().Find("Map/Contents/Tile " + key + "/" + half) : nullptr;
    }
    bool OnMap() {
        return Active() == "StoryChapter" && Anywhere<story::StoryChapterMap>() &&
               !Anywhere<story::StoryChapterMap>()->Tiles().empty();
    }
    // Reads the section's story from its tile to its end by taps, back on the map; the loudest sound heard.
    float ReadByTouch(const std::string& key) {
        meter->Take();
        Object* tile = Tile(key, "Story");
        EXPECT_NE(tile, nullptr) << key;
        if (!tile) return 0;
        SwipeIntoView(*tile);
        StepUntil([] { return false; }, 1.0);
        TapOn(*Tile(key, "Story"));
        Step();
        EXPECT_TRUE(TapUntil("Read", [&] { return Active() != "StoryChapter"; })) << key;
        EXPECT_TRUE(StepUntil([&] { return Anywhere<story::Scripter>() != nullptr; }, 30)) << key << " " << Active();
        StepUntil([] { return false; }, 3.0);
        Picture(*host_, "a-" + key + ".png");
        float peak = meter->Take();
        for (int tap = 0; tap < 60 && Active() != "StoryChapter"; ++tap) {
            if (Named("Tap Area")) TapNamed("Tap Area", 1.0);
            StepUntil([] { return false; }, 1.0);
            peak = std::max(peak, meter->Take());
        }
        EXPECT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << key << " " << Active();
        StepUntil([] { return false; }, 3.0);
        return peak;
    }

    std::shared_ptr<PeakMeter> meter = std::make_shared<PeakMeter>();
};

TEST_F(AfterStory, TheSmallStoriesAfterTheSkyOpenOneAnotherAndLeadToTheirTrack) {
    SeedReader();
    Prefs().SetInt("intro_done", 1);
    Prefs().SetInt("global_title_background", 9);
    Prefs().SetString("pref_last_sel_chapter", "chapter4");
    Prefs().SetInt("first_enter_pupa", 1);
    paced = true;
    Launch();
    GameWorld().Service<AudioService>().Mixer().AddOutputFilter(meter);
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
    for (int i = 0; i < 5; ++i) StepUntil([&] { return DialogsQuiet(); }, 2.0), StepUntil([] { return false; }, 1.0);
    for (int i = 0; i < 8 && Active() == "Menu"; ++i) {
        StepUntil([&] { return DialogsQuiet(); }, 3.0);
        TapNamed("Story", 2.0);
        StepUntil([&] { return Active() != "Menu"; }, 1.5);
    }
    ASSERT_TRUE(StepUntil([&] { return Active() == "StoryChapterSelect" && Anywhere<story::StoryChapterSelector>(); }, 30));
    story::StoryChapterSelector* selector = Anywhere<story::StoryChapterSelector>();
    StepUntil([] { return false; }, 1.0);
    ASSERT_EQ(selector->Entries().at(selector->CurrentIndex()).chapterKey, "chapter4");
    ASSERT_TRUE(TapUntil("Enter", [&] { return Active() != "StoryChapterSelect"; }));
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << Active();
    StepUntil([] { return false; }, 4.0);
    Picture(*host_, "a-map.png");

    // Each story opens the next; the third opens none, and its track waits behind its own scene.
    StoryUnlockStorage story(TheSave());
    const std::vector<std::string> keys = {"4-S1", "4-S2", "4-S3"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float peak = ReadByTouch(keys[i]);
        EXPECT_TRUE(story.HasViewed(keys[i])) << keys[i];
        EXPECT_GT(peak, 0.05f) << keys[i] << " was read in silence";
        EXPECT_LT(peak, 1.0f) << keys[i];
        if (i + 1 < keys.size()) {
            EXPECT_TRUE(story.IsUnlocked(keys[i + 1])) << keys[i];
        }
    }
    EXPECT_FALSE(story.IsUnlocked("4-S4"));
    Picture(*host_, "a-map-after.png");
    Object* song = Tile("4-S3", "Song");
    ASSERT_NE(song, nullptr);
    SwipeIntoView(*song);
    StepUntil([] { return false; }, 1.0);
    TapOn(*Tile("4-S3", "Song"));
    Step();
    ASSERT_TRUE(StepUntil([&] { return Active() == "Zavarozize"; }, 30)) << Active();
    StepUntil([] { return false; }, 3.0);
    Picture(*host_, "a-zavarozize.png");
}

}  // namespace
}  // namespace zv::front_testing
