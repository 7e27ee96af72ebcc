// The whole game installed on a headless host against a backend of its own, driven by touch: the fixture of the
// journeys through the collection, the store and the rewards of a play.
#pragma once

#include "front/front_fixture.h"

#include <atomic>
#include <mutex>

#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/input/input_system.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "front/menu/menu_start_up.h"
#include "online/backend/backend_api.h"
#include "online/backend/style_ids.h"
#include "online/client_fixture.h"
#include "server/route.h"

namespace zv::front_testing {

using Json = nlohmann::ordered_json;

inline void Picture(Host& host, const std::string& name) {
    if (const char* folder = std::getenv("ZV_FRONT_PICTURES"))
        host.RequestScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

// What the game sent with "/user/update_save", "/user/update_style" and "/user/unlock_style", read back from the
// sealed bodies.
struct Uploads {
    std::mutex lock;
    std::vector<Json> saves, styles, unlocks;
};

class GameJourney : public FrontGame {
protected:
    // Drawing every frame at full size (for pictures) makes the boot and the sign-in slower.
    static constexpr std::chrono::seconds kPatience{120};
    // The account as the backend holds it before the game signs in.
    void Seed(const std::function<void(online_testing::Client&)>& more) {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Kit", nullptr)));
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        if (more) more(seed);
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
        Prefs().SetInt("intro_done", 1);
    }
    // The account as a fresh client finds it on the backend.
    struct Account {
        int dataParticles = 0;
        std::unique_ptr<online_testing::Client> client;
    };
    Account Fetch() {
        Account a;
        a.client = std::make_unique<online_testing::Client>(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        EXPECT_TRUE(a.client->SignIn());
        EXPECT_TRUE(a.client->RunToEnd(a.client->api.FusedInitializeRoutine()));
        a.dataParticles = DictStorage(a.client->save).DataParticle();
        return a;
    }
    void WatchUploads() {
        const auto key = *wire::RequestKey::FromHex(backend_->RequestKeyHex());
        backend_->SetFaultSeam([this, key](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
            const bool save = r.target.find("/user/update_save") != std::string::npos;
            const bool style = r.target.find("/user/update_style") != std::string::npos;
            const bool unlock = r.target.find("/user/unlock_style") != std::string::npos;
            if (!save && !style && !unlock) return std::nullopt;
            const auto plain = wire::Open(key, r.body);
            Json body = plain ? Json::parse(*plain, nullptr, false) : Json();
            const bool charge = save && body.contains("eco_operation") && body["eco_operation"].is_object() &&
                                !body["eco_operation"].empty();
            {
                std::lock_guard guard(uploads.lock);
                (save ? uploads.saves : style ? uploads.styles : uploads.unlocks).push_back(body);
            }
            // The backend's answer when the account holds fewer particles than the device believed.
            if (charge && refuseCharges) {
                const Json refusal{{"status", "FAIL"}, {"code", "overdraft"},
                                   {"reason", static_cast<int>(server::Reason::Overdraft)}};
                return Sealed(refusal.dump());
            }
            return std::nullopt;
        });
    }

    bool SignInToMenu() {
        if (!BootToTitle()) return false;
        Tap();
        if (!FramesUntil([&] { return Active() == "Menu"; }, kPatience)) return false;
        if (!FramesUntil([&] {
                MenuStartUp* menu = Find<MenuStartUp>("Menu");
                return menu && menu->OpeningEnded();
            }, kPatience))
            return false;
        return Settled();
    }
    // Frames until no dialog has been up for a second: the celebrations and notices queued are seen and closed.
    bool Settled() {
        double quietSince = gameSeconds;
        return FramesUntil([&] {
            if (DialogOpen()) quietSince = gameSeconds;
            return gameSeconds - quietSince >= 1.0;
        });
    }
    // The game again on the same folders, as a player who closed it and opened it again finds it.
    void Restart() {
        backend_->SetFaultSeam(nullptr);
        host_.reset();
        TTSManager::anyTimeOk = false;
        handover::IntroDevice::IntroDoneThisPlay = false;
        TheSave().kvdb = KVDB();
        TheSave().bestScores = BestScoreTable();
        TheSave().player = PlayerValues();
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        const bool pictures = std::getenv("ZV_FRONT_PICTURES") != nullptr;
        options.graphics = pictures;
        options.width = pictures ? 1920 : 480;
        options.height = pictures ? 1080 : 270;
        std::string error;
        host_ = Host::Create(options, error);
        ASSERT_TRUE(host_) << error;
        Settings settings;
        settings.Set("serverUrl", backend_->Url());
        settings.Set("requestKey", backend_->RequestKeyHex());
        settings.Set("startLanguage", "en");
        if (auto failure = InstallGame(*host_, folders_, settings)) FAIL() << *failure;
        lastFrame_.reset();
    }

    // Frames for this long on the game's clock, which follows the wall clock.
    void Wait(double seconds) {
        const double until = gameSeconds + seconds;
        FramesUntil([&] { return gameSeconds >= until; });
    }
    bool DialogOpen() {
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        if (!dialogs) return false;
        for (const ui::DialogView* view : {&dialogs->confirm, &dialogs->yesOrNo, &dialogs->unlockTrack,
                                           &dialogs->charUnlock, &dialogs->unlockTitle, &dialogs->unlockFrame})
            if (view->root && view->root->ActiveInHierarchy()) return true;
        return false;
    }
    template <class T>
    T* InScene() {
        const Scene* scene = GameWorld().Scenes().Active();
        if (!scene) return nullptr;
        for (Object* root : scene->Roots())
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        return nullptr;
    }
    static Object* Named(Object& under, std::string_view name) {
        if (under.Name() == name && under.ActiveInHierarchy()) return &under;
        for (const auto& child : under.Children())
            if (Object* found = Named(*child, name)) return found;
        return nullptr;
    }
    Object* Named(std::string_view name) {
        const Scene* scene = GameWorld().Scenes().Active();
        if (!scene) return nullptr;
        for (Object* root : scene->Roots())
            if (Object* found = Named(*root, name)) return found;
        return nullptr;
    }
    // A finger down and up on the middle of the object, as the screen shows it; the object must be what the
    // touch meets there.
    void Touch(Object* target) {
        ASSERT_NE(target, nullptr);
        auto* rect = target->GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << target->Path();
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        const glm::vec2 at{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
        EventSystem& events = GameWorld().Service<EventSystem>();
        ASSERT_EQ(events.blockCount, 0) << "touches are held back";
        Object* hit = events.Hit(at);
        ASSERT_NE(hit, nullptr) << "nothing under " << target->Path();
        ASSERT_TRUE(hit == target || hit->IsChildOf(*target)) << target->Path() << " is covered by " << hit->Path();
        const int id = ++finger_;
        host_->Input().Inject({TouchPhase::Began, id, at.x, at.y, host_->Manual()->Seconds()});
        Frame();
        host_->Input().Inject({TouchPhase::Ended, id, at.x, at.y, host_->Manual()->Seconds()});
        Frame();
    }
    void Touch(Object& target) { Touch(&target); }
    void Touch(const char* name) { Touch(Named(name)); }
    bool Reached(const char* scene) {
        return FramesUntil([&] { return Active() == scene; }) && Settled();
    }

    // Records the texts of each title and frame celebration as it opens.
    void WatchCelebrations() {
        celebrationWatch_ = GameWorld().AddSystem(FramePhase::LateUpdate, 0, [this] {
            ui::Dialogs* dialogs = ui::Dialogs::Instance();
            if (!dialogs) return;
            for (ui::DialogView* view : {&dialogs->unlockTitle, &dialogs->unlockFrame}) {
                const bool open = view->root && view->root->ActiveInHierarchy();
                bool& was = view == &dialogs->unlockTitle ? titleOpen_ : frameOpen_;
                if (open && !was) {
                    std::string texts = view->title ? view->title->Text() : std::string();
                    if (view->body) texts += "|" + view->body->Text();
                    for (const auto& field : view->fields)
                        if (field) texts += "|" + field->Text();
                    celebrated.push_back(texts);
                }
                was = open;
            }
        });
    }
    int CelebrationsOf(const std::string& text) const {
        return int(std::count_if(celebrated.begin(), celebrated.end(),
                                 [&](const std::string& c) { return c.find(text) != std::string::npos; }));
    }

    std::vector<std::string> celebrated;
    Uploads uploads;
    std::atomic<bool> refuseCharges = false;

private:
    int finger_ = 500;
    Connection celebrationWatch_;
    bool titleOpen_ = false, frameOpen_ = false;
};

}  // namespace zv::front_testing
