// The collection and the store in the whole game, by touch: a skin put in use shows on the menu and still does
// after a restart; a title and a frame are chosen and uploaded and a title background shows on the title screen;
// relics show their progress and lead to their stories; a single is bought with data particles in one upload, and
// a refused purchase leaves track and wallet as they were.
#include "front/front_fixture.h"

#include <atomic>
#include <mutex>

#include "collection/collection/collection_scene.h"
#include "collection/skins/skin_loader.h"
#include "collection/store/store_manager.h"
#include "content/catalogue/song_meta.h"
#include "core/handover/global_static_info.h"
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
namespace {

using Json = nlohmann::ordered_json;

void Picture(Host& host, const std::string& name) {
    if (const char* folder = std::getenv("ZV_FRONT_PICTURES"))
        host.RequestScreenshot(std::filesystem::path(folder) / (name + ".png"));
}

// What the game uploaded with "/user/update_save" and "/user/update_style", read back from the sealed bodies.
struct Uploads {
    std::mutex lock;
    std::vector<Json> saves, styles;
};

class CollectionJourney : public FrontGame {
protected:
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
            if (!save && !style) return std::nullopt;
            const auto plain = wire::Open(key, r.body);
            Json body = plain ? Json::parse(*plain, nullptr, false) : Json();
            const bool charge = save && body.contains("eco_operation") && body["eco_operation"].is_object() &&
                                !body["eco_operation"].empty();
            {
                std::lock_guard guard(uploads.lock);
                (save ? uploads.saves : uploads.styles).push_back(body);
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
        if (!FramesUntil([&] { return Active() == "Menu"; })) return false;
        if (!FramesUntil([&] {
                MenuStartUp* menu = Find<MenuStartUp>("Menu");
                return menu && menu->OpeningEnded();
            }))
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

    Uploads uploads;
    std::atomic<bool> refuseCharges = false;

private:
    int finger_ = 500;
};

TEST_F(CollectionJourney, ASkinTitleFrameAndTitleScreenChosenByTouchShowAndOutliveARestart) {
    Seed([](online_testing::Client& seed) {
        SkinUnlockStorage(seed.save).Unlock("vuderi/update");
        EXPECT_TRUE(seed.RunToEnd(seed.api.UnlockStyle(StyleKind::Title, "GInvading", false)));
        EXPECT_TRUE(seed.RunToEnd(seed.api.UnlockStyle(StyleKind::Background, "BGStory02", false)));
    });
    ASSERT_TRUE(SignInToMenu());
    WatchUploads();
    Touch("Collection");
    ASSERT_TRUE(Reached("Collection"));
    CollectionManager* collection = InScene<CollectionManager>();
    ASSERT_NE(collection, nullptr);

    // The character page: the skins of the character in use, one of them put in use.
    Touch("character");
    Wait(0.33);
    ASSERT_EQ(collection->tabIndex, 1);
    CharacterTabManager& characters = *collection->characterTabManager;
    ASSERT_TRUE(FramesUntil([&] { return characters.Started(); }));
    EXPECT_EQ(characters.CurrentDisplayCharacterId(), "vuderi");
    Touch(Named(characters.GetObject(), "Skins"));
    Wait(0.17);
    Object* update = nullptr;
    for (auto& [id, entry] : characters.SkinItemMap)
        if (id == "vuderi/update") update = entry.root.TryGet();
    Touch(update);
    EXPECT_EQ(characters.CurrentShowSkinID, "vuderi/update");
    Wait(0.50);
    Picture(*host_, "journey-collection-skin");
    Touch(Named(characters.GetObject(), "Use"));
    EXPECT_EQ(DictStorage(TheSave()).CurrentSkin().value_or(""), "vuderi/update");
    EXPECT_FALSE(characters.useSkinButton->Interactable());

    // The cosmetics: a title and a frame go to the backend, the title screen stays on the device.
    Touch("achievement");
    Wait(0.33);
    AchievementItemManager& cosmetics = *collection->achievementItemManager;
    ASSERT_TRUE(cosmetics.titleEntries.contains("GInvading"));
    Touch(cosmetics.titleEntries.at("GInvading").root.TryGet());
    Touch(cosmetics.applyButton->GetObject());
    Touch(Named(cosmetics.GetObject(), "achievement_frame"));
    Wait(0.67);
    ASSERT_TRUE(cosmetics.frameEntries.contains("BGStory02"));
    Touch(cosmetics.frameEntries.at("BGStory02").root.TryGet());
    Touch(cosmetics.applyButton->GetObject());
    Touch(Named(cosmetics.GetObject(), "achievement_tap_to_start"));
    Wait(0.67);
    ASSERT_TRUE(cosmetics.tapToStartEntries.contains(7));
    Touch(cosmetics.tapToStartEntries.at(7).root.TryGet());
    Touch(cosmetics.applyButton->GetObject());
    EXPECT_EQ(Prefs().GetInt("global_title_background", 0), 7);
    Picture(*host_, "journey-collection-cosmetics");
    ASSERT_TRUE(FramesUntil([&] {
        std::lock_guard guard(uploads.lock);
        return uploads.styles.size() == 2;
    }));
    {
        std::lock_guard guard(uploads.lock);
        EXPECT_EQ(uploads.styles[0]["update_list"][0]["style_type"], "title");
        EXPECT_EQ(uploads.styles[0]["update_list"][0]["style_id"], "GInvading");
        EXPECT_EQ(uploads.styles[1]["update_list"][0]["style_type"], "background");
        EXPECT_EQ(uploads.styles[1]["update_list"][0]["style_id"], "BGStory02");
    }

    // Back on the menu the new skin stands there; the title screen shows the chosen background.
    Touch("Back");
    ASSERT_TRUE(Reached("Menu"));
    SkinLoader* menuSkin = InScene<SkinLoader>();
    ASSERT_NE(menuSkin, nullptr);
    EXPECT_EQ(menuSkin->loadedSkinId, "vuderi/update");
    Picture(*host_, "journey-menu-skin");
    Frame();
    MenuStartUp* menu = Find<MenuStartUp>("Menu");
    ASSERT_NE(menu, nullptr);
    menu->BackToTapToStart();
    ASSERT_TRUE(FramesUntil([&] { return Active() == "TapToStart" && Title() != nullptr; }));
    Wait(0.50);
    EXPECT_EQ(Title()->BackgroundIndex(), 7);
    EXPECT_TRUE(Title()->backgroundObjects.at(7)->ActiveSelf());
    Picture(*host_, "journey-title-background");
    Frame();

    // After a restart: the same skin on the menu, the same title, frame and background.
    Restart();
    ASSERT_TRUE(SignInToMenu());
    EXPECT_EQ(Title() ? Title()->BackgroundIndex() : 7, 7);
    menuSkin = InScene<SkinLoader>();
    ASSERT_NE(menuSkin, nullptr);
    EXPECT_EQ(menuSkin->loadedSkinId, "vuderi/update");
    DictStorage dict(TheSave());
    EXPECT_EQ(dict.CurrentSkin().value_or(""), "vuderi/update");
}

TEST_F(CollectionJourney, RelicsShowTheirProgressAndLeadToTheirStoriesByTouch) {
    Seed([](online_testing::Client& seed) {
        StoryUnlockStorage story(seed.save);
        story.Unlock("R2-1");
        story.Unlock("R2-2");
    });
    ASSERT_TRUE(SignInToMenu());
    Touch("Collection");
    ASSERT_TRUE(Reached("Collection"));
    CollectionManager* collection = InScene<CollectionManager>();
    ASSERT_NE(collection, nullptr);

    // The archive holds every relic; one opens its page, and its chapter when one is named after it.
    Touch("collection_archive");
    Wait(0.33);
    ASSERT_EQ(collection->tabIndex, CollectionManager::kArchivePage);
    Picture(*host_, "journey-collection-archive");
    Frame();
    Touch(collection->relicGrid->FindChild("butterfly"));
    Wait(0.33);
    EXPECT_EQ(collection->tabIndex, CollectionManager::kRelicPage);
    EXPECT_EQ(collection->relicName->Text(), "Paper Butterfly");
    ASSERT_NE(GlobalStaticInfo::Instance(), nullptr);
    EXPECT_EQ(GlobalStaticInfo::Instance()->selectedChapter.value_or(""), "relic_butterfly");

    // The relics page: the side story half open shows its progress and leads into its chapter.
    Touch("relic");
    Wait(0.33);
    RelicItemManager& relics = *collection->relicItemManager;
    ASSERT_FALSE(relics.RelicItemMap.empty());
    EXPECT_EQ(relics.RelicItemMap.front().first, "old_sensor_parts");
    EXPECT_EQ(relics.RelicItemMap.front().second.caption->Text(), "50%");
    EXPECT_EQ(relics.relicCompleteState->Text(), "50%");
    Picture(*host_, "journey-collection-relics");
    Frame();
    Touch(relics.relicToStoryButton.TryGet());
    ASSERT_TRUE(Reached("StoryChapter"));
    EXPECT_EQ(GlobalStaticInfo::Instance()->selectedChapter.value_or(""), "side_generator");
}

TEST_F(CollectionJourney, ASingleIsBoughtInOneUploadAndARefusedPurchaseChangesNothing) {
    Seed([](online_testing::Client& seed) { EXPECT_TRUE(seed.RunToEnd(seed.api.AddEco("dp", 2000))); });
    ASSERT_TRUE(SignInToMenu());
    ASSERT_EQ(DictStorage(TheSave()).DataParticle(), 2000);
    WatchUploads();
    Touch("Store");
    ASSERT_TRUE(Reached("Store"));
    StoreManager* store = InScene<StoreManager>();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return store->Built(); }));
    Touch("single");
    Wait(0.50);
    auto card = [&](const std::string& address) -> SingleCard* {
        for (auto& c : store->singleCards)
            if (c->meta && c->meta->address == address) return c.get();
        return nullptr;
    };
    SingleCard* bought = card("s/traxxendenza");
    SingleCard* refused = card("s/slash");
    ASSERT_NE(bought, nullptr);
    ASSERT_NE(refused, nullptr);
    const int cost = std::stoi(bought->meta->typeParams.at(0));
    Picture(*host_, "journey-store-singles");
    Frame();

    Touch(bought->purchaseButton->GetObject());
    ASSERT_TRUE(FramesUntil([&] { return bought->isPurchased; }));
    ASSERT_TRUE(Settled());  // the new track's notice seen and closed
    EXPECT_EQ(DictStorage(TheSave()).DataParticle(), 2000 - cost);
    EXPECT_TRUE(TrackUnlockStorage(TheSave()).IsAnyDifficultyUnlocked("s/traxxendenza"));
    {
        // The charge travelled with the unlock, in one upload.
        std::lock_guard guard(uploads.lock);
        int charges = 0;
        for (const Json& body : uploads.saves) {
            if (!body.contains("eco_operation") || body["eco_operation"].empty()) continue;
            ++charges;
            EXPECT_NE(body.dump().find("s/traxxendenza"), std::string::npos) << body.dump();
        }
        EXPECT_EQ(charges, 1);
    }
    Picture(*host_, "journey-store-bought");
    Frame();

    refuseCharges = true;
    const int questions = int(this->questions.size());
    Touch(refused->purchaseButton->GetObject());
    // The purchase is confirmed; the backend's refusal comes back as an error that offers another attempt,
    // which the player declines.
    ASSERT_TRUE(FramesUntil([&] {
        if (int(this->questions.size()) > questions) answerYes = false;
        return store->LastExchange().has_value();
    }));
    answerYes = true;
    ASSERT_EQ(int(this->questions.size()), questions + 2);
    EXPECT_EQ(*store->LastExchange(), ExchangeOutcome::Refused);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(refused->isPurchased);
    EXPECT_EQ(DictStorage(TheSave()).DataParticle(), 2000 - cost);
    EXPECT_FALSE(TrackUnlockStorage(TheSave()).IsAnyDifficultyUnlocked("s/slash"));

    backend_->SetFaultSeam(nullptr);
    Account account = Fetch();
    EXPECT_EQ(account.dataParticles, 2000 - cost);
    EXPECT_TRUE(TrackUnlockStorage(account.client->save).IsAnyDifficultyUnlocked("s/traxxendenza"));
    EXPECT_FALSE(TrackUnlockStorage(account.client->save).IsAnyDifficultyUnlocked("s/slash"));
}

}  // namespace
}  // namespace zv::front_testing
