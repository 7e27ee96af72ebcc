// The selection scene on a headless host with what a run gives it: a small track catalogue, the save, the
// preferences, a content pack of charts, songs and pictures, the dialog host, and, for the tests that need it, the
// online client against a real backend in a temporary folder.
#pragma once

#include "online/client_fixture.h"

#include "base/durable_file.h"
#include "base/png.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/host/host.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "front/result/result_rules.h"
#include "front/result/result_controller.h"
#include "front/select/front_ports.h"
#include "front/select/prepare_controller.h"
#include "front/select/select_controller.h"
#include "front/select/ui_scene_layout.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "progress/reward_step.h"
#include "ui/common/ui_manager.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zv::front::testing {

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 360;
// Three taps at 1.0, 1.5 and 2.0 s of the judge clock.
inline constexpr const char* kToneChart = "InitBeat,120,4\nS,0,6,4.5,10080\nS,0,3,4.5,15120\nE,0,0,4.5,20160\n";

// Writes 16-bit stereo PCM at 48 kHz, so a frame is 4 bytes: 3.0 seconds give 144000 frames and
// 576000 bytes of data behind a 44-byte header. The size fields depend on that layout and must
// change with it.
inline std::string SilentWav(double seconds) {
    const uint32_t frames = uint32_t(seconds * 48000);
    const uint32_t data = frames * 4;
    std::string wav;
    // The integers are appended as they lie in memory, which matches the little-endian order of
    // WAV on a little-endian machine.
    auto u32 = [&wav](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&wav](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it is the 44-byte header less 8, plus the
    // data.
    u32(36 + data);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(48000);
    u32(48000 * 4);
    u16(4);
    u16(16);
    wav += "data";
    u32(data);
    wav.append(data, '\0');
    return wav;
}

inline std::string Png(uint8_t r, uint8_t g, uint8_t b) {
    // WritePng needs a file, so the picture goes through a temporary one that is read back and
    // removed. The process id in the name keeps test programs running side by side from
    // overwriting each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("zv-front-" + std::to_string(::getpid()) + ".png");
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    // WritePng returns an error value, so false means success; the same holds for WriteFileDurably
    // and Catalog::Parse below.
    EXPECT_FALSE(WritePng(path, 4, 4, pixels));
    auto bytes = ReadWholeFile(path);
    std::filesystem::remove(path);
    return bytes.value_or("");
}

// One pack file holding the entries, and the catalog that points into it.
struct Pack {
    std::filesystem::path folder;
    Catalog catalog;

    // Entries are laid one after another behind a 15-byte heading, so the first begins at offset
    // 15 and each next one where the previous ended. The file goes to the same relative path that
    // the catalog names, so assets must be opened with `where` as their root.
    Pack(const std::filesystem::path& where, const std::vector<std::pair<std::string, std::string>>& entries) {
        folder = where;
        std::string pack = "ZVPK-front-test";
        nlohmann::json assets = nlohmann::json::object();
        for (const auto& [key, bytes] : entries) {
            const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
            // The offset is read from the pack's size before the bytes are appended; after the
            // append it would point at the end of the entry.
            assets[key] = {{"pack", "packs/front.zvpk"}, {"type", "application/octet-stream"},
                           {"offset", pack.size()}, {"size", bytes.size()}, {"crc32", crc}};
            pack += bytes;
        }
        EXPECT_FALSE(WriteFileDurably(folder / "packs/front.zvpk", pack));
        nlohmann::json doc = {{"format", 1}, {"version", 1},
                              {"packs", {{"packs/front.zvpk", {{"size", pack.size()}, {"labels", {"Core"}}}}}},
                              {"assets", assets}};
        EXPECT_FALSE(Catalog::Parse(doc.dump(), catalog));
    }
};

// The id becomes the address "s/" + id, which is also the prefix of the track's entries in the
// pack. Only id, title and charts vary; a track has just the difficulties listed here.
inline SongMeta::Item Track(std::string id, std::string title, std::vector<std::pair<EDifficulty, int>> charts) {
    SongMeta::Item item;
    item.address = "s/" + id;
    item.title = std::move(title);
    item.musician = "Halden Loop";
    item.illustrator = "Mirelight";
    item.genre = "Breaks";
    item.bpm = "174";
    item.trackType = TrackType::PaidSingle;
    for (const auto& [d, level] : charts) item.charts.push_back({.difficulty = d, .level = level, .noter = "Oriel"});
    return item;
}

// One instance serves the whole program and is enabled once, on the first call. Its values
// therefore outlive a test, which is why SetUp and TearDown both assign them.
inline GlobalStaticInfo& Info() {
    static GlobalStaticInfo info;
    static const bool enabled = info.OnEnable();
    (void)enabled;
    return info;
}

class SelectSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and the process id make the folder unique; leftovers of an earlier run
        // with the same name are removed before anything is written.
        root_ = std::filesystem::temp_directory_path() /
                ("zv-front-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        // Each text shows its own key in brackets, so a test can tell which key was looked up
        // without depending on a translation.
        ui::SetTextLookup([](std::string_view key) { return "[" + std::string(key) + "]"; });
        HostOptions options;
        options.offscreen = true;
        // Time moves only by the dt given to Frame, so the scenes advance equally on a slow and a
        // fast machine.
        options.manualClock = true;
        options.width = width;
        options.height = height;
        std::string error;
        host = Host::Create(options, error);
        // A fatal failure here leaves SetUp early, but TearDown still runs, so it has to cope with
        // a null host and unset services.
        ASSERT_TRUE(host) << error;
        World& world = host->GetWorld();
        prefs = std::make_shared<Preferences>(root_ / "prefs.json");
        world.SetService(prefs);
        storage = std::make_shared<StorageService>();
        // The storage keeps a plain pointer to the save member of this fixture; the test can
        // change save directly and the scene sees it.
        storage->save = &save;
        world.SetService(storage);
        ports = std::make_shared<FrontPorts>();
        world.SetService(ports);
        // The four tracks cover different cases with the default pack: "tone" is complete,
        // "broken" has a chart that does not parse, and "paper" has no entries in the pack at all.
        std::vector<SongMeta::Item> items = {Track("tone", "Glass Meridian", {{EDifficulty::Detected, 3}, {EDifficulty::Invaded, 7}}),
                                             Track("copper", "Copper Rain", {{EDifficulty::Detected, 5}, {EDifficulty::Massive, 12}}),
                                             Track("broken", "Null Garden", {{EDifficulty::Detected, 4}}),
                                             Track("paper", "Paper Orbit", {{EDifficulty::Detected, 2}})};
        for (SongMeta::Item& item : extraTracks) items.push_back(item);
        songs = std::make_unique<SongMeta>(items, true);
        ports->songs = songs.get();
        pack = std::make_unique<Pack>(root_, PackEntries());
        world.Service<Assets>().SetCatalog(pack->catalog, root_);

        // Static hand-over values may still hold what another test left, so they are set before
        // any scene is loaded and can read them.
        GlobalStaticInfo& info = Info();
        info.carnivalSignal = ECarnivalSignal::None;
        info.useInitSort = false;
        info.selectedChapter.reset();
        info.selectedArrangedAlbum.reset();
        info.activeMarkItem.reset();
        GlobalStaticInfo::IsChallengeScene = false;
        GlobalStaticInfo::IsBattleScene = false;
        GlobalStaticInfo::NeedToTrackListTop = false;
        SelectController::CurrentAlbumIndex() = -1;
        SelectController::LastSelectItem.reset();
        SelectController::SortBy = ESortBy::Default;
        SelectController::SortIsUp = false;
        SelectController::CanDrag = true;
        TheQueuedRewards() = {};
        handover::UIManager::startOverridePN.reset();
        handover::UIManager::ChallengeOver = false;
        // Scenes are defined by name before anything loads them. Only the dialogs are loaded here;
        // the selection scene waits for OpenList, so a test can still change its inputs first.
        world.Scenes().Define("UI", BuildUIScene);
        world.Scenes().Define("GamePlay", BuildGamePlay);
        world.Scenes().Define("Dialogs", ui::BuildDialogsScene);
        world.Scenes().Load("Dialogs", LoadMode::Additive);
        host->Frame(1.0 / 60);
    }

    void TearDown() override {
        // The hand-over values go back to what a fresh run holds, for the other tests of this program.
        GameControl::endPorts = {};
        // SetUp turns this off for the selection tests; here it goes back on, unlike most of the
        // values, which get the same reset in both places.
        Info().useInitSort = true;
        Info().carnivalSignal = ECarnivalSignal::None;
        Info().activeMarkItem.reset();
        Info().selectedArrangedAlbum.reset();
        Info().Reappearance = false;
        TheQueuedRewards() = {};
        handover::UIManager::startOverridePN.reset();
        handover::UIManager::ChallengeOver = false;
        SelectController::CurrentAlbumIndex() = -1;
        SelectController::LastSelectItem.reset();
        SelectController::SortBy = ESortBy::Default;
        SelectController::SortIsUp = false;
        // The host goes while save, songs and pack still exist. Left to the destructor it would go
        // last, since it is declared ahead of them, and its scenes could still reach destroyed
        // members.
        host.reset();
        ui::SetTextLookup(nullptr);
        std::filesystem::remove_all(root_);
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect and can supply other content.
    virtual std::vector<std::pair<std::string, std::string>> PackEntries() {
        // Three seconds of silence outlast the last tap of the chart, at 2.0 s.
        const std::string song = SilentWav(3.0);
        return {{"s/tone/detected", kToneChart}, {"s/tone/invaded", kToneChart}, {"s/tone/music", song},
                {"s/tone/preview", SilentWav(1.0)}, {"s/copper/detected", kToneChart}, {"s/copper/music", song},
                {"s/broken/detected", "this is not a chart\n"}, {"s/broken/music", song},
                {"s/tone/cover", Png(240, 122, 110)}, {"illust/side10", Png(10, 20, 200)},
                {"illust/side11", Png(200, 20, 10)}, {"illust/side13", Png(20, 200, 10)}};
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) host->Frame(dt);
    }
    // Frames until `done`; real workers and transfers take real time, bounded so a hung test fails.
    bool FramesUntil(const std::function<bool()>& done, double dt = 1.0 / 60, int limit = 20000) {
        // The condition is tested before each frame, so nothing runs when it already holds, and
        // once more after the loop, so one that comes true on the last frame still counts. The
        // limit of 20000 frames is about 333 seconds of scene time at the default step.
        for (int i = 0; i < limit && !done(); ++i) {
            host->Frame(dt);
            std::this_thread::yield();
        }
        return done();
    }

    Scene* UIScene() const { return host->GetWorld().Scenes().Find("UI"); }
    // Returns null while the scene, its canvas or the panel is missing. On, List, Result, Prepare
    // and ButtonAt pass that null on, so they can be polled while a scene is still loading.
    Object* Panel(const char* name) const {
        Scene* scene = UIScene();
        Object* canvas = scene ? scene->FindRoot("Canvas") : nullptr;
        return canvas ? canvas->FindChild(name) : nullptr;
    }
    template <class T>
    T* On(const char* panel) const {
        Object* p = Panel(panel);
        return p ? p->GetComponent<T>() : nullptr;
    }
    SelectController* List() const { return On<SelectController>("List"); }
    ResultController* Result() const { return On<ResultController>("Result"); }
    PrepareController* Prepare() const { return On<PrepareController>("Prepare"); }
    zv::Button* ButtonAt(const char* panel, const char* path) const {
        Object* p = Panel(panel);
        Object* o = p ? p->Find(path) : nullptr;
        return o ? o->GetComponent<zv::Button>() : nullptr;
    }
    // The override has to be set before the load, as the new scene reads it when it starts. A
    // failed wait ends only this method, not the calling test.
    void OpenList() {
        handover::UIManager::startOverridePN = std::pair{5, 2};
        host->GetWorld().Scenes().Load("Scenes/UI");
        ASSERT_TRUE(FramesUntil([this] { return List() && !List()->selectedAddress.empty(); }));
        // Half a second of scene time passes after the first selection, so a test does not begin
        // in the middle of the list's opening.
        Frames(30);
    }
    // Presses the one button of the open dialog.
    bool CloseDialog() {
        // Returns false and presses nothing while no dialog is showing, so it can serve as the
        // condition of FramesUntil: the press then comes as soon as the dialog is up.
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        if (!dialogs || !dialogs->confirm.root || !dialogs->confirm.root->ActiveInHierarchy()) return false;
        if (dialogs->confirm.buttons.empty()) return false;
        if (zv::Button* b = dialogs->confirm.buttons[0].button.TryGet()) b->Press();
        return true;
    }

    std::filesystem::path root_;
    std::unique_ptr<Host> host;
    std::shared_ptr<Preferences> prefs;
    SaveState save;
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<FrontPorts> ports;
    std::unique_ptr<SongMeta> songs;
    std::unique_ptr<Pack> pack;
    // Read once in SetUp, like width and height below; a derived fixture has to set them in its
    // constructor or before it calls this SetUp.
    std::vector<SongMeta::Item> extraTracks;
    int width = kWidth;
    int height = kHeight;
};

}  // namespace zv::front::testing
