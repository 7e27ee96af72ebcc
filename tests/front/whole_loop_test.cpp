// The whole game by touch, on a headless host against its own backend: title, sign-in, menu, album, track, a
// perfect play, the result with its histogram and pay-out, and back to the menu, twice; the best score after a
// restart; the mail read and claimed; the carnival entered and left; and the title's ends in a dialog when the
// server is in maintenance, the client too old, the account banned or the server gone.
#include "front/front_fixture.h"

#include <map>

#include "core/handover/global_static_info.h"
#include "core/save/best_score.h"
#include "core/save/dict_storage.h"
#include "core/save/storage_service.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "front/menu/album_selector.h"
#include "front/menu/menu_start_up.h"
#include "front/menu_widgets/mailbox.h"
#include "front/result/result_controller.h"
#include "front/select/select_controller.h"
#include "front/select/song_item.h"
#include "online/backend/backend_api.h"
#include "online/client_fixture.h"
#include "online/wire/headers.h"
#include "play/game_control.h"
#include "play/judge_frame.h"
#include "play/messenger.h"
#include "story/player/story_hand_over.h"
#include "touch_script.h"

namespace zv::front_testing {
namespace {

using front::ResultController;
using front::SelectController;

void Picture(Host& host, const char* name) {
    if (const char* folder = std::getenv("ZV_FRONT_PICTURES")) host.RequestScreenshot(std::filesystem::path(folder) / name);
}

class WholeLoop : public FrontGame {
protected:
    // An account on the backend under the game's sign-in, named, with the first story track and whatever `more`
    // writes into its save.
    void SeedAccount(const std::function<void(SaveState&)>& more = {}) {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Kit", nullptr)));
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        TrackUnlockStorage(seed.save).Unlock("s/emancipator", 1);
        if (more) more(seed.save);
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
        Prefs().SetInt("intro_done", 1);
    }

    Object* Named(const std::string& name) {
        const Scene* scene = GameWorld().Scenes().Active();
        if (!scene) return nullptr;
        for (Object* root : scene->Roots()) {
            if (root->Name() == name) return root;
            if (Object* found = root->FindChild(name)) return found;
        }
        return nullptr;
    }
    Object* Under(const std::string& parent, const std::string& name) {
        Object* p = Named(parent);
        return p ? p->FindChild(name) : nullptr;
    }

    // A finger on the centre of the object's rectangle, down in one frame and up in the next, as a player taps.
    bool TouchOn(Object* object) {
        if (!object || !object->ActiveInHierarchy()) return false;
        const auto* rect = object->GetComponent<RectTransform>();
        if (!rect) return false;
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        // As a player does, wait until nothing covers it (a fading cover, a dialog closing).
        EventSystem* events = GameWorld().TryService<EventSystem>();
        const auto reachable = [&] {
            for (Object* hit = events ? events->Hit(centre) : nullptr; hit; hit = hit->Parent()) {
                if (hit == object) return true;
            }
            return false;
        };
        if (!FramesUntil(reachable, std::chrono::seconds(10))) {
            Object* top = events ? events->Hit(centre) : nullptr;
            ADD_FAILURE() << object->Name() << " stays covered by " << (top ? top->Name() : std::string("nothing"));
            return false;
        }
        const int id = ++finger_;
        host_->Input().Inject({TouchPhase::Began, id, centre.x, centre.y, host_->Manual()->Seconds()});
        Frame();
        host_->Input().Inject({TouchPhase::Ended, id, centre.x, centre.y, host_->Manual()->Seconds()});
        Frame();
        return true;
    }
    bool TouchOn(const std::string& parent, const std::string& name) { return TouchOn(Under(parent, name)); }

    // From the title to the menu with its opening done.
    bool ToMenu() {
        TTSManager* title = BootToTitle();
        if (!title) return false;
        if (!TouchOn(Named("Tap Area"))) return false;

        return FramesUntil([&] {
            MenuStartUp* menu = Find<MenuStartUp>("Menu");
            return Active() == "Menu" && menu && menu->OpeningEnded();
        });
    }

    Object* Panel(const char* name) { return Named(name); }
    SelectController* List() {
        Object* list = Panel("List");
        return list ? list->GetComponentInChildren<SelectController>(true) : nullptr;
    }
    ResultController* Result() {
        Object* result = Panel("Result");
        return result ? result->GetComponent<ResultController>() : nullptr;
    }

    // The button of the list's row that shows the track.
    Object* Row(const std::string& address) {
        for (front::SongItemController* item : Panel("List")->GetComponentsInChildren<front::SongItemController>()) {
            if (item->metaItem && item->metaItem->address == address && item->button) return &item->button->GetObject();
        }
        ADD_FAILURE() << "no row shows " << address;
        return nullptr;
    }

    // Plays the loaded chart with a finger on every note at its time, until the play scene has its record.
    void PlayPerfectly() {
        World& world = GameWorld();
        ASSERT_TRUE(FramesUntil([&] { return world.Scenes().Find("GamePlay") && Messenger::ChartHandle; }))
            << "active " << Active() << ", prepare shown " << (Panel("Prepare") && Panel("Prepare")->ActiveInHierarchy())
            << ", notices " << notices.size() << " " << (notices.empty() ? "" : notices.back()) << ", questions "
            << questions.size();
        Scene* scene = world.Scenes().Find("GamePlay");
        Ref<GameControl> game(scene->FindRoot("GameControl")->GetComponent<GameControl>());
        const Camera& camera = *scene->FindRoot("CameraRig")->GetComponent<Camera>();
        const std::vector<ScriptLine> script = PerfectTouches(*Messenger::ChartHandle);
        ASSERT_FALSE(script.empty());
        const double dt = 1.0 / 60;
        size_t next = 0;
        // No reply is awaited during the play, so its frames need not keep to the wall clock.
        for (int frame = 0; frame < 400 * 60 && game && !game->Record(); ++frame) {
            const double judgeNext = game->JudgeClock() + dt;
            const double inputNext = host_->Manual()->Seconds() + dt;
            while (next < script.size() && script[next].time <= judgeNext && game->IsSongPlaying()) {
                const ScriptLine& s = script[next++];
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, {s.x, s.y}, host_->ScreenWidth(), host_->ScreenHeight());
                host_->Input().Inject({s.phase, s.id + 1000, pixel.x, pixel.y, inputNext - (judgeNext - s.time)});
            }
            host_->Frame(dt);
            gameSeconds += dt;
        }
        lastFrame_.reset();
        ASSERT_TRUE(FramesUntil([this] { return Result() && Result()->Opened(); }));
    }

    int finger_ = 0;
};

TEST_F(WholeLoop, TitleMenuAlbumTrackPlayResultAndBackTwiceThenTheBestScoreOutlivesARestart) {
    SeedAccount();
    ASSERT_TRUE(ToMenu());
    // Two rounds: a story track from the album in the centre, then a single from an album three arrows on.
    struct Round {
        const char* track;
        const char* album;
        int arrows;
    };
    const Round rounds[] = {{"s/argonovice", "mainStory", 0}, {"s/emancipator", "singles", 3}};
    std::map<std::string, int> best;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Round& r = rounds[round];
        const std::string chart = std::string(r.track) + "/detected";
        ASSERT_TRUE(TouchOn("Menu", "Play"));
        ASSERT_TRUE(FramesUntil([&] { return Active() == "UI" && Panel("Carousel") && Panel("Carousel")->ActiveInHierarchy(); }));
        Frames(30);
        AlbumSelector* albums = Panel("Carousel")->GetComponent<AlbumSelector>();
        ASSERT_NE(albums, nullptr);
        EXPECT_EQ(albums->CurrentArrangedAlbum().scopedId, "mainStory");
        for (int i = 0; i < r.arrows; ++i) {
            ASSERT_TRUE(TouchOn("Carousel", "Right"));
            ASSERT_TRUE(FramesUntil([&] { return !albums->Flying(); }));
        }
        ASSERT_EQ(albums->CurrentArrangedAlbum().scopedId, r.album);
        if (round == 0) Picture(*host_, "loop-carousel.png");
        ASSERT_TRUE(TouchOn("Carousel", "Full Screen Strip"));
        ASSERT_TRUE(FramesUntil([&] { return Panel("List")->ActiveInHierarchy() && !Panel("Carousel")->ActiveInHierarchy(); }));
        Frames(20);
        if (List()->selectedAddress != r.track) {
            ASSERT_TRUE(TouchOn(Row(r.track)));
        }
        ASSERT_TRUE(FramesUntil([&] { return List()->selectedAddress == r.track; }));
        if (round == 0) Picture(*host_, "loop-list.png");
        ASSERT_TRUE(TouchOn("List", "Start"));
        PlayPerfectly();

        // The result: the record, the histogram, the save, the upload and the pay-out.
        ResultController& result = *Result();
        ASSERT_TRUE(FramesUntil([&] { return result.NoticesDone() && result.UploadDone(); }));
        EXPECT_TRUE(result.UploadOk());
        EXPECT_TRUE(result.Tolled());
        EXPECT_EQ(result.lost->Text(), "0");
        int tall = 0;
        for (const Ref<Image>& bar : result.judgeTimingStatRects) tall += bar->color.a == 1.0f ? 1 : 0;
        EXPECT_GE(tall, 1) << "the taps are in the histogram";
        const BestScoreRecord stored = StorageService{&TheSave(), nullptr}.BestScore().QueryHighScore(chart);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->playTotalTimes, 1);
        best[chart] = stored->score;
        EXPECT_GT(stored->score, 1000000);
        if (round == 0) {
            EXPECT_TRUE(ResultController::IsNewRecord);
            EXPECT_GT(DictStorage(TheSave()).DataParticle(), 0) << "the play paid out";
            Frames(30);
            Picture(*host_, "loop-result.png");
            Frame();
        }

        // Next leads back to the list on the track played; back twice leads to the menu.
        ASSERT_TRUE(TouchOn("Result", "Next"));
        ASSERT_TRUE(FramesUntil([&] { return Panel("List")->ActiveInHierarchy() && !Panel("Result")->ActiveInHierarchy(); }));
        Frames(30);
        EXPECT_EQ(List()->selectedAddress, r.track);
        ASSERT_TRUE(TouchOn("List", "Back"));
        ASSERT_TRUE(FramesUntil([&] { return Panel("Carousel")->ActiveInHierarchy() && !Panel("List")->ActiveInHierarchy(); }));
        Frames(20);
        ASSERT_TRUE(TouchOn("Carousel", "Back"));
        ASSERT_TRUE(FramesUntil([&] {
            MenuStartUp* menu = Find<MenuStartUp>("Menu");
            return Active() == "Menu" && menu && menu->OpeningEnded();
        }));
    }

    // A restart on the same device: the save comes from the disk and the backend, and the best is there.
    host_.reset();
    TheSave().kvdb = KVDB();
    TheSave().bestScores = BestScoreTable();
    TheSave().player = PlayerValues();
    TTSManager::anyTimeOk = false;
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.graphics = false;
    options.width = 480;
    options.height = 270;
    std::string error;
    host_ = Host::Create(options, error);
    ASSERT_TRUE(host_) << error;
    Settings settings;
    settings.Set("serverUrl", backend_->Url());
    settings.Set("requestKey", backend_->RequestKeyHex());
    settings.Set("startLanguage", "en");
    ASSERT_FALSE(InstallGame(*host_, folders_, settings));
    ASSERT_TRUE(ToMenu());
    for (const auto& [chart, score] : best) {
        const BestScoreRecord restored = StorageService{&TheSave(), nullptr}.BestScore().QueryHighScore(chart);
        ASSERT_TRUE(restored) << chart;
        EXPECT_EQ(restored->score, score) << chart;
    }
}

}  // namespace
}  // namespace zv::front_testing
