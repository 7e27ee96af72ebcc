// The whole game installed on a headless host against a backend of its own, driven by touch: the fixture of the
// journeys through the collection, the store and the rewards of a play.
#pragma once

#include "front/front_fixture.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

#include "collection/skins/characters_voice_manager.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/difficulty.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/input/input_system.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "core/scenes/scene_man.h"
#include "engine/render/camera.h"
#include "front/menu/menu_start_up.h"
#include "front/result/result_controller.h"
#include "front/select/select_controller.h"
#include "online/backend/backend_api.h"
#include "online/backend/style_ids.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "server/route.h"
#include "tools/drive/touch_script.h"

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
        SeedNamedAccount("Kit", more);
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
        ResetProcessValues();
        InstallOnNewHost();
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
    static Object* Named(Object& under, std::string_view name) { return ActiveNamed(under, name); }
    Object* Named(std::string_view name) { return ActiveNamed(GameWorld(), name, false); }
    // A finger down and up on the middle of the object, as the screen shows it; the object must be what the
    // touch meets there.
    void Touch(Object* target) {
        ASSERT_NE(target, nullptr);
        ASSERT_NE(target->GetComponent<RectTransform>(), nullptr) << target->Path();
        const glm::vec2 at = CentreOf(*target);
        EventSystem& events = GameWorld().Service<EventSystem>();
        ASSERT_EQ(events.blockCount, 0) << "touches are held back";
        Object* hit = events.Hit(at);
        ASSERT_NE(hit, nullptr) << "nothing under " << target->Path();
        ASSERT_TRUE(Within(hit, *target)) << target->Path() << " is covered by " << hit->Path();
        const int id = ++finger_;
        Inject(*host_, TouchPhase::Began, id, at);
        Frame();
        Inject(*host_, TouchPhase::Ended, id, at);
        Frame();
    }
    void Touch(Object& target) { Touch(&target); }
    void Touch(const char* name) { Touch(Named(name)); }
    bool Reached(const char* scene) {
        return FramesUntil([&] { return Active() == scene; }) && Settled();
    }

    // The component on the named panel of the active scene.
    template <class T>
    T* OnPanel(const char* panel) {
        Object* found = Named(panel);
        return found ? found->GetComponentInChildren<T>(true) : nullptr;
    }
    // The song list of every album, on the track's chart of that difficulty, started by touch.
    void StartPlayOf(const std::string& track, EDifficulty difficulty) {
        handover::UIManager::startOverridePN = std::pair{5, 2};
        SceneMan::Instance()->IssueTransition("Scenes/UI", false);
        ASSERT_TRUE(FramesUntil([&] {
            front::SelectController* list = OnPanel<front::SelectController>("List");
            return Active() == "UI" && list && !list->selectedAddress.empty();
        }));
        ASSERT_TRUE(Settled());
        front::SelectController& list = *OnPanel<front::SelectController>("List");
        int index = -1;
        for (size_t i = 0; i < list.sortedMetaList.size(); ++i)
            if (list.sortedMetaList[i]->address == track) index = int(i);
        ASSERT_GE(index, 0) << track;
        list.SongItemClick(index);
        list.DifficultyClick(int(difficulty));
        Wait(0.5);
        ASSERT_EQ(list.selectedAddress, track);
        ASSERT_EQ(list.ActiveDifficulty(), difficulty);
        Touch(Named(*Named("List"), "Start"));
    }
    // The play scene, every note met on its time by a perfect player, until the play's record is made. The player
    // lets pass untouched the notes that `skipped` picks: a finger whose first touch lands on one of them is lifted
    // from the whole play.
    void PlayToTheRecord(const std::function<bool(const NoteEvent&)>& skipped = {}) {
        ASSERT_TRUE(FramesUntil([&] { return GameWorld().Scenes().Find("GamePlay") != nullptr; }));
        Scene* scene = GameWorld().Scenes().Find("GamePlay");
        Ref<GameControl> game(scene->FindRoot("GameControl")->GetComponent<GameControl>());
        GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
        info.activeMarkItem.reset();
        const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
        ASSERT_TRUE(Messenger::ChartHandle);
        std::vector<ScriptLine> script = PerfectTouches(*Messenger::ChartHandle);
        if (skipped) {
            std::set<int> lifted;
            for (const NoteEvent* note : Messenger::ChartHandle->noteEvents) {
                if (!skipped(*note)) continue;
                for (const ScriptLine& s : script)
                    if (s.phase == TouchPhase::Began && s.time == note->ToTimeDouble() && s.x == note->X() &&
                        s.y == note->Y())
                        lifted.insert(s.id);
            }
            ASSERT_FALSE(lifted.empty()) << "no note to skip";
            std::erase_if(script, [&](const ScriptLine& s) { return lifted.contains(s.id); });
        }
        const int width = host_->ScreenWidth(), height = host_->ScreenHeight();
        // Nothing waits on the backend while the song plays, so the frames need not follow the wall clock.
        size_t next = 0;
        for (int frame = 0; frame < 600 * 60 && game && !info.activeMarkItem; ++frame) {
            const double judgeNext = game->JudgeClock() + kFrame;
            const double inputNext = host_->Manual()->Seconds() + kFrame;
            const bool running = game->enhancedAudioSource->Song().isLogicallyPlaying();
            while (running && next < script.size() && script[next].time <= judgeNext) {
                const ScriptLine& s = script[next++];
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, {s.x, s.y}, width, height);
                host_->Input().Inject({s.phase, s.id, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
            }
            host_->Frame(kFrame);
            gameSeconds += kFrame;
        }
        lastFrame_.reset();
        ASSERT_TRUE(info.activeMarkItem);
        if (!skipped) {
            EXPECT_EQ(info.activeMarkItem->lost, 0);
        }
    }
    // The result panel once its score has rolled, its notices have been shown and its record uploaded.
    front::ResultController* ResultShown() {
        front::ResultController* result = nullptr;
        EXPECT_TRUE(FramesUntil([&] {
            result = OnPanel<front::ResultController>("Result");
            return result && result->Tolled() && result->NoticesDone() && result->UploadDone();
        }));
        EXPECT_TRUE(Settled());
        return result;
    }
    // Records each line the character voices load and play, as it changes.
    void WatchVoices() {
        voiced.clear();
        voiceWatch_ = GameWorld().AddSystem(FramePhase::LateUpdate, 0, [this] {
            const CharactersVoiceManager* voices = CharactersVoiceManager::Instance();
            if (!voices) return;
            const std::string& id = voices->CachedVoiceAddrID();
            if (!id.empty() && (voiced.empty() || voiced.back() != id)) voiced.push_back(id);
        });
    }
    // Whether the picture shows `ref`'s sprite among its drawn layers.
    static bool Draws(SkinLoader& picture, const SpriteRef& ref) {
        if (!ref.handle.Ready()) return false;
        for (const auto& layer : picture.GetObject().Children()) {
            const Image* image = layer->GetComponent<Image>();
            if (layer->ActiveSelf() && image && image->sprite && image->sprite == ref.handle.Get()) return true;
        }
        return false;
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
    std::vector<std::string> voiced;
    Uploads uploads;
    std::atomic<bool> refuseCharges = false;

private:
    int finger_ = 500;
    Connection celebrationWatch_, voiceWatch_;
    bool titleOpen_ = false, frameOpen_ = false;
};

}  // namespace zv::front_testing
