// The game's online client wired to a real backend in this process: a world on a manual clock, the request layer,
// the operation host, the save, and screens that record what they were asked to show.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "core/save/save_state.h"
#include "engine/net/http_client.h"
#include "engine/platform/preferences.h"
#include "engine/platform/publisher_sdk.h"
#include "engine/scene/world.h"
#include "online/backend/backend_api.h"
#include "online/device/sdk_game_info.h"
#include "online/host/busy_overlay.h"
#include "online/host/operation_host.h"
#include "online/request/network_utils.h"
#include "online/request/online_ui.h"
#include "online/signin/middleware_china_android.h"
#include "online/wire/cipher.h"
#include "server/backend_fixture.h"

namespace zv::online_testing {

using Json = nlohmann::ordered_json;
using server::testing::FreshFolder;
using server::testing::OptionsFor;
using server::testing::StartOrFail;

inline Routine Dismissed() { co_return; }

// Dismisses every dialog at once and answers questions from a queue (no by default).
class RecordingUi final : public OnlineUi {
public:
    struct Shown {
        std::string title;
        std::string body;
    };
    Routine Notice(std::string title, std::string body) override {
        notices.push_back({std::move(title), std::move(body)});
        return Dismissed();
    }
    Routine AskYesNo(std::string title, std::string body, std::string, std::string, bool* answer) override {
        questions.push_back({std::move(title), std::move(body)});
        *answer = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return Dismissed();
    }
    std::string Text(const std::string& key) override { return "[" + key + "]"; }
    std::string ExpandMarkup(const std::string& text) override { return "<" + text + ">"; }
    void Quit() override { ++quits; }

    std::vector<Shown> notices;
    std::vector<Shown> questions;
    std::deque<bool> answers;
    int quits = 0;
};

// One run of the game's online side: make a fresh one to stand for a restart.
struct Client {
    explicit Client(const std::string& url, const std::string& keyHex, std::filesystem::path dataFolder)
        : http(clock), prefs(dataFolder / "prefs.json"), info(prefs, "en_GB.UTF-8"),
          net(http, *wire::RequestKey::FromHex(keyHex), prefs, ui, overlay,
              ClientIdentity{.gameVersion = "1.0.0", .gameBuild = "test-build", .language = nullptr}),
          world(clock), host(world), api(net, host, save), sdk(dataFolder),
          signin(net, host, sdk, info, "zorvane-test") {
        net.session.ServerUrl = url;
        poll = world.AddSystem(FramePhase::Update, -1000, [this] { http.Poll(); });
        signin.Init();
    }

    void Frame(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        world.Step(seconds);
        overlay.Step(static_cast<float>(seconds));
    }
    // Runs frames until `done` holds; real transfers take real time, bounded so a hung test fails.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + server::testing::kTransferBound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frame(0.0);
            std::this_thread::yield();
        }
        return done();
    }
    // Runs the routine on the operation host to its end.
    bool RunToEnd(Routine routine) {
        RoutineHandle handle = host.Run(std::move(routine));
        return FramesUntil([&] { return !handle.Running(); });
    }
    bool SignIn() {
        std::optional<std::optional<SdkGameInfo::UserInfo>> result;
        signin.Login([&](std::optional<SdkGameInfo::UserInfo> user) { result = std::move(user); });
        return FramesUntil([&] { return result.has_value(); }) && result->has_value();
    }

    // The world goes before what its routines hold on to (the client, the overlay, the screens).
    ManualClock clock;
    net::HttpClient http;
    Preferences prefs;
    SdkGameInfo info;
    RecordingUi ui;
    ProcessingAnimationController overlay;
    NetworkUtils net;
    World world;
    OperationHost host;
    SaveState save;
    BackendAPI api;
    PublisherSdk sdk;
    MiddlewareChinaAndroid signin;
    Connection poll;
};

// A backend in a fresh folder and a client on a fresh device folder.
class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = FreshFolder("backend");
        device_ = FreshFolder("device");
        std::filesystem::remove_all(OptionsFor(data_).packsDir);
        StartBackend();
        client_ = MakeClient();
    }
    void TearDown() override {
        if (backend_) backend_->SetFaultSeam(nullptr);
        client_.reset();
        backend_.reset();
        std::filesystem::remove_all(data_);
        std::filesystem::remove_all(device_);
        std::filesystem::remove_all(OptionsFor(data_).packsDir);
    }
    void StartBackend() {
        backend_ = StartOrFail(OptionsFor(data_));
        ASSERT_TRUE(backend_);
    }
    std::unique_ptr<Client> MakeClient() {
        return std::make_unique<Client>(backend_->Url(), backend_->RequestKeyHex(), device_);
    }
    // A sealed reply under the backend's key, as the seam sends it in place of the real one.
    server::HttpReply Sealed(const Json& body, int status = 200) {
        server::HttpReply reply;
        reply.status = status;
        reply.contentType = "application/octet-stream";
        reply.body = wire::Seal(*wire::RequestKey::FromHex(backend_->RequestKeyHex()), body.dump());
        return reply;
    }
    // Answers one path with `reply` and lets every other request through.
    void Answer(const std::string& path, server::HttpReply reply) {
        backend_->SetFaultSeam([path, reply](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
            if (request.target.starts_with(path)) return reply;
            return std::nullopt;
        });
    }

    std::filesystem::path data_;
    std::filesystem::path device_;
    std::unique_ptr<server::Backend> backend_;
    std::unique_ptr<Client> client_;
};

}  // namespace zv::online_testing
