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
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "base/durable_file.h"
#include "engine/host/host.h"
#include "engine/platform/folders.h"
#include "engine/platform/preferences.h"
#include "engine/platform/settings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "front/boot/front_services.h"
#include "front/title/tts_manager.h"
#include "online/client/online_client.h"
#include "online/wire/cipher.h"
#include "online/wire/crc32.h"
#include "server/backend.h"
#include "server/backend_fixture.h"
#include "ui/dialogs/dialogs.h"

namespace zv::front_testing {

using Json = nlohmann::ordered_json;
using server::testing::FreshFolder;
using server::testing::OptionsFor;
using server::testing::StartOrFail;

inline constexpr double kFrame = 1.0 / 60;

class FrontGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's process-wide values, for a run of several tests in one process.
        TTSManager::anyTimeOk = false;
        handover::IntroDevice::IntroDoneThisPlay = false;
        TheSave().kvdb = KVDB();
        TheSave().bestScores = BestScoreTable();
        TheSave().player = PlayerValues();
        data_ = FreshFolder("backend");
        root_ = FreshFolder("game");
        const auto packs = OptionsFor(data_).packsDir;
        std::filesystem::remove_all(packs);
        WriteCatalog(packs);
        backend_ = StartOrFail(OptionsFor(data_));
        ASSERT_TRUE(backend_);
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        // Nothing is drawn unless pictures are asked for: then at a size a person can look at.
        const bool pictures = std::getenv("ZV_FRONT_PICTURES") != nullptr;
        options.graphics = pictures;
        options.width = pictures ? 1920 : 480;
        options.height = pictures ? 1080 : 270;
        std::string error;
        host_ = Host::Create(options, error);
        ASSERT_TRUE(host_) << error;
        folders_ = Folders::Under(root_);
        ASSERT_TRUE(folders_.Create());
        Settings settings;
        settings.Set("serverUrl", backend_->Url());
        settings.Set("requestKey", backend_->RequestKeyHex());
        settings.Set("startLanguage", "en");
        if (auto failure = InstallGame(*host_, folders_, settings)) FAIL() << *failure;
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

    World& GameWorld() { return host_->GetWorld(); }
    Preferences& Prefs() { return GameWorld().Service<Preferences>(); }
    FrontServices& Services() { return GameWorld().Service<FrontServices>(); }
    std::string Active() {
        const Scene* scene = GameWorld().Scenes().Active();
        return scene ? scene->Name() : std::string();
    }
    template <class T>
    T* Find(const char* rootName) {
        const Scene* scene = GameWorld().Scenes().Active();
        if (!scene) return nullptr;
        for (Object* root : scene->Roots()) {
            if (root->Name() == rootName) return root->GetComponent<T>();
        }
        return nullptr;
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
        const auto now = std::chrono::steady_clock::now();
        const double wall = lastFrame_ ? std::chrono::duration<double>(now - *lastFrame_).count() : kFrame;
        lastFrame_ = now;
        const double dt = std::min(kFrame, wall);
        gameSeconds += dt;
        host_->Frame(dt);
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        if (!dialogs) return;
        auto open = [](const ui::DialogView& view) { return view.root && view.root->ActiveSelf() && !view.answered; };
        if (open(dialogs->confirm)) {
            dialogs->confirm.buttons.at(0).button->Press();
            if (dialogs->confirm.answered) {
                notices.push_back((dialogs->confirm.title ? dialogs->confirm.title->Text() : std::string()) + "|" +
                                  (dialogs->confirm.body ? dialogs->confirm.body->Text() : std::string()));
            }
        }
        if (open(dialogs->privacy)) dialogs->privacy.buttons.at(0).button->Press();
        // Celebrations are seen and closed.
        for (ui::DialogView* view : {&dialogs->unlockTrack, &dialogs->charUnlock, &dialogs->unlockTitle,
                                     &dialogs->unlockFrame}) {
            if (open(*view) && !view->buttons.empty()) {
                // A character's dialog offers a visit to the collection first; the celebration's close is the last.
                view->buttons.at(view == &dialogs->charUnlock ? view->buttons.size() - 1 : 0).button->Press();
                if (view->answered) ++celebrations;
            }
        }
        if (open(dialogs->username) && dialogs->username.input) {
            dialogs->username.input->SetText(nameToEnter);
            dialogs->username.buttons.at(0).button->Press();
            if (dialogs->username.answered) ++namePrompts;  // a press before the dialog is ready does not count
        }
        if (open(dialogs->yesOrNo)) {
            dialogs->yesOrNo.buttons.at(answerYes ? 0 : 1).button->Press();
            if (dialogs->yesOrNo.answered) {
                questions.push_back(dialogs->yesOrNo.body ? dialogs->yesOrNo.body->Text() : std::string());
            }
        }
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
        Object* area = nullptr;
        if (const Scene* scene = GameWorld().Scenes().Active()) {
            for (Object* root : scene->Roots()) {
                if (Object* found = root->FindChild("Tap Area")) area = found;
            }
        }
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
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    bool answerYes = true;  // the download of missing packs is confirmed
    int namePrompts = 0;
    int celebrations = 0;
    std::string nameToEnter = "Tester";
    std::filesystem::path data_;
    std::filesystem::path root_;
    Folders folders_;
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<Host> host_;
    std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

}  // namespace zv::front_testing
