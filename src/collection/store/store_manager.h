// The store scene's controller: builds the tabs and their cards from the product catalogue, the shop list and
// the song catalogue, switches tabs with a cross-fade, and runs the exchange of a free single. The recommend
// page's carousel is RecommendCarousel.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/store/single_exchange.h"
#include "collection/store/store_products.h"
#include "collection/widgets/asset_picture.h"
#include "core/handover/screen_handover.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Button;
class World;
class CanvasGroup;
class Image;
class Label;
class Object;
class RectTransform;
class SkinLoader;
class StoreManager;

// A card's owned state and price, as every card shows them.
struct PriceTagView {
    PriceTag tag;
    Ref<Label> label;
    Ref<Object> boardCoins;
    Ref<Object> boardGot;
    std::optional<float> labelWidth;  // the label's own width beside the coin mark
    void Draw(const std::string& purchasedText);
};

// A track of an expanded album card.
struct AlbumPreview {
    const SongMeta::Item* meta = nullptr;
    Ref<Object> root;
    Ref<Image> progressBar;
};

struct AlbumCard {
    const StoreProduct* product = nullptr;
    bool isPurchased = true;
    float expandProgress = 0.0f;
    Ref<Object> root;
    Ref<RectTransform> rootRect;
    Ref<RectTransform> expandRect;
    Ref<Object> expandStrip;  // parent of the previews
    Ref<RectTransform> stripRect;
    Ref<Object> dots;
    Ref<Label> purchaseLabel;
    Ref<Button> purchaseButton;
    PriceTagView price;
    std::vector<AlbumPreview> previews;
    int activee = 0;
    float elasticSpeed = 0.0f;
    bool dragging = false;
};

struct SingleCard {
    const StoreProduct* product = nullptr;  // none for a free single
    const SongMeta::Item* meta = nullptr;
    bool isPurchased = false;
    Ref<Object> root;
    Ref<Button> play, pause, purchaseButton;
    Ref<Label> purchaseLabel;
    Ref<Label> countdown;
    Ref<Image> progressBar, basement;
    PriceTagView price;
    float basementAlpha = 0.5f;
};

struct SkinCard {
    SkinDataMap dataMap;
    bool isPurchased = true;
    Ref<Object> root;
    PriceTagView price;
};

class StoreManager final : public Component {
public:
    struct Tab {
        Ref<Object> button;  // a kit button; drawn lit while its tab shows
        Ref<CanvasGroup> content;
    };

    // The tab another screen asked for (the song list's way to a locked single): the hand-over value itself, so
    // that what the list leaves is what the store reads.
    static inline int& SwitchTab = handover::StoreManager::SwitchTab;
    static constexpr float kSwitchSeconds = 0.2f;

    std::array<Tab, 5> tabs;  // by tab value; 3 unused
    Ref<Object> recommendObjects;
    int currentTab = 0;

    // Card parents and the objects the cards are made under.
    Ref<Object> albumList, singleListFree, singleListPaid, skinList;
    Ref<Label> walletText;
    int SkinList = 0;
    std::vector<std::unique_ptr<AlbumCard>> albumCards;
    std::vector<std::unique_ptr<SingleCard>> singleCards;
    std::vector<std::unique_ptr<SkinCard>> skinCards;
    std::vector<Ref<Object>> AllProducts;
    AlbumCard* expanding = nullptr;

    // Which tab opens when the scene is not asked for one (GlobalStaticInfo's store tab in the game).
    std::function<int()> initTab;
    std::function<void()> resetInitTab;
    // Contest record of the challenge session, for the one single it holds back.
    std::function<std::pair<std::string, int>()> contest;
    // The dialogs of the exchange; the game's dialogs when not set.
    ExchangeDialogs* dialogs = nullptr;

    void Switch(int index);
    [[nodiscard]] bool Animating() const { return animateLock_; }
    void RefreshStoreList();
    void Purchase(SingleCard& card);
    void ExpandOrShrink(AlbumCard& card);
    void PlaySingle(SingleCard& card);
    void StopSingle(SingleCard& card);
    // The outcome of the last exchange started here.
    [[nodiscard]] std::optional<ExchangeOutcome> LastExchange() const { return lastExchange_; }
    [[nodiscard]] PreviewPlayer& Preview() { return *preview_; }
    // Runs once the shop list is in and every tab is built.
    [[nodiscard]] bool Built() const { return built_; }

    [[nodiscard]] const char* TypeName() const override { return "StoreManager"; }

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override;

private:
    Routine Init();
    Routine CrossFade(int index);
    void BuildAlbumCard(const StoreProduct& product);
    void BuildSingleCard(const StoreProduct* product, const SongMeta::Item& meta, bool owned, Object& parent);
    void BuildSkinCard(const StoreProduct& product, const SkinDataMap& map);
    void FillPreviews(AlbumCard& card);
    void StepAlbumCard(AlbumCard& card, float dt);
    void DrawSingleOwned(SingleCard& card);
    void StopPreviews();

    bool animateLock_ = false;
    bool built_ = false;
    std::unique_ptr<PreviewPlayer> preview_;
    std::unique_ptr<ExchangeDialogs> ownDialogs_;
    std::optional<ExchangeOutcome> lastExchange_;
};

class BackendAPI;
class Scene;
// The backend the store talks to: the world's, when the game has one.
[[nodiscard]] BackendAPI* StoreBackend(World& world);
// Builds "Store".
void BuildStoreScene(Scene& scene);

}  // namespace zv
