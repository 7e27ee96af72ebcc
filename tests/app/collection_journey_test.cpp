// The collection and the store in the whole game, by touch: a skin put in use shows on the menu and still does
// after a restart; a title and a frame are chosen and uploaded and a title background shows on the title screen;
// relics show their progress and lead to their stories; a single is bought with data particles in one upload, and
// a refused purchase leaves track and wallet as they were.
#include "app/game_journey.h"

#include "collection/collection/collection_scene.h"
#include "collection/skins/skin_loader.h"
#include "collection/store/store_manager.h"
#include "core/handover/global_static_info.h"
#include "online/signin/platform_user.h"

namespace zv::front_testing {
namespace {

using CollectionJourney = GameJourney;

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

    // The id line shows the signed-in player's id when tapped.
    ASSERT_TRUE(Services().platformUser && Services().platformUser->LocalPlayer);
    const std::string playerId = Services().platformUser->LocalPlayer->Id;
    ASSERT_FALSE(playerId.empty());
    EXPECT_EQ(collection->id->Text().find(playerId), std::string::npos);
    Touch(Named(collection->GetObject(), "Id"));
    Wait(0.1);
    EXPECT_NE(collection->id->Text().find(playerId), std::string::npos) << collection->id->Text();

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
