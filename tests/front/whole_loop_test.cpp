// The whole game by touch, on a headless host against its own backend: title, sign-in, menu, album, track, a
// perfect play, the result with its histogram and pay-out, and back to the menu, twice; the best score after a
// restart; the mail read and claimed; the carnival entered and left; and the title's ends in a dialog when the
// server is in maintenance, the client too old, the account banned or the server gone.
#include "front/front_fixture.h"


#include <map>

#include "collection/skins/skin_loader.h"
#include "collection/store/store_manager.h"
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
#include "front/title/front_text.h"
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

    // The first object of the name at any depth, in the order the scene is built.
    static Object* Deep(Object& at, const std::string& name) {
        for (const auto& child : at.Children()) {
            if (child->Destroyed()) continue;
            if (child->Name() == name) return child.get();
            if (Object* found = Deep(*child, name)) return found;
        }
        return nullptr;
    }
    Object* Named(const std::string& name) {
        const Scene* scene = GameWorld().Scenes().Active();
        if (!scene) return nullptr;
        for (Object* root : scene->Roots()) {
            if (root->Name() == name) return root;
            if (Object* found = Deep(*root, name)) return found;
        }
        return nullptr;
    }
    Object* Under(const std::string& parent, const std::string& name) {
        Object* p = Named(parent);
        return p ? Deep(*p, name) : nullptr;
    }

    // A finger on the centre of the object's rectangle, down in one frame and up in the next, as a player taps.
    bool TouchOn(Object* object) {
        if (!object || !object->ActiveInHierarchy()) return false;
        const auto* rect = object->GetComponent<RectTransform>();
        if (!rect) return false;
        const auto centreOf = [rect] {
            glm::vec3 corners[4];
            rect->WorldCorners(corners);
            return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        };
        // As a player does, wait until it is laid out and nothing covers it (a fading cover, a dialog closing).
        EventSystem* events = GameWorld().TryService<EventSystem>();
        const auto reachable = [&] {
            for (Object* hit = events ? events->Hit(centreOf()) : nullptr; hit; hit = hit->Parent()) {
                if (hit == object) return true;
            }
            return false;
        };
        if (!FramesUntil(reachable, std::chrono::seconds(10))) {
            Object* top = events ? events->Hit(centreOf()) : nullptr;
            ADD_FAILURE() << object->Name() << " stays covered by " << (top ? top->Name() : std::string("nothing"))
                          << " at " << centreOf().x << "," << centreOf().y << " in " << Active();
            return false;
        }
        const glm::vec2 centre = centreOf();
        const int id = ++finger_;
        host_->Input().Inject({TouchPhase::Began, id, centre.x, centre.y, host_->Manual()->Seconds()});
        Frame();
        host_->Input().Inject({TouchPhase::Ended, id, centre.x, centre.y, host_->Manual()->Seconds()});
        Frame();
        return true;
    }
    bool TouchOn(const std::string& parent, const std::string& name) { return TouchOn(Under(parent, name)); }
    // One tap at once when nothing covers the object; otherwise only a frame.
    void TapIfReachable(Object* object) {
        const auto* rect = object && object->ActiveInHierarchy() ? object->GetComponent<RectTransform>() : nullptr;
        EventSystem* events = GameWorld().TryService<EventSystem>();
        if (!rect || !events) return Frame();
        glm::vec3 corners[4];
        rect->WorldCorners(corners);
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        for (Object* hit = events->Hit(centre); hit; hit = hit->Parent()) {
            if (hit == object) {
                const int id = ++finger_;
                host_->Input().Inject({TouchPhase::Began, id, centre.x, centre.y, host_->Manual()->Seconds()});
                Frame();
                host_->Input().Inject({TouchPhase::Ended, id, centre.x, centre.y, host_->Manual()->Seconds()});
                break;
            }
        }
        Frame();
    }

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
        // The player's character stands beside the record in the skin in use.
        EXPECT_TRUE(FramesUntil([&] { return result.tachieDisplay && result.tachieDisplay->LayerCount() > 0; }));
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

TEST_F(WholeLoop, TheMailIsReadAndClaimedFromTheMenu) {
    SeedAccount();
    ASSERT_TRUE(ToMenu());
    BackendAPI& api = *Services().online->api;
    // The new account's welcome mail waits unread: the button wears its badge.
    ASSERT_TRUE(FramesUntil([&] { return Under("Mail", "New") && Under("Mail", "New")->ActiveSelf(); }));
    const int particles = DictStorage(TheSave()).DataParticle();
    ASSERT_TRUE(TouchOn("Menu", "Mail"));
    Object* panel = Under("Mailbox Layer", "Mailbox");
    ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    Mailbox& mailbox = *panel->GetComponent<Mailbox>();
    ASSERT_TRUE(FramesUntil([&] { return mailbox.Opened() && !mailbox.activeMailId.empty(); }));
    ASSERT_TRUE(Mailbox::mailEntries());
    const wire::MailEntry& mail = Mailbox::mailEntries()->mail.front();
    EXPECT_EQ(mailbox.title->Text(), mail.title);
    EXPECT_TRUE(mail.is_read);
    EXPECT_FALSE(api.HasUnreadMails);
    Frames(30);
    Picture(*host_, "loop-mailbox.png");
    Frame();
    EXPECT_FALSE(Under("Mail", "New")->ActiveSelf());

    ASSERT_TRUE(TouchOn("Mailbox", "Claim"));
    ASSERT_TRUE(FramesUntil([&] { return !mailbox.Claiming() && Mailbox::mailEntries()->mail.front().is_get_item; }));
    ASSERT_TRUE(FramesUntil([&] { return DictStorage(TheSave()).DataParticle() > particles; }));
    EXPECT_EQ(DictStorage(TheSave()).DataParticle(), particles + 3000);
    EXPECT_FALSE(mailbox.itemButton->Interactable()) << "a claimed mail cannot be claimed again";
    ASSERT_TRUE(TouchOn("Mailbox", "Close"));
    EXPECT_FALSE(panel->ActiveInHierarchy());
}

TEST_F(WholeLoop, TheCarnivalIsEnteredThroughItsStoryPlayedAndLeftThenEnteredAgainAtOnce) {
    SeedAccount([](SaveState& save) {
        // Past the opening story and thirty levels of exploration: the entrance is open.
        StoryUnlockStorage(save).View("1-6");
        for (const char* chapter : {"prelude", "chapter1", "chapter2"}) StoryExplorationStorage(save).UpsertExplore(chapter, 1000000);
    });
    ASSERT_TRUE(ToMenu());
    GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
    EXPECT_FALSE(Under("Menu", "Carnival Outro")->ActiveSelf());

    // The first time: the introduction, then the carnival's list on its Chaotic charts.
    ASSERT_TRUE(TouchOn("Menu", "Carnival"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Story"; }))
        << "level " << StoryExplorationStorage(TheSave()).TotalLevel() << ", notices " << notices.size() << " "
        << (notices.empty() ? "" : notices.back());
    EXPECT_EQ(story::StoryHandOver::StoryIndex, "DM-1");
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::FirstForcePlay);
    // The story read by tapping it on, a tap whenever its page takes one.
    const auto readThrough = [&](const char* until) {
        return FramesUntil([&] {
            if (Active() == "Story") TapIfReachable(Named("Tap Area"));
            return Active() == until;
        }, std::chrono::seconds(60));
    };
    ASSERT_TRUE(readThrough("UI"));
    ASSERT_TRUE(FramesUntil([&] { return Panel("List") && Panel("List")->ActiveInHierarchy() && List(); }));
    Frames(20);
    EXPECT_EQ(List()->selectedAddress, "s/timesup") << "the first carnival opens on its own track";
    EXPECT_EQ(SelectController::CurrentAlbumIndex(), -1);

    // Leaving the list under the first carnival owes its closing story, which the menu offers.
    ASSERT_TRUE(TouchOn("List", "Back"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Menu" && Under("Menu", "Carnival Outro"); }));
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::UnlockNotice);
    ASSERT_TRUE(FramesUntil([&] { return Under("Menu", "Carnival Outro")->ActiveInHierarchy(); }));
    ASSERT_TRUE(TouchOn("Menu", "Carnival Outro"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Story"; }));
    EXPECT_EQ(story::StoryHandOver::StoryIndex, "DM-4");
    EXPECT_TRUE(DictStorage(TheSave()).IsFirstCarnivalDone());
    ASSERT_TRUE(readThrough("Menu"));
    ASSERT_TRUE(FramesUntil([&] { return Find<MenuStartUp>("Menu") && Find<MenuStartUp>("Menu")->OpeningEnded(); }));
    EXPECT_FALSE(Under("Menu", "Carnival Outro")->ActiveSelf());

    // From then on the entrance leads straight into the list, and leaving it drops the signal.
    ASSERT_TRUE(TouchOn("Menu", "Carnival"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "UI" && Panel("List") && Panel("List")->ActiveInHierarchy(); }));
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::Reentrance);
    Frames(20);
    ASSERT_TRUE(TouchOn("List", "Back"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Menu"; }));
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::None);
}

TEST_F(WholeLoop, ALockedSingleIsBoughtOpenFromItsRowThroughTheStoreByTouch) {
    {
        online_testing::Client seed(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
        ASSERT_TRUE(seed.SignIn());
        ASSERT_TRUE(seed.RunToEnd(seed.api.FusedInitializeRoutine()));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SetUsernameRoutine("Kit", nullptr)));
        TrackUnlockStorage(seed.save).Unlock("s/argonovice", 1);
        ASSERT_TRUE(seed.RunToEnd(seed.api.AddEco("dp", 2000)));
        ASSERT_TRUE(seed.RunToEnd(seed.api.SyncRoutine(nullptr, false, 0, 0, false)));
        Prefs().SetInt("intro_done", 1);
    }
    ASSERT_TRUE(ToMenu());
    ASSERT_EQ(DictStorage(TheSave()).DataParticle(), 2000);
    ASSERT_TRUE(TouchOn("Menu", "Play"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "UI" && Panel("Carousel") && Panel("Carousel")->ActiveInHierarchy(); }));
    Frames(30);
    AlbumSelector* albums = Panel("Carousel")->GetComponent<AlbumSelector>();
    ASSERT_TRUE(TouchOn("Carousel", "Right"));
    ASSERT_TRUE(FramesUntil([&] { return !albums->Flying(); }));
    ASSERT_EQ(albums->CurrentArrangedAlbum().scopedId, "pureAlbumTSL");
    ASSERT_TRUE(TouchOn("Carousel", "Full Screen Strip"));
    ASSERT_TRUE(FramesUntil([&] { return Panel("List")->ActiveInHierarchy() && !Panel("Carousel")->ActiveInHierarchy(); }));
    Frames(20);

    // The locked row, tapped once to select it and again for its way to unlock: the store, yes.
    ASSERT_TRUE(TouchOn(Row("s/slash")));
    ASSERT_TRUE(FramesUntil([&] { return List()->selectedAddress == "s/slash"; }));
    Frames(10);
    const size_t asked = questions.size();
    ASSERT_TRUE(TouchOn(Row("s/slash")));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Store"; }));
    ASSERT_GT(questions.size(), asked);
    StoreManager* store = Named("Canvas") ? Named("Canvas")->GetComponent<StoreManager>() : nullptr;
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return store->Built() && !store->Animating(); }));
    EXPECT_EQ(store->currentTab, 2) << "the store opens on its singles";
    SingleCard* slash = nullptr;
    for (auto& card : store->singleCards)
        if (card->meta && card->meta->address == "s/slash") slash = card.get();
    ASSERT_NE(slash, nullptr);
    Picture(*host_, "loop-store-singles.png");

    // Its Buy button, by touch: confirmed, charged and unlocked in one upload.
    ASSERT_TRUE(TouchOn(&slash->purchaseButton->GetObject()));
    ASSERT_TRUE(FramesUntil([&] { return slash->isPurchased; }));
    EXPECT_TRUE(TrackUnlockStorage(TheSave()).IsAnyDifficultyUnlocked("s/slash"));
    EXPECT_EQ(DictStorage(TheSave()).DataParticle(), 2000 - 900);
    ASSERT_TRUE(FramesUntil([&] { return store->LastExchange().has_value(); }));
    EXPECT_EQ(*store->LastExchange(), ExchangeOutcome::Exchanged);

    // Back where the player came from: the list, the single open on it.
    ASSERT_TRUE(TouchOn(Named("Back")));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "UI" && Panel("List") && Panel("List")->ActiveInHierarchy() && List(); }));
    ASSERT_TRUE(FramesUntil([&] { return List()->difficultyUnlockMaskDict.contains("s/slash"); }));
    EXPECT_NE(List()->difficultyUnlockMaskDict.at("s/slash"), 0);
}

TEST_F(WholeLoop, TheCarnivalsStoriesReadFromItsListLeadBackIntoItsListUnderItsSignal) {
    SeedAccount([](SaveState& save) {
        StoryUnlockStorage(save).View("1-6");
        for (const char* chapter : {"prelude", "chapter1", "chapter2"}) StoryExplorationStorage(save).UpsertExplore(chapter, 1000000);
        DictStorage(save).SetFirstCarnivalDone();
    });
    ASSERT_TRUE(ToMenu());
    GlobalStaticInfo& info = *GlobalStaticInfo::Instance();
    ASSERT_TRUE(TouchOn("Menu", "Carnival"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "UI" && Panel("List") && Panel("List")->ActiveInHierarchy() && List(); }));
    ASSERT_EQ(info.carnivalSignal, ECarnivalSignal::Reentrance);
    Frames(20);

    // The list's story button reads the four stories one after another, then the list is back.
    ASSERT_TRUE(TouchOn("List", "StoryLink"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Story"; }));
    EXPECT_EQ(story::StoryHandOver::StoryIndex, "DM-1");
    ASSERT_TRUE(FramesUntil([&] {
        if (Active() == "Story") TapIfReachable(Named("Tap Area"));
        return Active() == "UI";
    }, std::chrono::seconds(120)));
    EXPECT_EQ(story::StoryHandOver::StoryIndex, "DM-4");
    EXPECT_FALSE(story::StoryHandOver::AutoPlayDataMiningStory);
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::Reentrance);
    ASSERT_TRUE(FramesUntil([&] { return Panel("List") && Panel("List")->ActiveInHierarchy() && List(); }))
        << "the carnival's list, not the albums";
    EXPECT_EQ(SelectController::CurrentAlbumIndex(), -1);
    Frames(20);
    ASSERT_TRUE(TouchOn("List", "Back"));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Menu"; }));
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::None);
}

// A login reply, sealed as the backend seals it, with the given minimum and latest versions.
std::string LoginReply(int minimum, int latest) {
    return Json{{"status", "OK"}, {"last_device_id", ""}, {"latest_ver", latest}, {"api_min_ver", minimum},
                {"battle_token", "b"}, {"web_token", "w"}, {"timestamp", 1700000000}}
        .dump();
}

TEST_F(WholeLoop, AClientBelowTheMinimumVersionIsSentToTheStoreFromTheTitle) {
    SeedAccount();
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    int storeVisits = 0;
    Services().openStorePage = [&storeVisits] { ++storeVisits; };

    // A client below the backend's minimum version is sent to the store.
    const server::HttpReply old = Sealed(LoginReply(wire::kApiVersion + 1, wire::kApiVersion + 1));
    backend_->SetFaultSeam([old](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/login")) return old;
        return std::nullopt;
    });
    ASSERT_TRUE(TouchOn(Named("Tap Area")));
    ASSERT_TRUE(FramesUntil([&] { return !notices.empty() && !title->loginLock; }));
    EXPECT_NE(notices.back().find(FrontText("dialog_body_please_update")), std::string::npos) << notices.back();
    EXPECT_EQ(storeVisits, 1);
    EXPECT_EQ(Active(), "TapToStart");
}

TEST_F(WholeLoop, ABannedAccountGetsItsNoticeWithTheMarkupExpanded) {
    SeedAccount();
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    server::HttpReply ban;
    ban.status = 403;
    ban.headers.emplace_back(std::string(wire::header::kBanMessage),
                             wire::Base64Encode("Closed until {unix:86400} for {username}."));
    backend_->SetFaultSeam([ban](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/login")) return ban;
        return std::nullopt;
    });
    ASSERT_TRUE(TouchOn(Named("Tap Area")));
    ASSERT_TRUE(FramesUntil([&] { return !notices.empty(); })) << "lock " << title->loginLock;
    EXPECT_NE(notices.front().find("Closed until "), std::string::npos) << notices.front();
    EXPECT_EQ(notices.front().find("{unix:"), std::string::npos) << notices.front();
    EXPECT_EQ(notices.front().find("{username}"), std::string::npos) << notices.front();
    EXPECT_EQ(Active(), "TapToStart");
}

TEST_F(WholeLoop, AServerThatIsGoneGivesTheNetworkErrorAndTheTitleTakesTheNextTap) {
    SeedAccount();
    TTSManager* title = BootToTitle();
    ASSERT_TRUE(title);
    backend_->SetFaultSeam([](const server::HttpRequest&) -> std::optional<server::HttpReply> {
        server::HttpReply gone;
        gone.closeWithoutReply = true;
        return gone;
    });
    ASSERT_TRUE(TouchOn(Named("Tap Area")));
    ASSERT_TRUE(FramesUntil([&] { return !notices.empty() && !title->loginLock; }, std::chrono::seconds(60)));
    EXPECT_EQ(Active(), "TapToStart");
    backend_->SetFaultSeam(nullptr);
    notices.clear();
    ASSERT_TRUE(TouchOn(Named("Tap Area")));
    ASSERT_TRUE(FramesUntil([&] { return Active() == "Menu"; }));
}

}  // namespace
}  // namespace zv::front_testing
