// Each story scene built over a seeded account with the real texts, stepped until it settles; with
// ZV_STORY_PICTURES set, a picture of each is written there.
#include "content/catalogue/level_reward_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/storage_service.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "i18n/file_helper.h"
#include "i18n/localisation.h"
#include "story/chapters/chapter_map.h"
#include "story/chapters/chapter_select.h"
#include "story/chapters/story_catalogue.h"
#include "story/gates/gates.h"
#include "story/pack_fixture.h"
#include "story/player/story_hand_over.h"
#include "story/road_fixture.h"
#include "story/scenes/chapter_scenes.h"
#include "story/scenes/special_scenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

namespace zv::story {
namespace {

// The name is joined to a path that climbs three folders from where ReadFixture looks, so callers
// can read real project files such as assets/files/translation.csv through the same helper as the
// fixtures.
std::string Repo(const std::string& relative) {
    return testing_support::ReadFixture("../../../" + relative);
}

// Starts from a fixture track and lays the real track.json over it. Parsing runs with exceptions
// off, so broken JSON yields a value that is not an object and the fixture's own fields stay.
// Inside a readable object a missing title, musician, bpm or genre also keeps the fixture value,
// while a missing comment becomes empty.
SongMeta::Item TrackOf(const std::string& folder) {
    SongMeta::Item item = testing_support::Track("s/" + folder, {"", "prelude", folder == "stardusttales" ? "150" : ""});
    const auto json = nlohmann::json::parse(Repo("assets/tracks/" + folder + "/track.json"), nullptr, false);
    if (json.is_object()) {
        item.title = json.value("title", item.title);
        item.musician = json.value("musician", item.musician);
        item.bpm = json.value("bpm", item.bpm);
        item.genre = json.value("genre", item.genre);
        item.comment = json.value("comment", "");
    }
    return item;
}

// GoogleTest builds a new fixture for each test, so the account, host and scene definitions start
// afresh every time. Members are destroyed in reverse order: localisation goes before the texts,
// settings and preferences it was built from, and the pack before all of them.
class StoryStills : public ::testing::Test {
protected:
    StoryStills() {
        HostOptions options;
        options.offscreen = true;
        // Time moves only through Frames, so a wait is a fixed number of steps whatever the speed
        // of the machine.
        options.manualClock = true;
        options.graphics = std::getenv("ZV_STORY_PICTURES") != nullptr;  // drawing only for the pictures
        options.width = 1920;
        options.height = 1080;
        std::string error;
        host = Host::Create(options, error);
        // An ASSERT macro cannot be used in a constructor because it returns from the function, so
        // a failed host is reported by throwing, with the host's own message.
        if (!host) throw std::runtime_error(error);
        World& world = host->GetWorld();
        auto read = ReadStoryCatalogue(testing_support::ReadFixture("demo_story.json"), true);
        // std::get throws if the reader returned its other alternative, so a bad catalogue stops
        // the test here and not later inside a scene.
        story = std::move(std::get<std::unique_ptr<StoryMeta>>(read));
        std::vector<SongMeta::Item> items;
        for (const char* folder : {"onlyonelight", "wintercube", "stardusttales", "intebreeze", "emancipator",
                                   "nwad", "cyberneticvampire", "zavarozize", "observatory", "stormyrage"}) {
            items.push_back(TrackOf(folder));
        }
        songs = std::make_unique<SongMeta>(std::move(items), true);
        levels.Start();
        info.OnEnable();
        ConnectExplorationLevels(save);
        preferences = std::make_shared<Preferences>();
        preferences->SetString("language", "en");
        world.SetService(preferences);
        world.SetService(std::make_shared<StorageService>(StorageService{&save, nullptr}));
        texts.Put("translation.csv", Repo("assets/files/translation.csv"));
        settings.Set("startLanguage", "en");
        localisation = std::make_unique<i18n::Localisation>(texts, *preferences, settings, nullptr, "en_US.UTF-8");
        localisation->Start();
        pack = std::make_unique<testing_support::PackFixture>(
            world, std::map<std::string, std::string>{{"story/scripts/en", Repo("assets/files/story/scripts/en.json")},
                                                      {"story/scripts/zh", Repo("assets/files/story/scripts/zh.json")},
                                                      {"story/scripts/tc", Repo("assets/files/story/scripts/tc.json")},
                                                      {"story/scripts/jp", Repo("assets/files/story/scripts/jp.json")}});
        // The account: the prelude half explored, two stories read, one waiting.
        StoryUnlockStorage unlocks(save);
        for (const char* key : {"0-1", "0-2", "0-3"}) unlocks.Unlock(key);
        // Three stories are unlocked but only two viewed, which leaves 0-3 as the one that must
        // show its New mark in the chapter map test.
        unlocks.View("0-1");
        unlocks.View("0-2");
        TrackUnlockStorage(save).Unlock("s/onlyonelight", 3);
        TrackUnlockStorage(save).Unlock("s/wintercube", 1);
        StoryExplorationStorage(save).UpsertExplore("prelude", 1400);
        DictStorage(save).SetNavidata(2400);
        DictStorage(save).SetDataParticle(90);
        info.selectedChapter = "prelude";
        // This memory does not belong to the fixture, so a value left by an earlier test in the
        // same process would still be there; clearing it makes the result independent of test
        // order.
        RewardBarMemory::oldExploration.reset();
        const GateSettings gates;
        // The name given here is the one later passed to Load and to Root, so all three must match
        // exactly.
        world.Scenes().Define("StoryChapterSelect", BuildStoryChapterSelect);
        world.Scenes().Define("StoryChapter", BuildStoryChapter);
        world.Scenes().Define("StoryReward", BuildStoryReward);
        world.Scenes().Define("Story", BuildStory);
        world.Scenes().Define("NWAD", BuildNWAD);
        world.Scenes().Define("CV", BuildCV);
        world.Scenes().Define("Zavarozize", BuildZavarozize);
        world.Scenes().Define("Observatory", BuildObservatory);
        // The builder is kept and run when the scene loads, after this constructor has returned.
        // The gates are a local of the constructor, so they are captured by copy; a reference
        // would dangle.
        world.Scenes().Define("StormyRageChapter", [gates](Scene& scene) { BuildStormyRageChapter(scene, gates); });
        world.Scenes().Define("Browser", [gates](Scene& scene) { BuildBrowser(scene, gates); });
        world.Scenes().Define("ED", BuildED);
    }

    // Each step advances the clock by a sixtieth of a second, so 30 frames stand for half a second
    // and 240 for four. The yield gives other threads a chance to run between frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->Frame(1.0 / 60.0);
            std::this_thread::yield();
        }
    }
    // Gives the first root object, or null both when no scene of that name is found and when the
    // scene has no roots.
    Object* Root(const char* scene) {
        Scene* found = host->GetWorld().Scenes().Find(scene);
        return found && !found->Roots().empty() ? found->Roots().front() : nullptr;
    }
    // Without the variable this does nothing and runs no frame. With it, the screenshot is only
    // requested, and the one frame after it lets the host take it, so a run with pictures is one
    // frame longer per picture.
    void Picture(const std::string& name) {
        if (const char* folder = std::getenv("ZV_STORY_PICTURES")) {
            std::filesystem::create_directories(folder);
            host->RequestScreenshot(std::filesystem::path(folder) / (name + ".png"));
            Frames(1);
            EXPECT_FALSE(host->LastScreenshotError());
        }
    }
    // Calls the button component directly, with no pointer position involved. The ASSERT leaves
    // only this helper, so the calling test carries on after a missing path, which is printed with
    // the failure.
    void Press(Object& root, const std::string& path) {
        Object* object = root.Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<zv::Button>()->Press();
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<StoryMeta> story;
    std::unique_ptr<SongMeta> songs;
    LevelRewardMeta levels{{}};
    GlobalStaticInfo info;
    SaveState save;
    std::shared_ptr<Preferences> preferences;
    i18n::MemoryTextResources texts;
    Settings settings;
    std::unique_ptr<i18n::Localisation> localisation;
    std::unique_ptr<testing_support::PackFixture> pack;
};

TEST_F(StoryStills, TheChapterScreens) {
    World& world = host->GetWorld();
    world.Scenes().Load("StoryChapterSelect");
    Frames(30);
    auto* selector = Root("StoryChapterSelect")->GetComponent<StoryChapterSelector>();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->Entries().size(), 2u);
    Picture("chapter_select");
    selector->PressRightButton();
    // A full second is left for the move to the second of the two entries to finish before the
    // index is read and the picture taken.
    Frames(60);
    EXPECT_EQ(selector->CurrentIndex(), 1);
    Picture("chapter_select_locked");

    world.Scenes().Load("StoryChapter");
    Frames(90);
    // The reference points into the loaded scene, so it is fetched after Load and used only while
    // that scene is still needed.
    Object& map = *Root("StoryChapter");
    StoryChapterMap* controller = map.GetComponent<StoryChapterMap>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Tiles().size(), 4u);
    Picture("chapter_map");
    EXPECT_EQ(map.Find("Map/Contents/Tile 0-3/Story/New")->ActiveSelf(), true);
    Press(map, "Map/Contents/Tile 0-3/Story");
    Frames(10);
    Picture("chapter_map_story");
    EXPECT_EQ(controller->State(), 1);
    // Leaves the story state, 1, before the song on another tile is pressed, which must lead to
    // state 2.
    controller->DownBack();
    Press(map, "Map/Contents/Tile 0-1/Song");
    Frames(10);
    EXPECT_EQ(controller->State(), 2);
    Picture("chapter_map_song");

    controller->DownBack();
    // Additive loading puts the reward scene on top of the chapter map and does not replace it.
    world.Scenes().Load("StoryReward", LoadMode::Additive);
    Frames(30);
    Picture("exploration");

    // Both the hand-over and the shared info name the section before the scene is loaded, so they
    // agree from its first frame. 0-3 is unlocked in the account but not yet viewed.
    StoryHandOver::StoryIndex = "0-3";
    info.selectedSection = "0-3";
    world.Scenes().Load("Story");
    Frames(240);
    Picture("story");
}

TEST_F(StoryStills, TheOneOffScenes) {
    World& world = host->GetWorld();
    // One string serves as scene name, root name and, in lower case, picture name, so a new scene
    // needs only a new entry here and a Define in the fixture.
    for (const char* scene : {"NWAD", "CV", "Zavarozize", "Observatory", "ED"}) {
        world.Scenes().Load(scene);
        Frames(60);
        ASSERT_NE(Root(scene), nullptr) << scene;
        std::string name = scene;
        // The character is taken as unsigned because std::tolower is undefined for negative values
        // other than EOF.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        Picture(name);
    }
    world.Scenes().Load("StormyRageChapter");
    Frames(10);
    Picture("stormyrage");
    Press(*Root("StormyRageChapter"), "Main/Open");
    // Checked before any frame runs: the press itself must open the panel, while the frames that
    // follow are for the picture.
    EXPECT_TRUE(Root("StormyRageChapter")->GetComponent<ToPassWordInput>()->Open());
    Frames(10);
    Picture("stormyrage_panel");
    world.Scenes().Load("Browser");
    Frames(10);
    Object& browser = *Root("Browser");
    browser.Find("Window/Address")->GetComponent<InputField>()->SetText("Listening-Station/Logs");
    Press(browser, "Window/Go");
    Frames(150);
    // Only the part before the slash is lowered: Listening-Station/Logs becomes
    // listening-station/Logs, so the case of the page name must survive. The 150 frames before
    // this give the page two and a half seconds to arrive.
    EXPECT_EQ(browser.GetComponent<WebContainerControl>()->CacheURL(), std::optional<std::string>("listening-station/Logs"));
    Picture("browser");
    Press(browser, "Window/EventTab");
    Frames(5);
    EXPECT_TRUE(browser.Find("Window/Page/Event")->ActiveSelf());
    Picture("browser_event");
}

}  // namespace
}  // namespace zv::story
