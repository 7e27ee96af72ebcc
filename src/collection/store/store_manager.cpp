/*
 * Fills the store's tabs with cards, fades between the tabs and keeps prices, previews and the
 * wallet up to date. Start launches Init, which waits for the backend's store list, rebuilds the
 * cards and then opens a tab through Switch. Switch takes a lock, stops any preview and starts
 * CrossFade, which releases the lock once the fade is done. Update runs alongside on every frame
 * and draws from the current tab and the preview player's state.
 */
#include "collection/store/store_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "collection/skins/skin_manager.h"
#include "content/catalogue/difficulty.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "online/backend/backend_api.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/widgets/panel_shape.h"

namespace zv {

using ui::UiText;


namespace {

// Starts fast and slows towards the end: halfway through, a move from 0 to 1 has already reached
// 0.75. Callers clamp p to 0..1, since beyond 1 the curve turns back.
float EaseOutQuad(float from, float to, float p) { return from + (to - from) * (2.0f * p - p * p); }

}  // namespace

// Null when the world has no backend service, so callers test the result and go on without a store
// list.
BackendAPI* StoreBackend(World& world) { return world.TryService<BackendAPI>(); }

void PriceTagView::Draw(const std::string& purchasedText) {
    if (boardGot) boardGot->SetActive(tag.ShowsGot());
    if (boardCoins) boardCoins->SetActive(tag.ShowsCoins());
    if (label) {
        label->SetText(tag.Label(purchasedText));
        // Beside the coin mark the price keeps to the right; the owned word stands in the middle of its board.
        const bool got = tag.ShowsGot();
        label->align = got ? text::HAlign::Centre : text::HAlign::Right;
        RectTransform* box = label->GetObject().GetComponent<RectTransform>();
        const RectTransform* parent =
            label->GetObject().Parent() ? label->GetObject().Parent()->GetComponent<RectTransform>() : nullptr;
        if (box && parent) {
            // Remembers the width from before the first resize. Without it, a label once stretched
            // to its parent could not return to its own width when a price is shown again.
            if (!labelWidth) labelWidth = box->sizeDelta.x;
            box->SetSize({got ? parent->sizeDelta.x : *labelWidth, box->sizeDelta.y});
        }
    }
}

void StoreManager::OnCreated() {
    preview_ = std::make_unique<PreviewPlayer>(GetWorld());
    // The two tab hooks get defaults only if nobody has set them earlier. The defaults go through
    // GlobalStaticInfo and fall back to tab 0 when it has no instance.
    if (!initTab)
        initTab = [] {
            auto* info = GlobalStaticInfo::Instance();
            return info ? static_cast<int>(info->initTabInStoreScene) : 0;
        };
    if (!resetInitTab)
        resetInitTab = [] {
            if (auto* info = GlobalStaticInfo::Instance()) info->initTabInStoreScene = StoreSceneTab::Recommend;
        };
}

void StoreManager::Start() { StartRoutine(Init()); }

void StoreManager::RefreshStoreList() {
    for (auto& object : AllProducts)
        if (object) GetWorld().Destroy(*object);
    AllProducts.clear();
    albumCards.clear();
    skinCards.clear();
    // Cards without a product are the free singles, which do not come from the product catalogue,
    // so they stay.
    std::erase_if(singleCards, [](const std::unique_ptr<SingleCard>& c) { return c->product != nullptr; });
    expanding = nullptr;
}

Routine StoreManager::Init() {
    BackendAPI* api = StoreBackend(GetWorld());
    if (api) {
        // Started but not awaited: only the store list holds up the building of cards.
        api->Run(api->RefreshUserInfoRoutine());
        auto list = api->StoreListRoutine();
        co_await list;
    }
    RefreshStoreList();
    static const nlohmann::ordered_json kNoList = nlohmann::ordered_json::object();
    const nlohmann::ordered_json& storeList = api ? api->StoreList() : kNoList;

    // Products are sorted by a piece of text anywhere in their id. The passes are independent, so
    // an id that matches two of them is handled in both.
    for (const auto& product : StoreProducts())
        if (product.id.find("side") != std::string::npos) BuildAlbumCard(product);
    SongMeta* songs = SongMeta::CommonInstance();
    for (const auto& product : StoreProducts()) {
        // The empty check has to come before front(), which is undefined on an empty list. Only
        // the first track is looked up, and a product whose track is unknown gets no card.
        if (product.id.find("single") == std::string::npos || product.trackIds.empty() || !songs) continue;
        if (const SongMeta::Item* meta = songs->FindTrack(product.trackIds.front()))
            BuildSingleCard(&product, *meta, true, *singleListPaid);
    }
    for (const auto& product : StoreProducts()) {
        // Skins must also appear in the store list, so without a backend none are built, while
        // albums and singles do not depend on it here.
        if (product.id.find("skin") == std::string::npos || !storeList.contains(product.id)) continue;
        const auto& maps = SkinDataMaps();
        auto map = std::find_if(maps.begin(), maps.end(), [&](const SkinDataMap& m) { return m.product == product.productEnum; });
        if (map == maps.end()) continue;
        BuildSkinCard(product, *map);
    }
    if (songs) {
        TrackUnlockStorage unlocks(*DbLifetime::Service().save);
        for (const SongMeta::Item* meta : FreeSingles(songs->Items()))
            BuildSingleCard(nullptr, *meta, unlocks.IsAnyDifficultyUnlocked(meta->address), *singleListFree);
    }
    built_ = true;
    // -9 means that no tab was requested. The initial tab is then used and reset, so it applies
    // once; a requested tab leaves that setting untouched and is itself cleared.
    if (SwitchTab == -9) {
        Switch(initTab());
        resetInitTab();
    } else {
        Switch(SwitchTab);
        SwitchTab = -9;
    }
}

void StoreManager::Switch(int index) {
    // Presses during a fade are dropped, not queued.
    if (animateLock_) return;
    if (index < 0 || index >= static_cast<int>(tabs.size()) || !tabs[index].content) return;
    animateLock_ = true;
    currentTab = index;
    if (recommendObjects) recommendObjects->SetActive(index == 0);
    StopPreviews();
    StartRoutine(CrossFade(index));
}

// Fades the old page out in the first half and the new one in during the second. At p = 0.25 the
// old page is at 0.25 and the new one at 0; at p = 0.75 they are at 0 and 0.75.
Routine StoreManager::CrossFade(int index) {
    for (auto& tab : tabs)
        if (tab.content) tab.content->blocksRaycasts = false, tab.content->interactable = false;
    float t = 0.0f;
    while (true) {
        const float p = std::clamp(t / kSwitchSeconds, 0.0f, 1.0f);
        const float a = std::clamp(2.0f * p, 0.0f, 1.0f);
        const float b = std::clamp(2.0f * (p - 0.5f), 0.0f, 1.0f);
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (!tabs[i].content) continue;
            CanvasGroup& group = *tabs[i].content;
            // The minimum keeps hidden pages hidden. Without it, every page at 0 would jump to 1
            // when the fade begins.
            if (static_cast<int>(i) == index) group.alpha = EaseOutQuad(0.0f, 1.0f, b);
            else group.alpha = std::min(group.alpha, EaseOutQuad(1.0f, 0.0f, a));
        }
        // Tested after the alphas are written, so the last pass lands on exactly 0 and 1 even if a
        // long frame overshoots.
        if (p >= 1.0f) break;
        co_await NextFrame{};
        t += static_cast<float>(GetWorld().Time().deltaTime);
    }
    tabs[index].content->blocksRaycasts = true;
    tabs[index].content->interactable = true;
    // Has to be reached at the end of each fade, or Switch would refuse every later change.
    animateLock_ = false;
}

void StoreManager::StopPreviews() {
    preview_->Stop();
    for (auto& card : singleCards) {
        if (card->play) card->play->GetObject().SetActive(true);
        if (card->pause) card->pause->GetObject().SetActive(false);
    }
}

void StoreManager::Update() {
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    preview_->Step();
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (!tabs[i].button) continue;
        if (auto* shape = tabs[i].button->GetComponent<kit::PanelShape>())
            shape->look = static_cast<int>(i) == currentTab ? kit::PanelLook::Selected() : kit::PanelLook::Plain();
    }
    if (currentTab == static_cast<int>(StoreSceneTab::Album)) {
        // Cards grow and shrink; the ones below follow.
        float y = 0.0f;
        for (auto& card : albumCards) {
            // Stepped before its height is read, so the cards below follow in the same frame.
            // Heights of 200 and 300 put the first three cards at 0, -216 and -532.
            StepAlbumCard(*card, dt);
            card->rootRect->anchoredPosition.y = -y;
            y += card->rootRect->sizeDelta.y + 16.0f;
        }
    }
    for (auto& card : singleCards) {
        const bool mine = preview_->Owner() == card.get();
        if (card->progressBar) card->progressBar->fillAmount = mine ? preview_->Progress() : 0.0f;
        // Moves between 0.5 and 1 at 5 per second, so a full change takes 0.1 seconds.
        card->basementAlpha = mine ? std::min(1.0f, card->basementAlpha + 5.0f * dt)
                                   : std::max(0.5f, card->basementAlpha - 5.0f * dt);
        if (card->basement) card->basement->color = Color{1.0f, 1.0f, 1.0f, card->basementAlpha * 0.25f};
    }
    if (walletText) walletText->SetText(std::to_string(DictStorage(*DbLifetime::Service().save).DataParticle()));
}

}  // namespace zv
