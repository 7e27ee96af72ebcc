/*
 * Drives a tabbed screen that presents a player's saved progress: play statistics, counts per
 * difficulty, a relic archive and character profiles. Start reads the save through `sources`,
 * fills the labels and then asks SwitchTab for the opening page. Clicking a relic or a character
 * fills a detail page first and then goes through the same SwitchTab, whose CrossFade routine
 * shares switchTabAnimateProgress with it as a lock. The play-count overlay has a lock of its own,
 * `cache`. Preview mode works on a clone of the character picture, and OutCharacterPreviewMode has
 * to follow EnterCharacterPreviewMode to destroy that clone and bring the hidden objects back.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "collection/collection/collection_scene.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "collection/widgets/asset_picture.h"
#include "collection/widgets/scene_exit.h"
#include "collection/widgets/touch_input_handler.h"
#include "content/catalogue/difficulty.h"
#include "content/catalogue/song_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/progress_storages.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "online/backend/backend_api.h"
#include "progress/player_helper.h"
#include "ui/common/ui_text.h"
#include "collection/skins/skin.h"
#include "ui/dialogs/dialogs.h"
#include "engine/scene/prefab.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv {

using ui::UiText;

namespace {
// Quadratic ease-out for p from 0 to 1: fast at first, flat at the end. At p = 0.5 the factor is 2
// * 0.5 - 0.25 = 0.75, so three quarters of the way is already covered. Past 1 the curve turns
// back, so callers must clamp p.
float EaseOut(float from, float to, float p) { return from + (to - from) * (2.0f * p - p * p); }

// Yields a null JSON value when there is no asset service or no text under the key. Parsing runs
// with exceptions turned off, so malformed text comes back as a discarded value instead of
// throwing. The FromJson functions that take the result therefore have to cope with both.
nlohmann::ordered_json ReadTable(World& world, const char* key) {
    Assets* assets = world.TryService<Assets>();
    if (!assets) return nullptr;
    const auto text = assets->ReadNow(key);
    if (!text) return nullptr;
    return nlohmann::ordered_json::parse(*text, nullptr, false);
}
}  // namespace

// Collects what the manager needs from the world and the global singletons. The services are
// looked up with TryService, so `api` and `preferences` may be null, and playerId keeps its
// default when nobody is signed in or the player has no id callback.
CollectionSources CollectionSources::FromWorld(World& world) {
    CollectionSources s;
    s.save = DbLifetime::Service().save;
    s.skins = SkinManager::Instance();
    s.api = world.TryService<BackendAPI>();
    s.preferences = world.TryService<Preferences>();
    if (auto* player = world.TryService<SignedInPlayer>(); player && player->id) s.playerId = player->id();
    s.characters = std::make_shared<CharacterTable>(CharacterTable::FromJson(ReadTable(world, CharacterTable::kTableKey)));
    s.relics = std::make_shared<RelicTable>(RelicTable::FromJson(ReadTable(world, "meta/relics")));
    // The two scene-changing callbacks keep this raw pointer, so they must not be called after the
    // world is gone.
    World* w = &world;
    s.enterChapter = [w](const std::string& key) {
        // The choice has to be stored before LeaveTo, because the global info is what carries it
        // over to the next scene.
        if (auto* info = GlobalStaticInfo::Instance()) info->selectedChapter = key;
        LeaveTo(*w, "Scenes/StoryChapter");
    };
    s.enterCarnival = [w] {
        if (auto* info = GlobalStaticInfo::Instance()) {
            info->selectTrackArrangedAlbumType = 0;
            info->carnivalSignal = ECarnivalSignal::Reentrance;
        }
        LeaveTo(*w, "Scenes/UI");
    };
    s.hint = [](const std::string& title, const std::string& body) {
        ui::Dialogs::ConfirmNormally(UiText(title), UiText(body), {});
    };
    return s;
}

// Needs `sources` and its save to be set, as both are used without a check. The order matters: the
// unlock pass comes before FillPlayData counts the collection, and the pages get their starting
// state before SwitchTab is asked to change it.
void CollectionManager::Start() {
    if (auto* music = GetWorld().TryService<MenuMusicControl>(); music && music->setTarget) music->setTarget(1.0f);
    SaveState& save = *sources->save;
    // Skins every player owns.
    if (sources->skins) {
        SkinManager* skins = sources->skins;
        SkinUnlockStorage unlocks(save);
        // The helper is a temporary that lives until the end of this statement, so the callback
        // may hold `unlocks` by reference. It gives the helper the names of the skins that belong
        // to one character.
        PlayerHelper(save, nullptr, nullptr, [skins, &unlocks](const std::string& character) {
            std::vector<std::string> ids;
            for (Skin* skin : skins->SkinsOfCharacter(character, true, unlocks)) ids.push_back(skin->name);
            return ids;
        }).AutoSkinUnlockInvariance();
    }
    if (totalPlayTime) totalPlayTime->SetText(GreyPadded(PlayTimeText(PlaytimeStorage(save).GetTotal()), 10));
    // Summed as long long, so adding up many records does not run into the 32-bit limit.
    long long score = 0;
    for (const auto& record : BestScoreStorage(save.bestScores).AllRecords(false)) score += record->score;
    if (totalScore) totalScore->SetText(GreyPadded(std::to_string(score), 9));
    FillPlayData();
    RefreshDifficulty();
    for (auto& button : tabButtons)
        if (button)
            if (auto* shape = button->GetComponent<kit::PanelShape>()) shape->look = kit::PanelLook::Plain();
    int first = 0;
    // The requested tab is a one-time message from another scene. It is reset to PlayInfo once
    // read, so the next visit opens on the default page unless someone asks again.
    if (auto* info = GlobalStaticInfo::Instance()) {
        first = static_cast<int>(info->initTabInCollectionScene);
        info->initTabInCollectionScene = CollectionSceneTab::PlayInfo;
    }
    // Page 0 starts out visible and taking input, the others transparent and inert. This must
    // agree with tabIndex = 0 below, since SwitchTab fades out whatever page tabIndex names.
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i]) continue;
        tabs[i]->alpha = i == 0 ? 1.0f : 0.0f;
        tabs[i]->blocksRaycasts = tabs[i]->interactable = i == 0;
    }
    tabIndex = 0;
    // The archive shows every relic, found or not, and every character.
    if (relicGrid)
        for (const auto& child : relicGrid->Children()) child->SetActive(true);
    RefreshCharacters();
    // With `first` at 0 this only highlights the button, because page 0 is already showing. Any
    // other valid page is cross-faded in from page 0.
    SwitchTab(first);
    if (EnterPreviewModeButton) EnterPreviewModeButton->SetActive(first == 1);
}

// Gathers the inputs for ComputeCollection from the save, the skin registry and the backend, then
// writes the results into label slots whose order is fixed. Start calls it once, so later changes
// to the save do not show up here by themselves.
void CollectionManager::FillPlayData() {
    SaveState& save = *sources->save;
    StatsSources in;
    in.songs = SongMeta::CommonInstance();
    if (sources->skins)
        for (const auto& skin : sources->skins->Skins()) in.registrySkins.push_back(skin.name);
    in.ownedTitles = static_cast<int>(OwnedStyles(sources->api, EStyleType::Title).size());
    in.ownedBackgrounds = static_cast<int>(OwnedStyles(sources->api, EStyleType::Background).size());
    in.titleScreensSelectable = static_cast<int>(TapToStartSelectionIds(save).size());
    in.titleScreenPreviews = static_cast<int>(TapToStartPreviews().size());

    // The most played tracks first.
    const auto played = MostPlayed(BestScoreStorage(save.bestScores).AllRecords(true));
    for (size_t i = 0; i < mostPlayTrackImages.size(); ++i) {
        if (!mostPlayTrackImages[i]) continue;
        // Made transparent before the check below, so a slot without a track stays invisible. With
        // two played tracks and three slots, slot 2 stops here and its count label and mask are
        // left alone.
        mostPlayTrackImages[i]->color = Color{1, 1, 1, 0};
        if (i >= played.size()) continue;
        if (auto* picture = mostPlayTrackImages[i]->GetObject().GetComponent<AssetPicture>()) picture->Show(played[i].first + "/cover");
        if (i < mostPlayTrackTotalTimes.size() && mostPlayTrackTotalTimes[i])
            mostPlayTrackTotalTimes[i]->SetText(std::to_string(played[i].second));
        if (i < mostPlayTrackTotalTimesMask.size() && mostPlayTrackTotalTimesMask[i]) mostPlayTrackTotalTimesMask[i]->SetActive(true);
        // Reached only for a filled slot, so the hit box is not enabled here for a player without
        // any played track.
        if (mostPlayTrackTotalTimesHitBox) mostPlayTrackTotalTimesHitBox->SetInteractable(true);
    }

    stats = ComputeCollection(save, in);
    // The order here is the order of the label slots: story is slot 0 and titleScreen slot 7. Slot
    // 8 holds the rating and is written separately, so collectionTexts needs at least nine
    // entries.
    const std::array<Collected, 8> fractions = {stats.story, stats.track, stats.chart, stats.skin,
                                                stats.character, stats.frame, stats.title, stats.titleScreen};
    for (size_t i = 0; i < fractions.size(); ++i) {
        if (!collectionTexts[i]) continue;
        collectionTexts[i]->SetText(FractionText(fractions[i].count, fractions[i].total));
        if (fractions[i].Full()) collectionTexts[i]->color = kFullColor;
    }
    if (collectionTexts[8]) collectionTexts[8]->SetText(RatingText(DictStorage(save).Rating()));
}

// Redraws the difficulty panel for currentDifficulty. A negative value means all difficulties
// together and is passed on to ComputeDifficulty as it is; any other value must be a valid index
// into theme::kDifficulty and a valid EDifficulty.
void CollectionManager::RefreshDifficulty() {
    const int d = currentDifficulty;
    if (difficultyButtonLine) difficultyButtonLine->color = d < 0 ? theme::kText : theme::kDifficulty[static_cast<size_t>(d)];
    if (difficultyButtonText)
        difficultyButtonText->SetText(d < 0 ? "ALL" : std::string(ShortName(static_cast<EDifficulty>(d))));
    const DifficultyStats s = ComputeDifficulty(*sources->save, SongMeta::CommonInstance(), d);
    const GradeBar bar = ComputeGradeBar(s.grades, barWidth);
    for (size_t i = 0; i < 8; ++i) {
        if (difficultyBarRects[i]) {
            difficultyBarRects[i]->sizeDelta.x = bar.width[i];
            difficultyBarRects[i]->anchoredPosition = {bar.x[i], 0.0f};
        }
        // Labels that should not show are hidden through their alpha, so the objects stay active
        // and the next refresh can bring them back.
        if (difficultyBarLabels[i]) difficultyBarLabels[i]->color = theme::kText.WithAlpha(bar.labelShown[i] ? 1.0f : 0.0f);
    }
    if (infShineBarRect) {
        infShineBarRect->sizeDelta.x = bar.infWidth;
        if (auto* image = infShineBarRect->GetObject().GetComponent<Image>())
            image->color = Color{1, 1, 1, bar.infShown ? 1.0f : 0.0f};
    }
    // The order must match the slots of difficultyTexts. The first two values are plain padded
    // numbers; the other six are compared with s.total below.
    const std::array<long long, 8> values = {s.plays, s.decrypted, s.clear, s.fullCombo, s.allDecrypted,
                                             s.aa, s.aaa, s.inf};
    for (size_t i = 0; i < 8; ++i) {
        if (!difficultyTexts[i]) continue;
        if (i == 0) difficultyTexts[i]->SetText(GreyPadded(std::to_string(values[i]), 9));
        else if (i == 1) difficultyTexts[i]->SetText(GreyPadded(std::to_string(values[i]), 18));
        else {
            difficultyTexts[i]->SetText(std::to_string(values[i]));
            // The colour is written in both cases because the labels are reused. If one difficulty
            // has 50 of 50 and the next 20 of 50, the label has to lose the full colour again.
            difficultyTexts[i]->color = values[i] == s.total ? kFullColor : theme::kText;
        }
    }
}

void CollectionManager::NextDifficulty() {
    // The zv:: prefix is needed: inside this method the plain name would find the member, which
    // takes no argument, and not the free function.
    currentDifficulty = zv::NextDifficulty(currentDifficulty);
    RefreshDifficulty();
}

// Starts the move to another page. Button highlights change at once, while tabIndex keeps the old
// page until CrossFade has finished. Indexes out of range and empty page slots are ignored.
void CollectionManager::SwitchTab(int newTabIndex) {
    // Progress below 1 means a fade is still running. A second one would work on the same alphas
    // and start from a tabIndex that is not yet up to date, so the request is dropped, not queued.
    if (switchTabAnimateProgress < 1.0f) return;
    if (newTabIndex < 0 || newTabIndex >= static_cast<int>(tabs.size()) || !tabs[static_cast<size_t>(newTabIndex)]) return;
    auto mark = [this](int index, bool on) {
        if (index < 0 || index >= static_cast<int>(tabButtons.size()) || !tabButtons[static_cast<size_t>(index)]) return;
        if (auto* shape = tabButtons[static_cast<size_t>(index)]->GetComponent<kit::PanelShape>())
            shape->look = on ? kit::PanelLook::Selected() : kit::PanelLook::Plain();
    };
    // No fade is needed, but the highlight still is: Start has just set the buttons to Plain and
    // relies on this branch when the opening page is page 0.
    if (newTabIndex == tabIndex) {
        mark(tabIndex, true);
        return;
    }
    CanvasGroup& old = *tabs[static_cast<size_t>(tabIndex)];
    // The old page stops taking input before the fade begins, and the new one accepts it only
    // after the fade ends, so neither can be clicked while both are partly visible.
    old.blocksRaycasts = false;
    old.interactable = false;
    if (EnterPreviewModeButton)
        if (auto* button = EnterPreviewModeButton->GetComponent<Button>()) button->SetInteractable(false);
    mark(tabIndex, false);
    mark(newTabIndex, true);
    // The archive shows the skins in use as they are now, after any change on the characters page.
    if (newTabIndex == kArchivePage) RefreshCharacters();
    StartRoutine(CrossFade(tabIndex, newTabIndex));
}

// Fades two pages over kSwitchSeconds and then commits the change. Progress below 1 keeps
// SwitchTab closed, so stopping this routine halfway would leave the tabs locked.
Routine CollectionManager::CrossFade(int from, int to) {
    switchTabAnimateProgress = 0.0f;
    CanvasGroup* oldGroup = tabs[static_cast<size_t>(from)].TryGet();
    CanvasGroup* newGroup = tabs[static_cast<size_t>(to)].TryGet();
    while (true) {
        // The clamp makes the last step land exactly on 1, which gives the alphas their exact end
        // values and lets SwitchTab accept requests again.
        switchTabAnimateProgress =
            std::clamp(switchTabAnimateProgress + static_cast<float>(GetWorld().Time().deltaTime) / kSwitchSeconds, 0.0f, 1.0f);
        const float p = switchTabAnimateProgress;
        // Both pages use the same curve, so their alphas add up to 1: at p = 0.5 the new page is
        // at 0.75 and the old one at 0.25.
        if (newGroup) newGroup->alpha = EaseOut(0.0f, 1.0f, p);
        if (oldGroup) oldGroup->alpha = EaseOut(1.0f, 0.0f, p);
        if (p >= 1.0f) break;
        co_await NextFrame{};
    }
    if (newGroup) newGroup->blocksRaycasts = newGroup->interactable = true;
    if (EnterPreviewModeButton) {
        // The preview button belongs to page 1 alone. It becomes clickable again here, after
        // SwitchTab disabled it for the length of the fade.
        EnterPreviewModeButton->SetActive(to == 1);
        if (auto* button = EnterPreviewModeButton->GetComponent<Button>()) button->SetInteractable(true);
    }
    tabIndex = to;
}

// The text is rebuilt on each update, so flipping isIdHidden is enough to change it. The mask is
// always eight asterisks and so does not reveal how long the id is.
void CollectionManager::Update() {
    if (!id) return;
    if (isIdHidden) id->SetText("ID: ******** (" + UiText("collection_click_to_display") + ")");
    else id->SetText("ID: " + sources->playerId + " (" + UiText("collection_click_to_hide") + ")");
}

// Toggles the play counts over the covers. `cache` is true while no fade is running; it is cleared
// here and set again by FadeCount, so clicks during a fade do nothing.
void CollectionManager::PlayedTrackTimesAni() {
    if (!cache || mostPlayTrackTotalTimes.empty() || !mostPlayTrackTotalTimes[0]) return;
    // Slot 0 decides the direction for all slots, which keeps them in step: if its count is
    // visible, all of them fade out.
    const bool shown = mostPlayTrackTotalTimes[0]->GetObject().ActiveInHierarchy();
    cache = false;
    bool any = false;
    for (size_t i = 0; i < 3 && i < mostPlayTrackTotalTimes.size(); ++i) {
        if (!mostPlayTrackTotalTimes[i] || mostPlayTrackTotalTimes[i]->Text().empty()) continue;
        any = true;
        StartRoutine(FadeCount(i, !shown));
    }
    // Without a started fade nothing would set the flag again, and later clicks would be ignored
    // for good.
    if (!any) cache = true;
}

// Fades one count and its dark mask in or out over 0.2 seconds. Both objects are held by reference
// across frames, so they must stay alive until the routine ends.
Routine CollectionManager::FadeCount(size_t slot, bool in) {
    Object& mask = *mostPlayTrackTotalTimesMask[slot];
    Label& text = *mostPlayTrackTotalTimes[slot];
    Image* maskImage = mask.GetComponent<Image>();
    if (in) {
        // Switched on before the fade, as its frames could not be seen on inactive objects. Fading
        // out does the reverse and deactivates them only at the end.
        mask.SetActive(true);
        text.GetObject().SetActive(true);
    }
    for (float t = 0.0f;; t += static_cast<float>(GetWorld().Time().deltaTime)) {
        const float p = std::clamp(t / 0.2f, 0.0f, 1.0f);
        const float e = p * p;  // quadratic ease-in
        const float shown = in ? e : 1.0f - e;
        // The mask follows the eased value up to 0.75 opacity, the text follows plain time.
        // Halfway in, p = 0.5 gives e = 0.25, so the mask is at 0.1875 and the text at 0.5;
        // halfway out the mask is at 0.5625.
        if (maskImage) maskImage->color = Color{0, 0, 0, 0.75f * shown};
        text.color = Color{1, 1, 1, in ? p : 1.0f - p};
        if (p >= 1.0f) break;
        co_await NextFrame{};
    }
    cache = true;
    if (!in) {
        mask.SetActive(false);
        text.GetObject().SetActive(false);
    }
}

// Hides the normal screen and shows a large copy of the current character picture. The way out is
// shown before the check for a picture, so the player can return even when there is nothing to
// copy.
void CollectionManager::EnterCharacterPreviewMode() {
    log::Info("Enter the Character Preview Mode");
    for (auto& object : CloseSceneObjects) {
        if (!object) continue;
        // Objects with a CanvasGroup stay active and are only made invisible and inert; the rest
        // are deactivated. OutCharacterPreviewMode makes the same distinction, so the two loops
        // must be changed together.
        if (auto* group = object->GetComponent<CanvasGroup>()) group->alpha = 0.0f, group->interactable = false;
        else object->SetActive(false);
    }
    if (OutPreviewModeButton) OutPreviewModeButton->SetActive(true);
    if (RotationBtn) RotationBtn->SetActive(true);
    if (!characterTabManager || !characterTabManager->currentTachie || !UIExpandCanvas) return;
    // Works on a clone so that moving, scaling and turning it leaves the picture on the page
    // untouched. CurrentTachie keeps hold of it until OutCharacterPreviewMode destroys it.
    Object& copy = CloneObject(*characterTabManager->currentTachie, UIExpandCanvas.TryGet());
    CurrentTachie = &copy;
    auto* rect = copy.GetComponent<RectTransform>();
    if (rect) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->anchoredPosition = {0.0f, 0.0f};
        rect->sizeDelta = {rect->sizeDelta.x, 2560.0f};
    }
    // Together with the height of 2560 set above, the scale makes the picture 2560 * 0.6 = 1536
    // units tall in its parent.
    copy.GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    if (auto* group = copy.GetComponent<CanvasGroup>()) group->alpha = 1.0f;
    if (touchInput) {
        touchInput->currentTachie = &copy;
        touchInput->rectTransform = rect;
        // Enabled last, once the handler has its target and rectangle.
        touchInput->SetEnabled(true);
    }
}

// CurrentRotation tells which way the next call turns the picture, not how it stands now. With the
// flag true, a call sets 90 degrees and leaves it false; the call after that sets 0 and leaves it
// true.
void CollectionManager::SetHVScreen() {
    if (CurrentTachie) CurrentTachie->GetTransform().SetLocalEuler({0.0f, 0.0f, CurrentRotation ? 90.0f : 0.0f});
    CurrentRotation = !CurrentRotation;
}

void CollectionManager::OutCharacterPreviewMode() {
    log::Info("Out the Character Preview Mode");
    if (OutPreviewModeButton) OutPreviewModeButton->SetActive(false);
    if (RotationBtn) RotationBtn->SetActive(false);
    // Clearing the flag and then calling SetHVScreen turns the picture upright and leaves the flag
    // true, so the first press of the rotation button in the next preview turns to 90 degrees.
    CurrentRotation = false;
    SetHVScreen();
    if (CurrentTachie) GetWorld().Destroy(*CurrentTachie);
    CurrentTachie = nullptr;
    if (touchInput) {
        touchInput->currentTachie = nullptr;
        touchInput->SetEnabled(false);
    }
    for (auto& object : CloseSceneObjects) {
        if (!object) continue;
        // Restores fixed values, full alpha and interactable, not the ones found on entering.
        // CloseSceneObjects should therefore list objects that are normally fully visible and
        // active.
        if (auto* group = object->GetComponent<CanvasGroup>()) group->alpha = 1.0f, group->interactable = true;
        else object->SetActive(true);
    }
}

// Only starts a sync, and only when a backend is present; no scene change happens here.
void CollectionManager::BackHit() {
    if (sources->api) sources->api->StartKVSync(nullptr, false, 0, 0);
}

// --- The archive -------------------------------------------------------------------------------------------------

Label* CollectionManager::Character::NameText() const {
    // This lookup and the two after it depend on the child names "name", "ia" and "cov" under
    // previewRoot. They return null when the root, the child or the component is absent, so
    // callers must check.
    Object* child = previewRoot ? previewRoot->GetObject().FindChild("name") : nullptr;
    return child ? child->GetComponentInChildren<Label>(true) : nullptr;
}
Image* CollectionManager::Character::PreviewImage() const {
    Object* child = previewRoot ? previewRoot->GetObject().FindChild("ia") : nullptr;
    return child ? child->GetComponent<Image>() : nullptr;
}
Image* CollectionManager::Character::FrontImage() const {
    Object* child = previewRoot ? previewRoot->GetObject().FindChild("cov") : nullptr;
    return child ? child->GetComponent<Image>() : nullptr;
}

// The object's name is the relic's key, so renaming an entry breaks its texts and its chapter. An
// entry named "x" uses "relic_x_name", "relic_x_desc" and the chapter "relic_x".
void CollectionManager::ClickRelic(Object& entry) {
    const std::string key = entry.Name();
    if (relicName) relicName->SetText(UiText("relic_" + key + "_name"));
    if (relicDescription) relicDescription->SetText(UiText("relic_" + key + "_desc"));
    if (relicImage) {
        Object* first = entry.Child(0);
        Image* shown = first ? first->GetComponent<Image>() : nullptr;
        AssetPicture* source = first ? first->GetComponent<AssetPicture>() : nullptr;
        // Prefers passing on the asset key when both sides have an AssetPicture, and otherwise
        // copies the sprite that the entry is showing.
        if (auto* picture = relicImage->GetObject().GetComponent<AssetPicture>(); picture && source)
            picture->Show(source->Key());
        else if (shown)
            relicImage->SetSprite(shown->sprite);
    }
    SwitchTab(kRelicPage);
    // A relic without a chapter is tolerated: the lookup may throw, but the page has been
    // requested by then, so the failure is only logged.
    try {
        const auto& chapter = StoryMeta::GetAnyChapter("relic_" + key);
        if (auto* info = GlobalStaticInfo::Instance()) info->selectedChapter = chapter.key;
    } catch (const std::exception& e) {
        log::Warning("Relic '{}' leads to no chapter: {}", key, e.what());
    }
}

// Returns null only when there is no skin manager, since the free function it calls returns a
// reference. A character missing from the table is passed on as a null meta.
Skin* CollectionManager::ActiveSkinWithFallback(const std::string& characterId) {
    if (!sources->skins) return nullptr;
    const CharacterMeta* meta = sources->characters ? sources->characters->Find(characterId) : nullptr;
    return &zv::ActiveSkinWithFallback(*sources->save, *sources->skins, meta, characterId, true);
}

// Brings the archive entries in line with the save: name, picture of the active skin, locked tint
// and highlight of the character in use. It can be repeated at will, and SwitchTab runs it before
// showing the archive.
void CollectionManager::RefreshCharacters() {
    SaveState& save = *sources->save;
    SkinManager* skins = sources->skins;
    SkinUnlockStorage unlocks(save);
    // The helper keeps a callback that refers to `unlocks`, so `unlocks` has to be declared first
    // and outlive it. Without a skin manager the callback reports no skins.
    PlayerHelper helper(save, nullptr, nullptr, [skins, &unlocks](const std::string& character) {
        std::vector<std::string> ids;
        if (skins)
            for (Skin* skin : skins->SkinsOfCharacter(character, true, unlocks)) ids.push_back(skin->name);
        return ids;
    });
    const std::string current = DictStorage(save).CurrentCharacter().value_or("vuderi");
    for (Character& entry : characters) {
        if (Label* name = entry.NameText()) name->SetText(UiText(entry.nameUntranslated));
        Image* preview = entry.PreviewImage();
        if (Skin* skin = ActiveSkinWithFallback(entry.id); skin && preview) {
            auto at = std::find(entry.skinIds.begin(), entry.skinIds.end(), skin->name);
            if (at != entry.skinIds.end()) {
                // skinIds and skinPreviews are parallel lists, so the skin's position in one picks
                // the picture in the other. A skin that is not listed leaves the picture as it is,
                // and comparing keys avoids showing the same picture again.
                const auto index = static_cast<size_t>(at - entry.skinIds.begin());
                if (auto* picture = preview->GetObject().GetComponent<AssetPicture>();
                    picture && index < entry.skinPreviews.size() && picture->Key() != entry.skinPreviews[index])
                    picture->Show(entry.skinPreviews[index]);
            }
        }
        const bool unlocked = helper.IsCharacterUnlocked(entry.id);
        // A locked character is not highlighted even if the save names it as current.
        const bool inUse = unlocked && entry.id == current;
        if (preview) {
            preview->material = nullptr;
            // The tint is handed to the picture component as loadedColor and put on the image
            // directly only if a sprite is already there.
            if (auto* picture = preview->GetObject().GetComponent<AssetPicture>())
                picture->loadedColor = unlocked ? Color{1, 1, 1, 1} : pureColor;
            if (preview->sprite) preview->color = unlocked ? Color{1, 1, 1, 1} : pureColor;
        }
        if (Image* front = entry.FrontImage()) front->color = inUse ? charFrontActive : charFrontInactive;
        if (entry.previewRoot) {
            entry.previewRoot->color = inUse ? charBackActive : charBackInactive;
            if (auto* button = entry.previewRoot->GetObject().GetComponent<Button>()) button->SetInteractable(unlocked);
        }
    }
}

// Finds the character by the address of its previewRoot image, so the caller must pass that very
// image and not a copy. If nothing matches, the texts stay as they are but the profile page is
// still requested.
void CollectionManager::ClickCharacter(const Image& entry) {
    const Character* found = nullptr;
    for (const Character& c : characters)
        if (c.previewRoot.TryGet() == &entry) found = &c;
    if (found) {
        if (profileName) profileName->SetText(UiText(found->nameUntranslated));
        if (profileIntroduction) profileIntroduction->SetText(UiText(found->introductionUntranslated));
        std::string credit = found->illustrator;
        // The list size stands for "no listed skin", which is also what the search below gives
        // when it fails. With three ids, a skin in second place gives 1 and an unknown one gives
        // 3. The bounds checks reject 3 as long as the override and preview lists are no longer
        // than skinIds.
        size_t index = found->skinIds.size();
        if (Skin* skin = ActiveSkinWithFallback(found->id)) {
            index = static_cast<size_t>(std::find(found->skinIds.begin(), found->skinIds.end(), skin->name) -
                                        found->skinIds.begin());
            // An override of nothing but spaces and tabs counts as absent, so the character's own
            // illustrator is credited.
            if (index < found->skinIllustratorOverrides.size() &&
                found->skinIllustratorOverrides[index].find_first_not_of(" \t") != std::string::npos)
                credit = found->skinIllustratorOverrides[index];
        }
        if (profileCredits) profileCredits->SetText(UiText("illustration") + UiText("colon_with_blank") + credit);
        if (profilePicture)
            if (auto* picture = profilePicture->GetObject().GetComponent<AssetPicture>(); picture && index < found->skinPreviews.size())
                picture->Show(found->skinPreviews[index]);
    }
    SwitchTab(kProfilePage);
}

}  // namespace zv
