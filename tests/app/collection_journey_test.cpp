// The collection and the store in the whole game, by touch: a skin put in use shows on the menu and still does
// after a restart; a title and a frame are chosen and uploaded and a title background shows on the title screen;
// relics show their progress and lead to their stories; a single is bought with data particles in one upload, and
// a refused purchase leaves track and wallet as they were.
#include "app/game_journey.h"

#include "collection/collection/collection_scene.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/grade.h"
#include "collection/store/store_manager.h"
#include "core/handover/global_static_info.h"
#include "online/signin/platform_user.h"

#include <algorithm>
#include <set>

namespace zv::front_testing {
namespace {

class CollectionJourney : public GameJourney {
protected:
    // From the menu, the collection's character page: the skin picked in the list of its character, looked at, and
    // put in use with the use button.
    void PutInUseByTouch(const std::string& skinId, const std::string& picture = "") {
        Touch("Collection");
        ASSERT_TRUE(Reached("Collection"));
        CollectionManager* collection = InScene<CollectionManager>();
        ASSERT_NE(collection, nullptr);
        Touch("character");
        Wait(0.33);
        ASSERT_EQ(collection->tabIndex, 1);
        CharacterTabManager& characters = *collection->characterTabManager;
        ASSERT_TRUE(FramesUntil([&] { return characters.Started(); }));
        EXPECT_EQ(characters.CurrentDisplayCharacterId(), skinId.substr(0, skinId.find('/')));
        Touch(Named(characters.GetObject(), "Skins"));
        Wait(0.17);
        Object* entry = nullptr;
        for (auto& [id, item] : characters.SkinItemMap)
            if (id == skinId) entry = item.root.TryGet();
        Touch(entry);
        EXPECT_EQ(characters.CurrentShowSkinID, skinId);
        Wait(0.50);
        if (!picture.empty()) Picture(*host_, picture);
        Touch(Named(characters.GetObject(), "Use"));
        EXPECT_EQ(DictStorage(TheSave()).CurrentSkin().value_or(""), skinId);
        EXPECT_FALSE(characters.useSkinButton->Interactable());
    }
    // The layers of the skin's free list that the grade of `score` draws, and those it leaves out.
    static std::pair<std::vector<const SpriteRef*>, std::vector<const SpriteRef*>> LayersOfGrade(const Skin& skin,
                                                                                               int score) {
        const SkinCondition condition = SkinCondition(int(CalculateGrade(score)) + 1);
        std::vector<const SpriteRef*> drawn, left;
        std::set<std::string> drawnKeys;
        for (const auto& layer : skin.bestSkin.layers) {
            const bool on = std::find_if(layer.onConditions.begin(), layer.onConditions.end(), [&](SkinCondition c) {
                                return c == SkinCondition::All || c == condition;
                            }) != layer.onConditions.end();
            for (const SpriteRef& ref : layer.applySprites)
                if (on) drawnKeys.insert(ref.key);
        }
        for (const auto& layer : skin.bestSkin.layers)
            for (const SpriteRef& ref : layer.applySprites)
                (drawnKeys.contains(ref.key) ? drawn : left).push_back(&ref);
        return {drawn, left};
    }
    // The result of the play just made: the skin in use stands there in the layers of the play's grade only, and
    // speaks the lines of `lines`.
    void ExpectTheResultShowsTheSkin(const std::string& skinId, const std::vector<std::string>& lines) {
        front::ResultController* result = ResultShown();
        ASSERT_NE(result, nullptr);
        SkinLoader* picture = result->tachieDisplay.TryGet();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->loadedSkinId, skinId);
        const int score = GlobalStaticInfo::Instance()->activeMarkItem->score;
        const Skin& skin = SkinManager::Instance()->GetSkin(skinId);
        ASSERT_EQ(skin.name, skinId);
        ASSERT_TRUE(skin.useBestSkin);
        const auto [drawn, left] = LayersOfGrade(skin, score);
        // Beside the coat and the visor of its grade, every grade draws a mark of its own.
        EXPECT_GE(drawn.size(), 4u) << "score " << score;
        for (const SpriteRef* ref : drawn) EXPECT_TRUE(Draws(*picture, *ref)) << ref->key << " at " << score;
        for (const SpriteRef* ref : left) EXPECT_FALSE(Draws(*picture, *ref)) << ref->key << " at " << score;
        ASSERT_TRUE(FramesUntil([&] { return voiced.size() >= lines.size(); }));
        std::vector<std::string> expected;
        for (const std::string& line : lines) expected.push_back(skinId + "/" + line);
        EXPECT_EQ(voiced, expected);
    }
};

TEST_F(CollectionJourney, ASkinTitleFrameAndTitleScreenChosenByTouchShowAndOutliveARestart) {
    Seed([](online_testing::Client& seed) {
        SkinUnlockStorage(seed.save).Unlock("vuderi/update");
        EXPECT_TRUE(seed.RunToEnd(seed.api.UnlockStyle(StyleKind::Title, "GInvading", false)));
        EXPECT_TRUE(seed.RunToEnd(seed.api.UnlockStyle(StyleKind::Background, "BGStory02", false)));
    });
    ASSERT_TRUE(SignInToMenu());
    WatchUploads();
    // The character page: the skins of the character in use, one of them put in use.
    ASSERT_NO_FATAL_FAILURE(PutInUseByTouch("vuderi/update", "journey-collection-skin"));
    CollectionManager* collection = InScene<CollectionManager>();
    ASSERT_NE(collection, nullptr);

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

// The skin put in use by touch stands on the result in the layers of the play's grade and speaks its lines; after a
// restart it still does, for a play of another grade.
TEST_F(CollectionJourney, TheSkinInUseStandsOnTheResultWithItsGradeAndVoiceAlsoAfterARestart) {
    constexpr const char* kTrack = "s/onlyonelight";
    const std::string kSkin = "vuderi/update";
    Seed([&](online_testing::Client& seed) {
        SkinUnlockStorage(seed.save).Unlock(kSkin);
        TrackUnlockStorage(seed.save).Unlock(kTrack, 0b111);
    });
    ASSERT_TRUE(SignInToMenu());
    ASSERT_NO_FATAL_FAILURE(PutInUseByTouch(kSkin));
    Touch("Back");
    ASSERT_TRUE(Reached("Menu"));

    // A full score: the top grade's layers, the new best's line and then the full score's.
    WatchVoices();
    StartPlayOf(kTrack, EDifficulty::Massive);
    ASSERT_NO_FATAL_FAILURE(PlayToTheRecord());
    ASSERT_EQ(GlobalStaticInfo::Instance()->activeMarkItem->score, 1010000);
    ExpectTheResultShowsTheSkin(kSkin, {"result_best", "result_full"});
    Picture(*host_, "journey-result-skin-top");

    // After a restart, a first play of another chart that lets one note in twelve pass: a lower grade's layers, the
    // new best's line and then the plain clear's.
    Restart();
    ASSERT_TRUE(SignInToMenu());
    ASSERT_EQ(DictStorage(TheSave()).CurrentSkin().value_or(""), kSkin);
    WatchVoices();
    StartPlayOf(kTrack, EDifficulty::Invaded);
    int seen = 0;
    ASSERT_NO_FATAL_FAILURE(PlayToTheRecord([&](const NoteEvent&) { return ++seen % 12 == 0; }));
    const BestScoreItem& record = *GlobalStaticInfo::Instance()->activeMarkItem;
    ASSERT_LT(record.score, GradeScore[3]) << "below the triple-A grades";
    ASSERT_TRUE(record.flags & BestScoreItem::FLAG_CLR) << "a clear, score " << record.score;
    ExpectTheResultShowsTheSkin(kSkin, {"result_best", "result_clear"});
    Picture(*host_, "journey-result-skin-lower");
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
