/*
 * Runs the character page: a scrolling list of characters, the skins of the one shown, the picture
 * and texts of the selected skin, and the button that puts it in use. Start builds the list, waits
 * a frame and scrolls to the character in use; after that Update turns the scroll position into an
 * index and rebuilds the skin rows when it changes. RefreshSkinList leads to RefreshSkinDetail and
 * RefreshTachie, which swaps the picture with a fade. Pressing a row only records the choice for
 * its character; UseSkin is called from the use button alone.
 */
#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "collection/collection/collection_scene.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "collection/widgets/asset_picture.h"
#include "collection/widgets/magnet_scroll_rect.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/assets/assets.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "ui/common/game_extensions.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/theme.h"

namespace zv {

using ui::UiText;

namespace {

// Lets skins look up their names in the interface texts; a key whose text is empty counts as
// missing.
struct UiSkinTexts final : SkinTexts {
    bool Exists(std::string_view key) const override { return !UiText(key).empty(); }
    std::string Item(std::string_view key) const override { return UiText(key); }
};

Object& Child(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0}) {
    Object& child = parent.AddChild(name);
    auto& rect = child.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return child;
}

}  // namespace

// Made on first use. While the world has no Assets service this returns null and tries again on
// the next call, so callers must test the result.
SpriteSource* CharacterTabManager::Sprites() {
    if (!sprites_) {
        Assets* assets = GetWorld().TryService<Assets>();
        if (!assets) return nullptr;
        sprites_ = std::make_unique<AssetsSpriteSource>(*assets);
    }
    return sprites_.get();
}

// Gives an empty id when no entry has the current index, as with an empty list; RefreshSkinList
// stops on that.
std::string CharacterTabManager::CurrentDisplayCharacterId() const {
    for (const auto& [key, entry] : CharacterItemMap)
        if (entry.index == currentDisplayCharacterIndex) return key;
    return {};
}

void CharacterTabManager::Start() { StartRoutine(PageStart()); }

Routine CharacterTabManager::PageStart() {
    SaveState& save = *sources->save;
    // The use button's callback has the same fallback, so with nothing saved it clears the very
    // mark that was drawn here.
    usingCharacterId = DictStorage(save).CurrentCharacter().value_or("vuderi");
    if (characterName) characterName->SetText("-");
    if (characterIntroduction) characterIntroduction->SetText("-");
    // Needs usingCharacterId to be set already, since that decides which entry shows its mark.
    InitializeCharacterList();
    characterOwnCount = static_cast<int>(CharacterItemMap.size());
    RefreshSkinList();
    co_await NextFrame{};
    // The list opens at the character in use, or at its first entry when that one is not listed.
    currentDisplayCharacterIndex = 0;
    for (const auto& [key, entry] : CharacterItemMap)
        if (key == usingCharacterId) currentDisplayCharacterIndex = entry.index;
    const int count = characterOwnCount;
    // The scroll position counts from the opposite end to the index: of 5 entries, index 1 is
    // passed on as 3. Update mirrors it back in the same way, and the two must stay in step.
    if (characterScrollRect && count > 0)
        characterScrollRect->SetVerticalNormalizedPosition(ui::Divide01(count - 1 - currentDisplayCharacterIndex, count));
    // Marks this index as handled, since the refresh below does its work; otherwise Update would
    // rebuild the rows once more.
    lastFrameDisplayCharacterIndex = currentDisplayCharacterIndex;
    RefreshSkinList();
    // Set last, because Update would otherwise replace the index with one read from a scroll
    // position that is not yet in place.
    started_ = true;
}

void CharacterTabManager::Update() {
    if (!started_ || !characterScrollRect || characterOwnCount == 0) return;
    const int count = characterOwnCount;
    currentDisplayCharacterIndex =
        count - 1 - ui::ToDivideIndex(characterScrollRect->VerticalNormalizedPosition(), count);
    // A refresh destroys and recreates every row and may build a new picture, so it runs when the
    // index changes and not on each frame of scrolling.
    if (currentDisplayCharacterIndex != lastFrameDisplayCharacterIndex) {
        lastFrameDisplayCharacterIndex = currentDisplayCharacterIndex;
        RefreshSkinList();
    }
}

void CharacterTabManager::OnDestroyed() {
    // `sources` itself is tested only here; the other methods that use it rely on it being set
    // before Start.
    if (sources && sources->skins && sources->save) sources->skins->PurgeAll(DictStorage(*sources->save));
}

// Can run again, as it first destroys the objects of the earlier list. It does not touch
// characterOwnCount, which the caller must then take from the new map, because the scroll
// arithmetic depends on it.
void CharacterTabManager::InitializeCharacterList() {
    for (auto& [key, entry] : CharacterItemMap)
        if (entry.root) GetWorld().Destroy(*entry.root);
    CharacterItemMap.clear();
    if (!characterListContainer || !sources->skins) return;
    SaveState& save = *sources->save;
    int k = 0;
    for (const std::string& id : ListedCharacters(save, *sources->characters)) {
        const CharacterMeta* meta = sources->characters->Find(id);
        const std::string skinId = GetLastSelectedSkinId(save, *sources->skins, meta, id);
        log::Info("{} - {}", id, skinId);
        // Four objects an entry, as the snapping list counts them.
        Object& root = Child(*characterListContainer, id, {360, 300});
        root.AddComponent<LayoutElement>().preferredHeight = 300.0f;
        Entry entry;
        entry.root = &root;
        // Equals the entry's position in the list, which the conversion between scroll position
        // and index relies on.
        entry.index = k;
        Object& back = Child(root, "Back", {320, 280});
        entry.background = &back.AddComponent<Image>();
        entry.background->color = meta->impressionColor.WithAlpha(0.35f);
        Object& avatar = Child(root, "Avatar", {240, 240});
        entry.avatar = &avatar.AddComponent<Image>();
        entry.avatar->color = theme::kPanelHigh;
        entry.avatar->raycastTarget = false;
        avatar.AddComponent<AssetPicture>().Show(sources->skins->GetSkin(skinId).avatar);
        Object& mark = Child(root, "InUse", {48, 48}, {130, 110});
        entry.inUse = &mark.AddComponent<Image>();
        // Each entry has a mark, shown or hidden through its alpha, so a change of the character
        // in use only recolours and needs no rebuild.
        entry.inUse->color = theme::kOrange.WithAlpha(id == usingCharacterId ? 1.0f : 0.0f);
        entry.inUse->raycastTarget = false;
        CharacterItemMap.emplace_back(id, entry);
        ++k;
    }
}

void CharacterTabManager::DrawSkinEntry(SkinEntry& entry, bool selected) {
    if (entry.highlight) entry.highlight->color = theme::kPurple.WithAlpha(selected ? 1.0f : 0.0f);
    if (entry.text) entry.text->color = selected ? theme::kText : Color{0.5f, 0.5f, 0.5f, 1.0f};
}

// Works on the character at currentDisplayCharacterIndex, so callers set that first. The old rows
// go even if no character is found; otherwise the skin last selected for the character is
// highlighted and its details are shown.
void CharacterTabManager::RefreshSkinList() {
    for (auto& [key, entry] : SkinItemMap)
        if (entry.root) GetWorld().Destroy(*entry.root);
    SkinItemMap.clear();
    if (!sources->skins) return;
    SaveState& save = *sources->save;
    const std::string character = CurrentDisplayCharacterId();
    if (character.empty()) return;
    const CharacterMeta* meta = sources->characters->Find(character);
    const std::string skinId = GetLastSelectedSkinId(save, *sources->skins, meta, character);
    RefreshUseSkinButton(skinId);
    log::Info("CreateCharacterButton: {}", character);
    UiSkinTexts texts;
    SkinUnlockStorage unlocks(save);
    int k = 0;
    for (Skin* skin : sources->skins->SkinsOfCharacter(character, false, unlocks)) {
        log::Info("CreateSkinButton: {}", skin->name);
        // Without a container no rows are made, but the details after the loop are still shown.
        if (!skinListContainer) break;
        Object& root = Child(*skinListContainer, skin->name, {560, 104});
        root.AddComponent<LayoutElement>().preferredHeight = 104.0f;
        SkinEntry entry;
        entry.root = &root;
        entry.index = k++;
        entry.highlight = &root.AddComponent<Image>();
        auto& button = root.AddComponent<Button>();
        Object& textObject = Child(root, "Text", {520, 96});
        entry.text = &textObject.AddComponent<Label>();
        entry.text->SetText(skin->DisplayNameRich(texts));
        entry.text->size = theme::kTypeBody;
        entry.text->align = text::HAlign::Centre;
        Ref<CharacterTabManager> self(this);
        // The callback runs long after this pass of the loop, so it keeps its own copy of the id.
        const std::string id = skin->name;
        button.onClick.Connect(Watch(), [self, id] {
            if (self) self->PressSkin(id);
        });
        SkinItemMap.emplace_back(skin->name, entry);
        DrawSkinEntry(SkinItemMap.back().second, skin->name == skinId);
    }
    RefreshSkinDetail(skinId);
}

// Moves the selection without a rebuild: only the row left and the row entered are redrawn. The
// skin is stored as the last one selected for the character shown, and the use button and details
// follow it.
void CharacterTabManager::PressSkin(const std::string& skinId) {
    // The skin shown is the one the press is compared with: it is the selected entry.
    if (CurrentShowSkinID == skinId) return;
    // Has to come before RefreshSkinDetail, which overwrites CurrentShowSkinID and with it the
    // only record of the row to clear.
    for (auto& [key, entry] : SkinItemMap) {
        if (key == CurrentShowSkinID) DrawSkinEntry(entry, false);
        if (key == skinId) DrawSkinEntry(entry, true);
    }
    SetLastSelectedSkinId(*sources->save, CurrentDisplayCharacterId(), skinId);
    RefreshUseSkinButton(skinId);
    RefreshSkinDetail(skinId);
}

// Offers the skin for use unless it is the one in use already. With no skin saved, the comparison
// is with an empty text, so any non-empty id can be chosen.
void CharacterTabManager::RefreshUseSkinButton(const std::string& skinId) {
    SaveState& save = *sources->save;
    const bool selectable = skinId != DictStorage(save).CurrentSkin().value_or("");
    if (useSkinButton) useSkinButton->SetInteractable(selectable);
    if (useSkinLabel) useSkinLabel->SetText(UiText(selectable ? "select" : "using"));
    if (!useSkinButton) return;
    // The callback connected below carries one skin id. Without clearing the earlier ones, a
    // single press would use every skin shown so far.
    useSkinButton->onClick.Clear();
    Ref<CharacterTabManager> self(this);
    useSkinButton->onClick.Connect(Watch(), [self, skinId] {
        if (!self) return;
        SaveState& s = *self->sources->save;
        // Read at the time of the press and before UseSkin runs, so that it names the character
        // whose mark has to go.
        const std::string usingCharacter = DictStorage(s).CurrentCharacter().value_or("vuderi");
        // The character is the part of the skin id before the slash: "abc/red" gives "abc", and an
        // id without a slash is taken whole.
        const std::string character = skinId.substr(0, skinId.find('/'));
        for (auto& [key, entry] : self->CharacterItemMap) {
            if (!entry.inUse) continue;
            // Clearing comes before setting: when the new skin belongs to the same character, its
            // mark goes to 0 and straight back to 1.
            if (key == usingCharacter) entry.inUse->color = entry.inUse->color.WithAlpha(0.0f);
            if (key == character) entry.inUse->color = entry.inUse->color.WithAlpha(1.0f);
        }
        self->useSkinButton->SetInteractable(false);
        if (self->useSkinLabel) self->useSkinLabel->SetText(UiText("using"));
        UseSkin(s, *self->sources->skins, self->Sprites(), skinId);
        self->usingCharacterId = character;
    });
}

void CharacterTabManager::RefreshSkinDetail(const std::string& skinId) {
    CurrentShowSkinID = skinId;
    RefreshTachie(skinId);
    Skin& skin = sources->skins->GetSkin(skinId);
    UiSkinTexts texts;
    // Null when the table has no such character; the introduction then shows a dash, and the
    // credit may end up empty.
    const CharacterMeta* meta = sources->characters->Find(skin.CharacterID());
    if (characterName) characterName->SetText(skin.CharacterName(texts));
    if (characterIntroduction) characterIntroduction->SetText(meta ? UiText(meta->IntroductionKey()) : "-");
    std::string credit = skin.overrideIllustrator;
    // An override that is empty or holds only blanks and tabs counts as none, and the character's
    // own illustrator is named instead.
    if (credit.find_first_not_of(" \t") == std::string::npos) credit = meta ? meta->illustrator : "";
    std::string line = UiText("illustration") + UiText("colon_with_blank") + credit;
    if (meta && !meta->cvInfo.empty())
        line = UiText("voiceover") + UiText("colon_with_blank") + meta->cvInfo + "\n" + line;
    if (illustrator) illustrator->SetText(line);
}

// Does nothing when the current picture has already loaded this skin. Otherwise it builds a new
// one beside the template and leaves the old one on screen for FadeTachie to fade out and destroy.
void CharacterTabManager::RefreshTachie(const std::string& skinId) {
    log::Info("RefreshTachie: {}", skinId);
    if (currentTachie)
        if (auto* loader = currentTachie->GetComponentInChildren<SkinLoader>(true); loader && loader->loadedSkinId == skinId)
            return;
    if (!currentTachieProto) return;
    log::Info("StartRefreshTachie: {}", skinId);
    // Kept now, because currentTachie is about to point at the new picture.
    Ref<Object> old = currentTachie;
    // A new picture in the template's place: a loader with its layer template as child 0.
    Object& fresh = currentTachieProto->Parent()->AddChild("Tachie");
    const auto& protoRect = *currentTachieProto->GetComponent<RectTransform>();
    auto& rect = fresh.AddComponent<RectTransform>();
    rect.anchorMin = protoRect.anchorMin;
    rect.anchorMax = protoRect.anchorMax;
    rect.sizeDelta = protoRect.sizeDelta;
    rect.anchoredPosition = protoRect.anchoredPosition;
    fresh.AddComponent<CanvasGroup>();
    Object& layer = fresh.AddChild("Layer");
    layer.AddComponent<RectTransform>().sizeDelta = protoRect.sizeDelta;
    layer.AddComponent<Image>().raycastTarget = false;
    layer.SetActive(false);
    fresh.AddComponent<SkinLoader>();
    currentTachie = &fresh;
    // Drawn behind the picture it replaces; live before its layers load, so that their routines run.
    fresh.SetSiblingIndex(0);
    fresh.SetActive(true);
    // Hidden at once, so the picture cannot show at full strength before the fade takes over.
    if (auto* group = fresh.GetComponent<CanvasGroup>()) group->alpha = 0.0f;
    Skin& skin = sources->skins->GetSkin(skinId);
    if (SpriteSource* sprites = Sprites()) skin.Preload(*sprites);
    if (auto* loader = fresh.GetComponentInChildren<SkinLoader>(true)) {
        loader->autoLoadCurrentDefault = false;
        // Skins and sprites are handed over before Load, the call that puts them to use.
        loader->UseSkins(sources->skins);
        if (SpriteSource* sprites = Sprites()) loader->UseSprites(sprites);
        loader->Load(skin, &skin.ovDefault, false, nullptr, SkinCondition::Default);
    }
    StartRoutine(FadeTachie(&fresh, old));
}

// Fades in at 4 per second and out at 10 per second, so the new picture takes about a quarter of a
// second and the old one about a tenth. Another change of skin may start a second fade that
// destroys this one's new picture, so `fresh` and `old` are tested again on each pass before the
// raw pointers `in` and `out` are used.
Routine CharacterTabManager::FadeTachie(Ref<Object> fresh, Ref<Object> old) {
    CanvasGroup* in = fresh ? fresh->GetComponent<CanvasGroup>() : nullptr;
    CanvasGroup* out = old ? old->GetComponent<CanvasGroup>() : nullptr;
    if (in) in->alpha = 0.0f;
    while (true) {
        const float dt = static_cast<float>(GetWorld().Time().deltaTime);
        bool busy = false;
        if (fresh && in && in->alpha < 0.99f) {
            in->alpha = std::min(0.99f, in->alpha + 4.0f * dt);
            busy = true;
        } else if (fresh && in) {
            // Reached on the pass after alpha got to 0.99; this final step does not count as busy.
            in->alpha = 1.0f;
        }
        if (old && out && out->alpha > 0.02f) {
            out->alpha -= 10.0f * dt;
            busy = true;
        } else if (old) {
            // An old picture without a CanvasGroup comes here on the first pass and goes at once.
            GetWorld().Destroy(*old);
            old = nullptr;
        }
        if (!busy) break;
        co_await NextFrame{};
    }
    if (old) GetWorld().Destroy(*old);
}

void CharacterTabManager::OnInfoButtonClick() {
    checkType = "info";
    if (infoButton) infoButton->SetInteractable(false);
    if (skinButton) skinButton->SetInteractable(true);
    if (characterIntroduction) characterIntroduction->color = characterIntroduction->color.WithAlpha(1.0f);
    // Alpha only hides the rows; blocksRaycasts must go off as well, or the invisible list would
    // still catch presses.
    if (skinListCanvasGroup) skinListCanvasGroup->alpha = 0.0f, skinListCanvasGroup->blocksRaycasts = false;
}

// The mirror of OnInfoButtonClick. Both set the same widgets, so one view is shown at a time and
// the button of the open view cannot be pressed; a widget added to one belongs in the other too.
void CharacterTabManager::OnSkinButtonClick() {
    checkType = "skin";
    if (infoButton) infoButton->SetInteractable(true);
    if (skinButton) skinButton->SetInteractable(false);
    if (characterIntroduction) characterIntroduction->color = characterIntroduction->color.WithAlpha(0.0f);
    if (skinListCanvasGroup) skinListCanvasGroup->alpha = 1.0f, skinListCanvasGroup->blocksRaycasts = true;
}

}  // namespace zv
