// The store and collection scenes in a headless host, with the shipped skin, character and relic tables, a few
// of the shipped tracks, the built content's pictures when they are there, and a real backend in a temporary
// folder. With ZV_PICTURES set to a folder, Picture() writes what the screen shows there.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "i18n/csv_io.h"
#include "base/clock.h"
#include "collection/skins/skin_catalogue.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/song_meta.h"
#include "core/save/save_state.h"
#include "engine/assets/assets.h"
#include "engine/assets/catalog.h"
#include "engine/host/host.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/platform/publisher_sdk.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "online/backend/backend_api.h"
#include "online/client_fixture.h"
#include "online/device/sdk_game_info.h"
#include "online/host/busy_overlay.h"
#include "online/host/operation_host.h"
#include "online/request/network_utils.h"
#include "online/signin/middleware_china_android.h"
#include "online/wire/cipher.h"
#include "server/backend_fixture.h"
#include "ui/common/ui_text.h"

namespace zv::scene_testing {

// A file that cannot be opened gives an empty string, not an error, and the callers differ in what
// that means: LoadContent returns early, EnglishTexts ends with an empty map, and ShippedTrack
// throws because empty text is not JSON.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The English column of the shipped texts.
inline std::map<std::string, std::string> EnglishTexts() {
    std::map<std::string, std::string> texts;
    std::istringstream in(ReadFile(std::filesystem::path(ZV_ASSETS_DIR) / "files" / "translation.csv"));
    std::string line;
    while (std::getline(in, line)) {
        // The key is the first cell and the English text the fifth. Rows with fewer than five
        // cells are passed over, and a key that comes twice keeps the later text.
        const std::vector<std::string> cells = i18n::CsvIO::SplitLine(line, ';');
        if (cells.size() >= 5) texts[cells[0]] = cells[4];
    }
    return texts;
}

// Shipped tracks by address, with the fields the screens show.
inline SongMeta::Item ShippedTrack(const std::string& id) {
    // The id names the track's folder and also gives the address when the JSON has none: "slash"
    // becomes "s/slash". A missing or broken track.json makes parse throw, so SetUp fails rather
    // than going on with fewer songs.
    const auto json = nlohmann::json::parse(ReadFile(std::filesystem::path(ZV_ASSETS_DIR) / "tracks" / id / "track.json"));
    SongMeta::Item item;
    item.address = json.value("address", "s/" + id);
    item.title = json.value("title", "");
    item.musician = json.value("musician", "");
    const std::string type = json.value("trackType", "");
    // A type that is absent or is not one of the two names tested here ends as SpecialSingle.
    item.trackType = type == "FreeDataParticleSingle" ? TrackType::FreeDataParticleSingle
                     : type == "FreeMainStoryAlbum"   ? TrackType::FreeMainStoryAlbum
                                                      : TrackType::SpecialSingle;
    if (json.contains("typeParams")) item.typeParams = json["typeParams"].get<std::vector<std::string>>();
    if (json.contains("charts"))
        for (const auto& chart : json["charts"]) {
            const std::string d = chart.value("difficulty", "Detected");
            SongMeta::Chart c;
            // A difficulty name that matches none of the three, or is absent, becomes Detected.
            c.difficulty = d == "Invaded" ? EDifficulty::Invaded : d == "Massive" ? EDifficulty::Massive
                           : d == "Chaotic" ? EDifficulty::Chaotic : EDifficulty::Detected;
            c.level = chart.value("level", 1);
            c.isPlus = chart.value("isPlus", false);
            item.charts.push_back(c);
        }
    return item;
}

// SetUp builds from the bottom up: save and texts, the host, the song and skin tables, a started
// backend, then the client objects that talk to it. It signs in and runs the initialise routine
// before the test body, so a test starts with a working session and moves time on itself through
// Frame and the helpers built on it.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from an empty save of the process.
        save.kvdb = KVDB();
        save.player = PlayerValues();
        save.bestScores = BestScoreTable();
        texts_ = EnglishTexts();
        // The lookup captures this fixture and gives an empty string for an unknown key. TearDown
        // must clear it, or the process would keep a callback into a destroyed object.
        ui::SetTextLookup([this](std::string_view key) {
            auto it = texts_.find(std::string(key));
            return it == texts_.end() ? std::string() : it->second;
        });
        const char* pictures = std::getenv("ZV_PICTURES");
        pictures_ = pictures ? pictures : "";
        HostOptions options;
        // With manualClock the host's time moves by the steps given to Frame. Graphics are
        // switched on just when pictures are to be written.
        options.offscreen = true;
        options.manualClock = true;
        options.graphics = !pictures_.empty();
        options.width = 1920;
        options.height = 1080;
        std::string error;
        host = Host::Create(options, error);
        // A fatal failure here leaves SetUp early and GoogleTest skips the test body, yet TearDown
        // still runs. That is why it must cope with members that were never made, such as
        // backend_.
        ASSERT_TRUE(host) << error;
        World& world = host->GetWorld();
        LoadContent(world.Service<Assets>());

        std::vector<SongMeta::Item> items;
        for (const char* id : {"traxxendenza", "slash", "shinovazal", "emancipator", "wheelof4tune", "timesup",
                               "wintercube", "stormyrage"})
            items.push_back(ShippedTrack(id));
        songs = std::make_unique<SongMeta>(std::move(items), true);
        auto catalogue = ReadSkinCatalogue(ReadFile(std::filesystem::path(ZV_ASSETS_DIR) / "catalogue" / "skins.json"));
        skins = std::make_unique<SkinManager>(TakeSkinsOrFallback(catalogue));

        data_ = server::testing::FreshFolder("backend");
        device_ = server::testing::FreshFolder("device");
        backend_ = server::testing::StartOrFail(server::testing::OptionsFor(data_));
        ASSERT_TRUE(backend_);
        http = std::make_unique<net::HttpClient>(clock);
        prefs = std::make_unique<Preferences>(device_ / "prefs.json");
        info = std::make_unique<SdkGameInfo>(*prefs, "en_GB.UTF-8");
        // The request key comes from the running backend so that both ends use the same one. The
        // backend must therefore be started before net is made, as it must for the address set
        // below.
        net = std::make_unique<NetworkUtils>(*http, *wire::RequestKey::FromHex(backend_->RequestKeyHex()), *prefs, ui_,
                                             overlay_, ClientIdentity{.gameVersion = "1.0.0", .gameBuild = "test"});
        net->session.ServerUrl = backend_->Url();
        operations = std::make_unique<OperationHost>(world);
        api = std::make_unique<BackendAPI>(*net, *operations, save);
        sdk = std::make_unique<PublisherSdk>(device_);
        signin = std::make_unique<MiddlewareChinaAndroid>(*net, *operations, *sdk, *info, "zorvane-test");
        // Replies are polled from the world's Update phase, so nothing arrives while no frames
        // run. The callback reaches into http, which has to live as long as the host does.
        poll_ = world.AddSystem(FramePhase::Update, -1000, [this] { http->Poll(); });
        signin->Init();
        // The outer optional tells that the callback has run, and the inner one holds its answer.
        // An answer without a user therefore ends the wait too.
        std::optional<std::optional<SdkGameInfo::UserInfo>> user;
        signin->Login([&](std::optional<SdkGameInfo::UserInfo> u) { user = std::move(u); });
        ASSERT_TRUE(FramesUntil([&] { return user.has_value(); }));
        ASSERT_TRUE(RunToEnd(api->FusedInitializeRoutine()));
        // The empty deleter lets the world share a pointer that the fixture goes on owning. The
        // world must be gone before api and prefs are, which TearDown's order sees to.
        world.SetService(std::shared_ptr<BackendAPI>(api.get(), [](BackendAPI*) {}));
        world.SetService(std::shared_ptr<Preferences>(prefs.get(), [](Preferences*) {}));
    }
    // The host goes first because its poll system and services point into http, api and prefs.
    // Then signin and api go before the net and operations they were given, net goes before http,
    // and the backend stops before its folders are deleted.
    void TearDown() override {
        if (backend_) backend_->SetFaultSeam(nullptr);
        host.reset();
        signin.reset();
        sdk.reset();
        api.reset();
        operations.reset();
        net.reset();
        http.reset();
        backend_.reset();
        ui::SetTextLookup(nullptr);
        std::filesystem::remove_all(data_);
        std::filesystem::remove_all(device_);
        std::filesystem::remove_all(server::testing::OptionsFor(data_).packsDir);
    }

    // Built content is optional: a missing index, bad JSON or an unreadable catalogue returns
    // quietly, and the tests run without its pictures.
    static void LoadContent(Assets& assets) {
        const std::filesystem::path folder = ZV_CONTENT_DIR;
        const std::string index = ReadFile(folder / "content.json");
        if (index.empty()) return;
        // With exceptions turned off, a parse error gives a discarded value, which is not an
        // object and so ends at the next line.
        const auto doc = nlohmann::json::parse(index, nullptr, false);
        if (!doc.is_object()) return;
        Catalog catalog;
        if (Catalog::Parse(ReadFile(folder / doc.value("catalog", "")), catalog)) return;
        assets.SetCatalog(std::move(catalog), folder);
    }

    // HttpClient reads the fixture's own clock, not the host's, so both are moved by the same
    // step. The overlay is stepped by hand as well.
    void Frame(double dt = 1.0 / 60) {
        clock.Advance(dt);
        host->Frame(dt);
        overlay_.Step(static_cast<float>(dt));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Waits on real time up to kTransferBound and returns false when that runs out. Scene time
    // stands still here, so a condition that needs an animation to advance must be waited for with
    // Frames. The last call of done() counts a result that came with the final frame.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + server::testing::kTransferBound;
        // Frames of no time: transfers take real time, and the request time-outs run on the manual clock.
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frame(0.0);
            std::this_thread::yield();
        }
        return done();
    }
    // False means that the routine was still running at the time bound; it says nothing about
    // whether the request succeeded.
    bool RunToEnd(Routine routine) {
        RoutineHandle handle = operations->Run(std::move(routine));
        return FramesUntil([&] { return !handle.Running(); });
    }
    // The assertion returns from Fund alone. The calling test goes on, with the failure recorded.
    void Fund(int amount) { ASSERT_TRUE(RunToEnd(api->AddEco("dp", amount))); }
    // Waits for pictures to arrive, then writes the screen.
    void Picture(const std::string& name) {
        // Without a folder no frames run at all, so a test must not count on Picture to move its
        // scene forward.
        if (pictures_.empty()) return;
        Assets& assets = host->GetWorld().Service<Assets>();
        FramesUntil([&] { return assets.Pending() == 0; });
        // Thirty frames are half a second, in which the scene can ask for further pictures; hence
        // the second wait.
        Frames(30);
        FramesUntil([&] { return assets.Pending() == 0; });
        Frames(2);
        host->RequestScreenshot(std::filesystem::path(pictures_) / (name + ".png"));
        Frames(2);
    }
    // Searches root by root and returns the first match, or nullptr. It needs an active scene,
    // since Active() is used unchecked.
    template <class T>
    T* Find() {
        for (Object* root : host->GetWorld().Scenes().Active()->Roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }

    ManualClock clock;
    std::unique_ptr<Host> host;
    // This refers to the process-wide save and is not a copy: api is built on the same object, so
    // its changes show here.
    SaveState& save = TheSave();
    std::unique_ptr<SongMeta> songs;
    std::unique_ptr<SkinManager> skins;
    std::unique_ptr<net::HttpClient> http;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<SdkGameInfo> info;
    std::unique_ptr<NetworkUtils> net;
    std::unique_ptr<OperationHost> operations;
    std::unique_ptr<BackendAPI> api;
    std::unique_ptr<PublisherSdk> sdk;
    std::unique_ptr<MiddlewareChinaAndroid> signin;

    std::unique_ptr<server::Backend> backend_;

private:
    std::map<std::string, std::string> texts_;
    std::string pictures_;
    std::filesystem::path data_, device_;
    // net is given ui_ and overlay_, which stay alive until after TearDown has reset it.
    online_testing::RecordingUi ui_;
    ProcessingAnimationController overlay_;
    Connection poll_;
};

}  // namespace zv::scene_testing
