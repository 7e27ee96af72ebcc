// The whole game installed on a headless host, signed in against a backend of its own in a temporary folder that
// serves a one-pack catalog; the dialogs are answered from the test. Each test is its own process, so the game's
// process-wide values start fresh.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_services.h"
#include "app/game.h"
#include "base/durable_file.h"
#include "core/save/unlock_storages.h"
#include "engine/platform/folders.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/toggle.h"
#include "front/boot/front_services.h"
#include "front/whole_game.h"
#include "online/client/online_client.h"
#include "online/client_fixture.h"
#include "online/wire/cipher.h"
#include "online/wire/crc32.h"
#include "server/backend.h"
#include "server/backend_fixture.h"

namespace zv::front_testing {

using Json = nlohmann::ordered_json;
using server::testing::FreshFolder;
using server::testing::OptionsFor;
using server::testing::StartOrFail;

class FrontGame : public ::testing::Test, public DialogAnswers {
protected:
    void SetUp() override {
        // The game's process-wide values, for a run of several tests in one process.
        ResetProcessValues();
        data_ = FreshFolder("backend");
        root_ = FreshFolder("game");
        const auto packs = OptionsFor(data_).packsDir;
        std::filesystem::remove_all(packs);
        WriteCatalog(packs);
        backend_ = StartOrFail(OptionsFor(data_));
        ASSERT_TRUE(backend_);
        folders_ = Folders::Under(root_);
        ASSERT_TRUE(folders_.Create());
        InstallOnNewHost();
    }
    void TearDown() override {
        if (backend_) backend_->SetFaultSeam(nullptr);
        host_.reset();
        backend_.reset();
        std::filesystem::remove_all(OptionsFor(data_).packsDir);
        std::filesystem::remove_all(data_);
        std::filesystem::remove_all(root_);
    }

    // One pack under the label the title downloads, so the content step has real work and stays small.
    static void WriteCatalog(const std::filesystem::path& packs) {
        const std::string bytes(2048, 'p');
        Json catalog{{"version", 7},
                     {"packs",
                      {{"packs/front.zvpk",
                        {{"size", bytes.size()}, {"crc32", wire::Crc32(bytes)}, {"labels", {"PostDownloadPack"}},
                         {"dependencies", Json::array()}}}}},
                     {"assets", Json::object()}};
        ASSERT_FALSE(WriteFileDurably(packs / "packs/front.zvpk", bytes));
        ASSERT_FALSE(WriteFileDurably(packs / "catalog.json", catalog.dump()));
        ASSERT_FALSE(WriteFileDurably(packs / "checksums.json", Json{{"front.zvpk", wire::Crc32(bytes)}}.dump()));
        ASSERT_FALSE(WriteFileDurably(packs / "content.json",
                                      Json{{"version", 7}, {"catalog", "catalog.json"}, {"checksum", "checksums.json"}}.dump()));
    }

    // A host of its own with the game installed on this test's folders, against its backend (or the server at
    // `url`, a proxy in front of it); pictures are drawn when $ZV_FRONT_PICTURES names their folder.
    void InstallOnNewHost(const std::string& url = {}) {
        std::string error;
        host_ = MakeGameHost(std::getenv("ZV_FRONT_PICTURES") != nullptr, error);
        ASSERT_TRUE(host_) << error;
        const Settings settings = BackendSettings(url.empty() ? backend_->Url() : url, backend_->RequestKeyHex());
        if (auto failure = InstallGame(*host_, folders_, settings)) FAIL() << *failure;
        lastFrame_.reset();
    }
    // An account that exists already on the backend under this device's sign-in, named and holding the first
    // track; `more` adds to it before it is saved there.
    void SeedNamedAccount(const std::string& name, const std::function<void(online_testing::Client&)>& more = {}) {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine(name, nullptr)));
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        if (more) more(seed);
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
    }

    World& GameWorld() { return host_->GetWorld(); }
    Preferences& Prefs() { return GameWorld().Service<Preferences>(); }
    FrontServices& Services() { return GameWorld().Service<FrontServices>(); }
    std::string Active() {
        const Scene* scene = GameWorld().Scenes().Active();
        return scene ? scene->Name() : std::string();
    }
    template <class T>
    T* Find(const char* rootName) {
        return FindOnRoot<T>(GameWorld(), rootName);
    }
    TTSManager* Title() { return Find<TTSManager>("TapToStart"); }

    // Starts the game as a fresh start does: the dialog host, then the first scene.
    void Launch() {
        GameWorld().Scenes().Load("Dialogs", LoadMode::Additive);
        GameWorld().Scenes().Load(FirstSceneName(), LoadMode::Single);
    }

    // One frame; open dialogs are answered: the one-button ones are read and dismissed, the privacy terms
    // accepted, the name entered.
    // Game time never runs ahead of the wall clock: the backend answers in real time, and a request's time-out
    // is counted on the game's clock, so frames faster than real time would time out a slow reply.
    void Frame() {
        const double dt = WallPacedStep(lastFrame_, kFrame);
        gameSeconds += dt;
        host_->Frame(dt);
        AnswerDialogs(*this, Answering::AtOnce, PressAtOnce);
    }
    // Frames until `done`; the backend answers in real time, so the wait is bounded by the wall clock.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frame();
            std::this_thread::yield();
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The title after boot, its consent given.
    TTSManager* BootToTitle() {
        Launch();
        if (!FramesUntil([&] { return Active() == "TapToStart" && Title() != nullptr; })) return nullptr;
        Frames(10);
        TTSManager* title = Title();
        if (title && title->privacyToggle && !title->privacyToggle->IsOn()) title->privacyToggle->Press();
        return title;
    }
    void Tap() {
        Object* area = TitleTapArea(GameWorld());
        ASSERT_NE(area, nullptr);
        area->GetComponent<zv::Button>()->Press();
    }
    // A sealed reply under the backend's key, as the seam sends it in place of the real one.
    server::HttpReply Sealed(const std::string& body, int status = 200) {
        server::HttpReply reply;
        reply.status = status;
        reply.contentType = "application/octet-stream";
        reply.body = body.empty() ? std::string() : wire::Seal(*wire::RequestKey::FromHex(backend_->RequestKeyHex()), body);
        return reply;
    }

    double gameSeconds = 0.0;
    std::filesystem::path data_;
    std::filesystem::path root_;
    Folders folders_;
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<Host> host_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

}  // namespace zv::front_testing
