// The collection scene as the player meets it: its pages, the characters and their skins, the cosmetics and
// the relics.
#include "collection/collection/collection_scene.h"
#include "collection/widgets/asset_picture.h"
#include "collection/widgets/magnet_scroll_rect.h"
#include "collection/widgets/touch_input_handler.h"
#include "core/save/dict_storage.h"
#include "core/save/story_storages.h"
#include "core/save/unlock_storages.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "scene_fixture.h"
#include "collection/skins/skin_loader.h"
#include "ui/settings/unbounded_menu.h"

#include <atomic>

namespace zv {
namespace {

using scene_testing::ReadFile;

// Opens the real collection scene over the save, skins, API and preferences of the base fixture.
// Chapter entries and hints land in vectors instead of leaving the scene, so a test can compare
// what was asked for.
class CollectionScene : public scene_testing::SceneTest {
protected:
    // Tests write their unlocks and dictionary entries before calling this, so the scene meets
    // them on its first build. Without a table argument the characters come from the shipped
    // catalogue; the relics come from there in either case. The result can be null, hence the
    // check after each call.
    CollectionManager* Open(std::shared_ptr<CharacterTable> characters = nullptr) {
        auto sources = std::make_unique<CollectionSources>();
        sources->save = &save;
        sources->skins = skins.get();
        sources->api = api.get();
        sources->preferences = prefs.get();
        const auto dir = std::filesystem::path(ZV_ASSETS_DIR) / "catalogue";
        sources->characters = characters ? characters
                                         : std::make_shared<CharacterTable>(CharacterTable::FromJson(
                                               nlohmann::ordered_json::parse(ReadFile(dir / "characters.json"))));
        sources->relics = std::make_shared<RelicTable>(
            RelicTable::FromJson(nlohmann::ordered_json::parse(ReadFile(dir / "relics.json"))));
        sources->enterChapter = [this](const std::string& key) { entered.push_back(key); };
        sources->hint = [this](const std::string&, const std::string& body) { hints.push_back(body); };
        // The sources are handed over before the scene is loaded, because loading is what runs
        // BuildCollectionScene. Ownership moves here, so nothing may touch `sources` afterwards.
        SetNextCollectionSources(std::move(sources));
        host->GetWorld().Scenes().Define("Collection", BuildCollectionScene);
        host->GetWorld().Scenes().Load("Collection");
        // A few frames let the scene load and its components start before the manager is looked
        // up.
        Frames(3);
        return Find<CollectionManager>();
    }
    // Twenty frames outlast the cross-fade. Checking or switching earlier would meet a page still
    // fading, and a switch asked for during a fade is dropped.
    void Show(CollectionManager& m, int tab) {
        m.SwitchTab(tab);
        Frames(20);
    }
    // Counts the skin entries whose highlight is more than half opaque. Tests expect exactly 1: 0
    // would mean the mark was lost, 2 that the old one was not cleared.
    static int Highlighted(const CharacterTabManager& tab) {
        int lit = 0;
        for (const auto& [id, entry] : tab.SkinItemMap) lit += entry.highlight->color.a > 0.5f;
        return lit;
    }
    std::vector<std::string> entered, hints;
};

TEST_F(CollectionScene, PagesCrossFadeAndARequestDuringTheFadeIsDropped) {
    // Shared ownership lets the callback stored in the world's service keep the vector alive by
    // itself. The service is set before Open, since the volume call is expected during arrival.
    auto music = std::make_shared<std::vector<float>>();
    host->GetWorld().SetService(
        std::make_shared<MenuMusicControl>(MenuMusicControl{[music](float v) { music->push_back(v); }}));
    CollectionManager* m = Open();
    EXPECT_EQ(*music, std::vector<float>{1.0f});  // the menu music comes back to full on arrival
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tabIndex, 0);
    Picture("collection-play-data");
    // The second request comes one frame into the first fade. After 20 frames the index must still
    // be 2; a queued request would have ended on 3.
    m->SwitchTab(2);
    Frame();
    m->SwitchTab(3);
    Frames(20);
    EXPECT_EQ(m->tabIndex, 2);
    EXPECT_FLOAT_EQ(m->tabs[2]->alpha, 1.0f);
    EXPECT_FLOAT_EQ(m->tabs[0]->alpha, 0.0f);
    // The page that has faded in must also take the input, not just be visible.
    EXPECT_TRUE(m->tabs[2]->blocksRaycasts);
    Picture("collection-cosmetics");
}

TEST_F(CollectionScene, ACharacterWithoutMetadataIsLeftOutAndTheRestIsListed) {
    SkinUnlockStorage unlocks(save);
    // The unknown character is both unlocked and in use, so one save covers two cases: leaving it
    // out of the list and finding no entry to open at.
    unlocks.Unlock("ghost/default");
    unlocks.Unlock("zorv/update");
    DictStorage(save).SetCurrentCharacter("ghost");
    CollectionManager* m = Open();
    ASSERT_NE(m, nullptr);
    Show(*m, 1);
    CharacterTabManager& tab = *m->characterTabManager;
    // The tab gets ready over several frames, so its lists are read only once Started reports
    // true.
    ASSERT_TRUE(FramesUntil([&] { return tab.Started(); }));
    std::vector<std::string> listed;
    for (const auto& [id, entry] : tab.CharacterItemMap) listed.push_back(id);
    // The every-player skins come first in the save, then what was unlocked; the character in use is unknown,
    // so the list opens at its first entry.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "ghost"), 0);
    // Zorv must appear exactly once, since the list holds characters and not unlocked skins.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "zorv"), 1);
    // The owned count has to match the entries listed, so the character that was left out must not
    // be counted either.
    EXPECT_EQ(tab.characterOwnCount, static_cast<int>(listed.size()));
    EXPECT_EQ(tab.currentDisplayCharacterIndex, 0);
    EXPECT_EQ(tab.CurrentDisplayCharacterId(), listed.front());
}

TEST_F(CollectionScene, AnOverriddenDefaultStillLetsEverySkinBePickedAgain) {
    SkinUnlockStorage(save).Unlock("vuderi/update");
    DictStorage(save).SetCurrentCharacter("vuderi");
    // A small table made here gives Vuderi an override of the default skin, so the case does not
    // depend on the catalogue's contents.
    auto characters = std::make_shared<CharacterTable>(std::vector<CharacterMeta>{
        {.id = "vuderi", .overrideDefaultSkinId = "vuderi/update"}, {.id = "yun"}, {.id = "zorv"}});
    CollectionManager* m = Open(characters);
    ASSERT_NE(m, nullptr);
    Show(*m, 1);
    CharacterTabManager& tab = *m->characterTabManager;
    ASSERT_TRUE(FramesUntil([&] { return tab.Started(); }));
    ASSERT_EQ(tab.CurrentDisplayCharacterId(), "vuderi");
    // Only the update skin was unlocked above; the second entry is the default one, which must
    // stay listed although the table overrides it.
    ASSERT_EQ(tab.SkinItemMap.size(), 2u);
    // It opens on its first unlocked skin.
    EXPECT_EQ(tab.CurrentShowSkinID, "vuderi/default");
    EXPECT_EQ(Highlighted(tab), 1);
    // Goes to the other skin and back. If the override replaced the default whenever it was
    // picked, the second press would end on vuderi/update again.
    tab.PressSkin("vuderi/update");
    EXPECT_EQ(tab.CurrentShowSkinID, "vuderi/update");
    EXPECT_EQ(Highlighted(tab), 1);
    tab.PressSkin("vuderi/default");
    EXPECT_EQ(tab.CurrentShowSkinID, "vuderi/default");
    EXPECT_EQ(Highlighted(tab), 1);
    // A count of one does not tell which entry is lit, so the first one, the default skin, is
    // checked directly.
    EXPECT_TRUE(tab.SkinItemMap[0].second.highlight->color.a > 0.5f);
}

TEST_F(CollectionScene, UsingASkinMovesTheMarkAndTheButtonSaysSo) {
    SkinUnlockStorage(save).Unlock("vuderi/update");
    DictStorage(save).SetCurrentCharacter("vuderi");
    CollectionManager* m = Open();
    ASSERT_NE(m, nullptr);
    Show(*m, 1);
    CharacterTabManager& tab = *m->characterTabManager;
    ASSERT_TRUE(FramesUntil([&] { return tab.Started(); }));
    // Gives the skin's layers time to load before the loader is inspected.
    Frames(30);
    // The picture of the skin shown, in its layers.
    auto* loader = tab.currentTachie->GetComponentInChildren<SkinLoader>(true);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->loadedSkinId, "vuderi/default");
    EXPECT_GT(loader->LayerCount(), 0u);
    Picture("collection-characters");
    // The skin in use: nothing to do.
    EXPECT_EQ(tab.CurrentShowSkinID, "vuderi/default");
    EXPECT_FALSE(tab.useSkinButton->Interactable());
    tab.PressSkin("vuderi/update");
    EXPECT_TRUE(tab.useSkinButton->Interactable());
    EXPECT_EQ(tab.useSkinLabel->Text(), "Select");
    // Picking a skin already stores it as this character's skin, before the button is pressed. The
    // button then makes it the current skin, which is checked after the press.
    EXPECT_EQ(save.kvdb.Query<SaveString>("character_default_skin_id/vuderi", std::nullopt), "vuderi/update");
    tab.useSkinButton->Press();
    EXPECT_EQ(DictStorage(save).CurrentSkin(), "vuderi/update");
    EXPECT_FALSE(tab.useSkinButton->Interactable());
    EXPECT_EQ(tab.useSkinLabel->Text(), "In use");
    tab.OnSkinButtonClick();
    Frames(30);
    Picture("collection-skins");
    m->EnterCharacterPreviewMode();
    Frames(10);
    // The preview picture exists only in preview mode, and touch input is on only there. Both are
    // checked on the way in and on the way out, so that gestures do not go on acting on the normal
    // pages.
    ASSERT_TRUE(m->CurrentTachie);
    EXPECT_TRUE(m->touchInput->Enabled());
    Picture("collection-preview");
    m->OutCharacterPreviewMode();
    Frames(2);
    EXPECT_FALSE(m->CurrentTachie);
    EXPECT_FALSE(m->touchInput->Enabled());
}

TEST_F(CollectionScene, CosmeticsApplyTitlesFramesAndTitleScreens) {
    // Each unlock is run to its end before the scene opens, so the page finds three titles and two
    // frames already owned.
    for (const auto& [kind, id] : {std::pair{StyleKind::Title, "NWelcomeBack"}, {StyleKind::Title, "NNewJourney"},
                                   {StyleKind::Title, "GUnknownLogin"}, {StyleKind::Background, "BGDefault"},
                                   {StyleKind::Background, "BGStory02"}})
        ASSERT_TRUE(RunToEnd(api->UnlockStyle(kind, id, false)));
    std::atomic<int> uploads = 0;
    // Watches the requests without changing them: returning nullopt lets the backend answer as
    // usual. It is set after the unlocks, so the count starts at zero for the applies below.
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.find("/user/update_style") != std::string::npos) ++uploads;
        return std::nullopt;
    });
    CollectionManager* m = Open();
    ASSERT_NE(m, nullptr);
    Show(*m, 2);
    AchievementItemManager& a = *m->achievementItemManager;
    ASSERT_FALSE(a.tapToStartEntries.empty());
    // Choosing only arms the apply button; Apply writes the preference, marks entry 7 as in use
    // and turns the button off again.
    a.OnClickTapToStartItem(7);
    EXPECT_TRUE(a.applyButton->Interactable());
    a.Apply();
    EXPECT_EQ(prefs->GetInt(kTitleBackgroundPreference, 0), 7);
    EXPECT_FALSE(a.applyButton->Interactable());
    EXPECT_EQ(a.usingTapToStart, 7);
    // The title in use: the apply button stays off for it.
    ASSERT_FALSE(a.titleEntries.empty());
    a.OnClickTitleItem(a.usingTitle);
    EXPECT_FALSE(a.applyButton->Interactable());
    a.OnClickTitleItem("NNewJourney");
    EXPECT_TRUE(a.applyButton->Interactable());
    a.Apply();
    EXPECT_EQ(DictStorage(save).CurrentTitle().achievement, "NNewJourney");
    // Applying must move the mark, so the new title is lit and another owned title is not.
    EXPECT_GT(a.titleEntries["NNewJourney"].inUse->color.a, 0.5f);
    EXPECT_LT(a.titleEntries["NWelcomeBack"].inUse->color.a, 0.5f);
    // The same apply button serves titles, frames and title screens; the last entry clicked
    // decides what is applied.
    a.OnClickFrameItem("BGStory02");
    a.Apply();
    EXPECT_EQ(DictStorage(save).CurrentBackground(), "BGStory02");
    // A title counted in its level's divider.
    for (const auto& [level, count] : a.dividerCounts) {
        // Of the three titles unlocked above, one is counted as gold.
        if (level == TitleLevel::Gold) {
            EXPECT_EQ(count->Text(), "1");
        }
    }
    // The section index: titles with one entry per level, frames, title screens; an entry brings its divider to
    // the top of the list and stays lit while its section is there.
    ui::UnboundedMenu& index = *a.unboundedMenu;
    ASSERT_EQ(index.items.size(), 3u);
    ASSERT_EQ(index.items[0].subs.size(), 5u);
    for (const auto& sub : index.items[0].subs) EXPECT_TRUE(sub.boundTransform);
    // Frames are pressed first so that the titles entry goes dark; otherwise the gold press below
    // could not show it lighting up again.
    index.items[1].animator->GetObject().GetComponent<Button>()->Press();
    Frames(3);
    EXPECT_TRUE(index.items[1].animator->TabActive());
    EXPECT_FALSE(index.items[0].animator->TabActive());
    index.items[0].subs[3].animator->GetObject().GetComponent<Button>()->Press();  // gold
    Frames(3);
    // A lit level entry keeps its parent lit as well, while the other levels stay dark.
    EXPECT_TRUE(index.items[0].animator->TabActive());
    EXPECT_TRUE(index.items[0].subs[3].animator->TabActive());
    EXPECT_FALSE(index.items[0].subs[0].animator->TabActive());
    // The title and the frame go to the backend; the title screen stays on the device.
    EXPECT_TRUE(FramesUntil([&] { return uploads.load() == 2; }));
    Picture("collection-cosmetics-chosen");
}

TEST_F(CollectionScene, RelicsShowTheirProgressAndLeadToTheirStories) {
    StoryUnlockStorage story(save);
    story.Unlock("R2-1");
    story.Unlock("R2-2");
    CollectionManager* m = Open();
    ASSERT_NE(m, nullptr);
    Show(*m, 5);
    RelicItemManager& r = *m->relicItemManager;
    ASSERT_FALSE(r.RelicItemMap.empty());
    EXPECT_EQ(r.RelicItemMap.front().first, "old_sensor_parts");
    // The caption and the cover tell the same progress in two forms: "50%" goes with a fill of
    // 0.5.
    EXPECT_EQ(r.RelicItemMap.front().second.caption->Text(), "50%");
    EXPECT_FLOAT_EQ(r.RelicItemMap.front().second.progressCover->fillAmount, 0.5f);
    for (const auto& [id, entry] : r.RelicItemMap) EXPECT_NE(id, "music_box");  // not earned
    EXPECT_EQ(r.relicCompleteState->Text(), "50%");
    // No relic was selected by the test, so the page has picked its first entry itself. The
    // chapter key arrives through the recording callback and no chapter is opened.
    r.EnterStory();
    EXPECT_EQ(entered, std::vector<std::string>{"side_generator"});
    r.Select("weilan_device");  // not owned: no entry, nothing changes
    EXPECT_EQ(r.lastSelectedRelicId, "old_sensor_parts");
    Picture("collection-relics");
}

TEST_F(CollectionScene, TheArchiveShowsEveryRelicAndCharacterAndOpensTheirPages) {
    StoryUnlockStorage(save).Unlock("1-1");  // Zorv joins
    SkinUnlockStorage(save).Unlock("vuderi/update");
    DictStorage dict(save);
    dict.SetCurrentCharacter("vuderi");
    dict.SetActiveSkin("vuderi", "vuderi/update");
    CollectionManager* m = Open();
    ASSERT_NE(m, nullptr);
    Show(*m, CollectionManager::kArchivePage);
    ASSERT_TRUE(m->relicGrid);
    // Every relic, found or not.
    ASSERT_EQ(m->relicGrid->ChildCount(), m->sources->relics->relics.size());
    for (const auto& child : m->relicGrid->Children()) EXPECT_TRUE(child->ActiveSelf()) << child->Name();

    // The map keeps pointers into m->characters and is still used after later page switches, so
    // the manager must keep those elements in place.
    std::map<std::string, const CollectionManager::Character*> byId;
    for (const auto& c : m->characters) byId[c.id] = &c;
    ASSERT_TRUE(byId.contains("vuderi") && byId.contains("zorv") && byId.contains("corian"));
    auto interactable = [](const CollectionManager::Character& c) {
        return c.previewRoot->GetObject().GetComponent<Button>()->Interactable();
    };
    // The one in use is framed as such and shows the skin it wears; one not met is dark and cannot be opened.
    EXPECT_EQ(byId["vuderi"]->previewRoot->color, m->charBackActive);
    EXPECT_EQ(byId["vuderi"]->FrontImage()->color, m->charFrontActive);
    const auto& vuderi = *byId["vuderi"];
    ASSERT_EQ(vuderi.skinIds, (std::vector<std::string>{"vuderi/default", "vuderi/update"}));
    // The two previews must differ, or the next check would pass with the wrong skin shown.
    EXPECT_NE(vuderi.skinPreviews[1], vuderi.skinPreviews[0]);
    EXPECT_EQ(vuderi.PreviewImage()->GetObject().GetComponent<AssetPicture>()->Key(), vuderi.skinPreviews[1]);
    EXPECT_EQ(byId["zorv"]->previewRoot->color, m->charBackInactive);
    EXPECT_TRUE(interactable(*byId["zorv"]));
    EXPECT_FALSE(interactable(*byId["corian"]));
    EXPECT_EQ(byId["corian"]->PreviewImage()->GetObject().GetComponent<AssetPicture>()->loadedColor, m->pureColor);
    EXPECT_EQ(byId["vuderi"]->NameText()->Text(), "Vuderi");
    Picture("collection-archive");

    byId["zorv"]->previewRoot->GetObject().GetComponent<Button>()->Press();
    Frames(20);
    EXPECT_EQ(m->tabIndex, CollectionManager::kProfilePage);
    EXPECT_EQ(m->profileName->Text(), "Zorv");
    EXPECT_NE(m->profileIntroduction->Text().find("astronomer"), std::string::npos);
    // The profile shows the skin as one whole picture.
    EXPECT_EQ(m->profilePicture->GetObject().GetComponent<AssetPicture>()->Key(), "character/skin/zorv/default/preview");
    Picture("collection-profile");

    // Back in the archive after another character was put in use: the frames follow.
    DictStorage(save).SetCurrentCharacter("zorv");
    Show(*m, CollectionManager::kArchivePage);
    EXPECT_EQ(byId["zorv"]->previewRoot->color, m->charBackActive);
    EXPECT_EQ(byId["vuderi"]->previewRoot->color, m->charBackInactive);
    // A relic leads to its page, and to its chapter when one is named after it.
    Object* butterfly = m->relicGrid->FindChild("butterfly");
    ASSERT_NE(butterfly, nullptr);
    butterfly->GetComponent<Button>()->Press();
    Frames(20);
    EXPECT_EQ(m->tabIndex, CollectionManager::kRelicPage);
    EXPECT_EQ(m->relicName->Text(), "Paper Butterfly");
    EXPECT_FALSE(m->relicDescription->Text().empty());
    EXPECT_EQ(m->relicImage->GetObject().GetComponent<AssetPicture>()->Key(), "relic/butterfly");
    Picture("collection-relic-page");
}

}  // namespace
}  // namespace zv
