// A player who has heard the sky answer: by touch, from the title through the chapter selection to the fourth
// chapter's map, where the small stories after the last one open one another as they are read; each is heard with
// its own music, and the third leads to its track's entry scene.
#include "journeys/journey_fixture.h"

#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/render/camera.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "engine/audio/audio_filter.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "online/backend/backend_api.h"
#include "online/client_fixture.h"
#include "story/chapters/chapter_map.h"
#include "story/chapters/chapter_select.h"
#include "engine/widgets/scroll_view.h"
#include "story/intro/ending_and_intro.h"
#include "story/player/scripter.h"
#include "story/setpieces/special_entry.h"
#include "story/setpieces/video_port.h"
#include "engine/video/video_surface.h"
#include "engine/video/video_player.h"
#include "touch_script.h"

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
    // An account on the backend that has read the first story and whose plays have explored every main chapter
    // to its end (as far as plays reach), with the observatory's three conditions met on the way.
    void SeedWalker() {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Walker", nullptr)));
        StoryUnlockStorage(seed.save).Unlock("0-1");
        StoryUnlockStorage(seed.save).View("0-1");
        TrackUnlockStorage(seed.save).Unlock("s/magdalena", 1);
        StoryExplorationStorage explore(seed.save);
        for (const char* chapter : {"prelude", "chapter1", "chapter2", "chapter3", "chapter4"}) {
            explore.UpsertExplore(chapter, 60000);
        }
        DictStorage dict(seed.save);
        for (int n = 1; n <= 3; ++n) dict.UpsertObsConditions(n, 0);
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
    // Reads the section's story from its tile to its end by taps, until `done` (by default: back on the map); the
    // loudest sound heard.
    float ReadByTouch(const std::string& key, std::function<bool()> done = {}) {
        if (!done) done = [this] { return OnMap(); };
        meter->Take();
        Object* tile = Tile(key, "Story");
        EXPECT_NE(tile, nullptr) << key;
        if (!tile) return 0;
        SwipeIntoView(*tile);
        StepUntil([] { return false; }, 1.0);
        TapOn(*Tile(key, "Story"));
        Step();
        EXPECT_TRUE(TapUntil("Read", [&] { return Active() != "StoryChapter"; })) << key << " " << WhatIsHit(key);
        EXPECT_TRUE(StepUntil([&] { return Anywhere<story::Scripter>() != nullptr; }, 30)) << key << " " << Active();
        StepUntil([] { return false; }, 3.0);
        Picture(*host_, "a-" + key + ".png");
        return ReadOn(key, done);
    }
    // What a finger on the tile's story half meets, for the messages.
    std::string WhatIsHit(const std::string& key) {
        Object* tile = Tile(key, "Story");
        if (!tile) return "no tile";
        const glm::vec2 at = CentreOf(*tile);
        std::string path;
        for (const Object* o = GameWorld().Service<EventSystem>().Hit(at); o; o = o->Parent()) path = std::string(o->Name()) + "/" + path;
        std::string scroll;
        if (story::StoryChapterMap* map = Anywhere<story::StoryChapterMap>(); map && map->scrollView) {
            const glm::vec2 p = map->scrollView->NormalizedPosition();
            scroll = " scroll " + std::to_string(p.x) + "," + std::to_string(p.y);
            if (auto* content = map->scrollView->content.TryGet()) scroll += " content " + std::to_string(content->sizeDelta.x) + "x" + std::to_string(content->sizeDelta.y);
        }
        return "at " + std::to_string(at.x) + "," + std::to_string(at.y) + " hit " + path + scroll;
    }
    // Taps through the story on screen until `done`; the loudest sound heard.
    float ReadOn(const std::string& key, const std::function<bool()>& done) {
        float peak = meter->Take();
        for (int tap = 0; tap < 60 && Anywhere<story::Scripter>() != nullptr && !done(); ++tap) {
            if (Named("Tap Area")) TapNamed("Tap Area", 1.0);
            StepUntil(done, 1.0);
            peak = std::max(peak, meter->Take());
        }
        EXPECT_TRUE(StepUntil(done, 30)) << key << " " << Active();
        StepUntil([] { return false; }, 3.0);
        return peak;
    }
    // From the title by touch to the menu, its greetings let pass.
    void TitleToMenu() {
        ASSERT_TRUE(StepUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }, 60)) << Active();
        StepUntil([] { return false; }, 1.0);
        TTSManager* title = Title();
        ASSERT_NE(title, nullptr);
        if (title->privacyToggle && !title->privacyToggle->IsOn()) TapOn(title->privacyToggle->GetObject());
        Step();
        paced = true;
        ASSERT_TRUE(TapUntil("Tap Area", [&] { return Active() != "TapToStart" || (Title() && Title()->loginLock); }));
        ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }, 60)) << Active();
        StepUntil([] { return false; }, 2.0);
        paced = false;
        for (int i = 0; i < 5; ++i) StepUntil([&] { return DialogsQuiet(); }, 2.0), StepUntil([] { return false; }, 1.0);
    }
    // From the menu through the chapter selection, page by page, into the chapter's map.
    void EnterChapter(const std::string& key) {
        for (int i = 0; i < 8 && Active() == "Menu"; ++i) {
            StepUntil([&] { return DialogsQuiet(); }, 3.0);
            TapNamed("Story", 2.0);
            StepUntil([&] { return Active() != "Menu"; }, 1.5);
        }
        ASSERT_TRUE(StepUntil([&] { return Active() == "StoryChapterSelect" && Anywhere<story::StoryChapterSelector>(); }, 30))
            << Active();
        StepUntil([] { return false; }, 1.0);
        story::StoryChapterSelector* selector = Anywhere<story::StoryChapterSelector>();
        const auto& entries = selector->Entries();
        const auto wanted = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.chapterKey == key; });
        ASSERT_NE(wanted, entries.end()) << key;
        const int target = static_cast<int>(wanted - entries.begin());
        for (int i = 0; i < 10 && selector->CurrentIndex() != target; ++i) {
            TapUntil(target > selector->CurrentIndex() ? "Right" : "Left", [&] { return selector->Flying(); }, 3);
            StepUntil([&] { return !selector->Flying(); }, 5);
        }
        ASSERT_EQ(selector->CurrentIndex(), target) << key;
        Picture(*host_, "w-select-" + key + ".png");
        ASSERT_TRUE(TapUntil("Enter", [&] { return Active() != "StoryChapterSelect"; })) << key;
        ASSERT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << key << " " << Active();
        // The map's reward bar catches up and announces what the chapter has earned.
        StepUntil([] { return false; }, 4.0);
        for (int i = 0; i < 5; ++i) StepUntil([&] { return DialogsQuiet(); }, 2.0), StepUntil([] { return false; }, 1.0);
        Picture(*host_, "w-map-" + key + ".png");
    }
    // Taps the track half of the section's tile.
    void TapSong(const std::string& key) {
        Object* song = Tile(key, "Song");
        ASSERT_NE(song, nullptr) << key;
        SwipeIntoView(*song);
        StepUntil([] { return false; }, 1.0);
        TapOn(*Tile(key, "Song"));
        Step();
    }
    std::string CvState() {
        story::CVUnlock* cv = Anywhere<story::CVUnlock>();
        if (!cv) return " no cv";
        std::string player = " player ?";
        if (story::VideoSlot* slot = Anywhere<story::VideoSlot>(); slot && slot->surface) {
            player = " player " + std::to_string(static_cast<int>(slot->surface->Player().State()));
        }
        return player + std::string(" final ") + (cv->finalCanvas && cv->finalCanvas->ActiveInHierarchy() ? "shown" : "hidden") +
               " playing " + (cv->video && cv->video->IsPlaying() ? "yes" : "no") + " frame " +
               (cv->video && cv->video->HasShownFrame() ? "yes" : "no") + " started " + (cv->Started() ? "yes" : "no");
    }
    // In a track's entry scene, after its video (or its skip, or the tap on the screen that opens a video's way
    // on), the easiest difficulty, until the play comes.
    void ChooseDifficulty(const std::string& scene) {
        paced = true;  // the video plays on the wall clock
        EXPECT_TRUE(TapFoundUntil([&]() -> Object* {
            if (Object* card = Named("Difficulty 0")) return card;
            if (Object* skip = Named("Skip")) return skip;
            return scene == "CV" ? Named("Screen") : nullptr;
        }, [&] { return Active() != scene; })) << Active() << CvState();
        paced = false;
    }
    // Taps the object `find` gives until `done`.
    bool TapFoundUntil(const std::function<Object*()>& find, const std::function<bool()>& done) {
        for (int i = 0; i < 12 && !done(); ++i) {
            StepUntil([&] { return DialogsQuiet() && find() != nullptr; }, 5.0);
            if (Object* target = find()) TapOn(*target);
            StepUntil(done, 2.0);
        }
        return done();
    }
    // The play on screen by a perfect player's touches to its record, the result to its end, and its next button;
    // the record.
    std::optional<BestScoreItem> PlayThrough(const std::string& name) {
        std::optional<BestScoreItem> record;
        EXPECT_TRUE(StepUntil([&] { return Active() == "GamePlay" && Find<GameControl>("GameControl") != nullptr; }, 60))
            << name << " " << Active();
        GameControl* game = Find<GameControl>("GameControl");
        const Camera* camera = nullptr;
        if (Active() == "GamePlay") {
            for (Object* root : GameWorld().Scenes().Active()->Roots()) {
                if (root->Name() == "CameraRig") camera = root->GetComponent<Camera>();
            }
        }
        EXPECT_TRUE(game && camera && game->chart) << name;
        if (!game || !camera || !game->chart) return record;
        const std::vector<ScriptLine> script = PerfectTouches(*game->chart);
        Ref<GameControl> playing = game;
        std::size_t next = 0;
        const int width = host_->ScreenWidth(), height = host_->ScreenHeight();
        for (long frame = 0; frame < 60L * 600 && playing && !record; ++frame) {
            const double judgeNext = playing->JudgeClock() + kFrame;
            const double inputNext = host_->Manual()->Seconds() + kFrame;
            const bool running = playing->enhancedAudioSource->Song().isLogicallyPlaying();
            while (running && next < script.size() && script[next].time <= judgeNext) {
                const ScriptLine& s = script[next++];
                const glm::vec2 pixel = ScreenOfJudgePoint(*camera, {s.x, s.y}, width, height);
                host_->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
            }
            if (frame == 60 * 30) Picture(*host_, "w-play-" + name + ".png");
            if (playing->Record()) record = *playing->Record();
            if (record) break;
            Step();
            if (GlobalStaticInfo* info = GlobalStaticInfo::Instance(); !playing && info && info->activeMarkItem) {
                record = *info->activeMarkItem;
            }
        }
        EXPECT_TRUE(record) << name << ": the play did not end";
        paced = true;
        EXPECT_TRUE(StepUntil([&] { return Active() == "UI" && Named("Result") != nullptr; }, 60)) << name << " " << Active();
        StepUntil([] { return false; }, 4.0);
        paced = false;
        for (int i = 0; i < 5; ++i) StepUntil([&] { return DialogsQuiet(); }, 2.0), StepUntil([] { return false; }, 1.0);
        Picture(*host_, "w-result-" + name + ".png");
        EXPECT_TRUE(TapFoundUntil([&]() -> Object* {
            Object* panel = Named("Result");
            return panel ? ActiveNamed(*panel, "Next") : nullptr;
        }, [&] { return Active() != "UI"; })) << name;
        return record;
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

// The rest of the story by touch, from the prelude's second story: every chapter's stories in turn, the bosses,
// the letter wheels of the night wadi, the three entry scenes and their plays, the ending video after the second
// chapter, the title screen after the fourth, and the small stories to the last.
TEST_F(AfterStory, TheWholeStoryByTouchToTheLastSmallStory) {
    SeedWalker();
    Prefs().SetInt("intro_done", 1);
    Prefs().SetString("pref_last_sel_chapter", "prelude");
    Prefs().SetInt("first_enter_pupa", 1);
    Launch();
    GameWorld().Service<AudioService>().Mixer().AddOutputFilter(meter);
    TitleToMenu();
    StoryUnlockStorage story(TheSave());
    DictStorage dict(TheSave());
    const auto readAll = [&](const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            const float peak = ReadByTouch(key);
            EXPECT_TRUE(story.HasViewed(key)) << key;
            EXPECT_GT(peak, 0.05f) << key << " was read in silence";
        }
    };

    // The prelude, to its boss.
    EnterChapter("prelude");
    readAll({"0-2", "0-3", "0-4", "0-5"});
    ASSERT_TRUE(TapFoundUntil([&] { return Named("Back"); }, [&] { return Active() == "Menu"; })) << Active();

    // The first chapter, to its boss.
    EnterChapter("chapter1");
    readAll({"1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7"});
    ASSERT_TRUE(TapFoundUntil([&] { return Named("Back"); }, [&] { return Active() == "Menu"; })) << Active();

    // The second chapter: the night wadi's letter wheels turned to its name, its play, and the ending.
    EnterChapter("chapter2");
    readAll({"2-1", "2-2", "2-3", "2-4", "2-5"});
    TapSong("2-5");
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::NWADUnlock>() != nullptr; }, 30)) << Active();
    StepUntil([] { return false; }, 2.0);
    story::NWADUnlock* nwad = Anywhere<story::NWADUnlock>();
    Picture(*host_, "w-nwad-wheels.png");
    for (int i = 0; i < 4; ++i) {
        const char target = "NWAD"[i];
        for (int turn = 0; turn < 26 && nwad->guess[i] != target; ++turn) {
            const int ahead = (target - nwad->guess[i] + 26) % 26;
            Object* wheel = nwad->GetObject().Find("Begin/Wheel " + std::to_string(i) + "/Shake/" + (ahead <= 13 ? "Up" : "Down"));
            ASSERT_NE(wheel, nullptr);
            TapOn(*wheel);
            Step();
        }
        EXPECT_EQ(nwad->guess[i], target) << i;
    }
    EXPECT_TRUE(nwad->Unlocked());
    ChooseDifficulty("NWAD");
    ASSERT_TRUE(PlayThrough("nwad"));
    EXPECT_GE(dict.GetNWADProgress(0), 0);
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << Active();
    StepUntil([] { return false; }, 4.0);
    ReadByTouch("2-6", [&] { return Anywhere<story::EDScene>() != nullptr; });
    EXPECT_TRUE(story.HasViewed("2-6"));
    paced = true;
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::EDScene>() && Anywhere<story::EDScene>()->state == 1; }, 30));
    Picture(*host_, "w-ending.png");
    ASSERT_TRUE(StepUntil([&] { return Active() == "UI"; }, 90)) << Active();
    paced = false;
    EXPECT_EQ(Prefs().GetInt("global_title_background", 0), 1);
    StepUntil([] { return false; }, 3.0);
    ASSERT_TRUE(TapFoundUntil([&] { return Named("Back"); }, [&] { return Active() == "Menu"; })) << Active();

    // The third chapter: the vampire's scene and play, then its boss.
    EnterChapter("chapter3");
    readAll({"3-1", "3-2", "3-3", "3-4", "3-5", "3-6"});
    paced = true;  // the scene's video plays on the wall clock from its opening
    TapSong("3-6");
    ASSERT_TRUE(StepUntil([&] { return Active() == "CV"; }, 30)) << Active();
    ChooseDifficulty("CV");
    ASSERT_TRUE(PlayThrough("cyberneticvampire"));
    EXPECT_GE(dict.GetCVProgress(0), 0);
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << Active();
    StepUntil([] { return false; }, 4.0);
    readAll({"3-7"});
    EXPECT_EQ(Prefs().GetInt("global_title_background", 0), 2);
    ASSERT_TRUE(TapFoundUntil([&] { return Named("Back"); }, [&] { return Active() == "Menu"; })) << Active();

    // The fourth chapter: the observatory's lock, its scene and its set-piece played to the clear, the story it
    // opens, and the last story of the chapter, which leads to the title screen.
    EnterChapter("chapter4");
    readAll({"4-1", "4-2", "4-3", "4-3B", "4-4", "4-5", "4-6"});
    paced = true;  // the scene's video plays on the wall clock from its opening
    TapSong("4-7");
    ASSERT_TRUE(StepUntil([&] { return Active() == "Observatory"; }, 30)) << Active();
    ChooseDifficulty("Observatory");
    ASSERT_TRUE(PlayThrough("observatory"));
    EXPECT_EQ(dict.GetObsProgress(), 0);
    ASSERT_TRUE(StepUntil([&] { return Anywhere<story::Scripter>() != nullptr; }, 30)) << "no 4-7 story: " << Active();
    ReadOn("4-7", [&] { return OnMap(); });
    EXPECT_TRUE(story.HasViewed("4-7"));
    StepUntil([] { return false; }, 4.0);
    ReadByTouch("4-8", [&] { return Active() == "TapToStart"; });
    EXPECT_EQ(Prefs().GetInt("global_title_background", 0), 9);
    Picture(*host_, "w-title-after.png");
    TitleToMenu();

    // The small stories: the third leads to its track's scene and play, whose clear opens the fourth; the fourth
    // hints at the discount and relaunches its own track from the map; the fifth is the last.
    EnterChapter("chapter4");
    readAll({"4-S1", "4-S2", "4-S3"});
    paced = true;  // the scene's video plays on the wall clock from its opening
    TapSong("4-S3");
    ASSERT_TRUE(StepUntil([&] { return Active() == "Zavarozize"; }, 30)) << Active();
    ChooseDifficulty("Zavarozize");
    ASSERT_TRUE(PlayThrough("zavarozize"));
    EXPECT_TRUE(story.IsUnlocked("4-S4"));
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << Active();
    StepUntil([] { return false; }, 4.0);
    const std::size_t noticesBefore = notices.size();
    ReadByTouch("4-S4", [&] { return Active() == "GamePlay"; });
    ASSERT_GT(notices.size(), noticesBefore);
    EXPECT_NE(notices.back().find("discount"), std::string::npos) << notices.back();
    ASSERT_TRUE(PlayThrough("zorvanelanoche"));
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }, 30)) << Active();
    StepUntil([] { return false; }, 4.0);
    readAll({"4-S5"});
    Picture(*host_, "w-map-last.png");
}

}  // namespace
}  // namespace zv::front_testing
