// The cards of the store's tabs: albums that expand into their tracks, singles with a looping preview and the
// exchange, skins; each laid out from the interface kit.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "collection/store/store_manager.h"
#include "collection/skins/skin_manager.h"
#include "collection/skins/skin_loader.h"
#include "core/handover/global_static_info.h"
#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "core/save/unlock_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "online/backend/backend_api.h"
#include "ui/common/game_extensions.h"
#include "ui/common/rich_text_utils.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv {

using ui::UiText;


using kit::Align;
using kit::Anchor;
using kit::Node;

namespace {

// Card heights, closed and open. Previews are 640 wide, so a step of 678 leaves a gap of 38.
constexpr float kAlbumShrunk = 224.0f;
constexpr float kAlbumExpanded = 630.0f;
constexpr float kPreviewStep = 678.0f;
constexpr float kExpandDuration = 0.4f;

// Covers most of the way early: at p = 0.5, q^4 is 0.0625 and 93.75% of the distance is done.
float EaseOutQuart(float from, float to, float p) {
    const float q = 1.0f - p;
    return from + (to - from) * (1.0f - q * q * q * q);
}

// The levels of the first three charts in their difficulty colours.
std::string DiffText(const SongMeta::Item& meta, float plusSize) {
    std::string out;
    for (size_t i = 0; i < meta.charts.size() && i < 3; ++i) {
        const auto& chart = meta.charts[i];
        if (!out.empty()) out += " / ";
        // The modulo keeps a difficulty beyond the table inside it by wrapping round to the first
        // colours.
        const Color colour = theme::kDifficulty[static_cast<size_t>(chart.difficulty) % theme::kDifficulty.size()];
        out += "<color=#" + ui::ToRgbaHex(colour) + ">" +
               ui::GetLevelRenderStringForTMPOnStore(plusSize, chart.level, chart.isPlus) + "</color>";
    }
    return out;
}

Node AddPicture(Node parent, const std::string& name, kit::Box box, const std::string& key, Color tint) {
    Node node = parent.Add(name, box);
    auto& image = node.Get().AddComponent<Image>();
    image.color = tint;
    // Lets a press on the picture reach the card below it.
    image.raycastTarget = false;
    auto& picture = node.Get().AddComponent<AssetPicture>();
    picture.Show(key);
    return node;
}

// The price tag at the right end of a card: the coin mark, the label, the "owned" board.
PriceTagView AddPriceTag(Node card, glm::vec2 offset) {
    // Only builds the parts and hands out pointers to them. The label stays empty until the caller
    // fills the view's tag and calls Draw.
    PriceTagView view;
    Node tag = card.Add("PriceTag", kit::Box{.anchor = Anchor::Right, .offset = offset, .size = {360, 72}});
    Node coins = tag.Add("Coins", kit::Box{.anchor = Anchor::Left, .size = {40, 40}});
    coins.Get().AddComponent<Image>().color = theme::kOrange;
    coins.Get().GetTransform().SetLocalEuler({0.0f, 0.0f, 45.0f});
    view.boardCoins = &coins.Get();
    Node got = tag.Add("Got", kit::Box{.anchor = Anchor::Fill});
    auto& gotImage = got.Get().AddComponent<Image>();
    gotImage.color = theme::kCyan.WithAlpha(0.18f);
    gotImage.raycastTarget = false;
    view.boardGot = &got.Get();
    Node label = tag.Add("Label", kit::Figure{.value = "", .anchor = Anchor::Right, .size = {300, 64},
                                              .type = theme::kTypeBody, .color = theme::kText,
                                              .align = Align::Right});
    view.label = label.TextLabel();
    return view;
}

// The drag catcher of an album's preview strip: the strip follows the finger while it is down.
class StripDrag final : public Component, public DragHandler {
public:
    // Has to be set right after the component is added, since the handlers use it unchecked.
    AlbumCard* card = nullptr;
    void OnBeginDrag(PointerEvent&) override { card->dragging = true; }
    // Moves the strip only; StepAlbumCard works out from its x which preview is now the shown one.
    void OnDrag(PointerEvent& event) override { card->stripRect->anchoredPosition.x += event.delta.x; }
    void OnEndDrag(PointerEvent&) override { card->dragging = false; }
};

}  // namespace

// Builds the closed card: a root whose height StepAlbumCard animates, a button of fixed height at
// its top, and a hidden area below for the previews, which FillPreviews adds at the first opening.
// The product is kept by address, so it has to outlive the card.
void StoreManager::BuildAlbumCard(const StoreProduct& product) {
    auto card = std::make_unique<AlbumCard>();
    // The handlers keep this raw pointer. It stays valid when albumCards grows, because only the
    // unique_ptr moves and not the card.
    AlbumCard* c = card.get();
    c->product = &product;
    Node list(*albumList);
    Node root = list.Add("Album", kit::Box{.size = {2200, kAlbumShrunk}});
    c->root = &root.Get();
    c->rootRect = &root.Rect();
    kit::PanelLook look = kit::PanelLook::Tinted(product.basementColor);
    auto button = root.Add("Card", kit::ListRow{.title = "", .anchor = Anchor::Top, .size = {2200, kAlbumShrunk}});
    if (auto* shape = button.Shape()) shape->look = look;
    // Tested at each click, so that the handler does nothing once the manager is gone.
    Ref<StoreManager> self(this);
    button.OnClick(Watch(), [self, c] {
        if (self) self->ExpandOrShrink(*c);
    });
    const auto& banners = AlbumBanners();
    // The first banner with the product's enum wins; without one the picture gets an empty key and
    // the bluish tint.
    auto banner = std::find_if(banners.begin(), banners.end(),
                               [&](const AlbumBanner& b) { return b.productEnum == product.productEnum; });
    AddPicture(button, "Banner", kit::Box{.anchor = Anchor::Left, .offset = {24, 0}, .size = {312, 176}},
               banner != banners.end() ? banner->sprite : "", Color{0.2f, 0.24f, 0.4f, 1.0f});
    button.Add("Title", kit::Text{.text = product.title, .anchor = Anchor::TopLeft, .offset = {368, -32},
                                  .size = {1100, 64}, .type = theme::kTypeTitle, .bold = true});
    button.Add("Short", kit::Text{.text = product.shortIntroduction, .anchor = Anchor::TopLeft, .offset = {368, -104},
                                  .size = {1100, 48}, .type = theme::kTypeLabel, .color = theme::kDimText,
                                  .prose = true});
    button.Add("Content", kit::Text{.text = product.contentIntroduction, .anchor = Anchor::TopLeft,
                                    .offset = {368, -152}, .size = {1300, 48}, .type = theme::kTypeSmall,
                                    .color = theme::kDimText, .prose = true});
    if (product.isNew)
        button.Add("New", kit::Caption{.raw = "NEW", .anchor = Anchor::TopRight, .offset = {-40, -24},
                                       .size = {120, 40}, .color = theme::kOrange, .align = Align::Right});
    c->price = AddPriceTag(button, {-40, -10});
    // Without a backend an empty object stands in for the store list, so SetPriceTag runs either
    // way.
    SetPriceTag(StoreBackend(GetWorld()) ? StoreBackend(GetWorld())->StoreList() : nlohmann::ordered_json::object(),
                product.id, c->price.tag);
    c->isPurchased = true;
    c->price.tag.owned = c->isPurchased;
    c->price.Draw(UiText("ui_button_purchased"));

    // The expandable part: the strip of the album's tracks and its page dots.
    Node expand = root.Add("Expand", kit::Box{.anchor = Anchor::Top, .offset = {0, -kAlbumShrunk - 16},
                                              .size = {2200, 0}});
    // Clips the previews to the area: a fourth one starts at 40 + 3 * 678 = 2074 and runs past the
    // width of 2200. The transparent Image fills the area so that a drag starting between two
    // previews is caught too.
    expand.Get().AddComponent<RectMask>();
    expand.Get().AddComponent<Image>().color = Color{0, 0, 0, 0};
    expand.Get().AddComponent<StripDrag>().card = c;
    c->expandRect = &expand.Rect();
    Node strip = expand.Add("Strip", kit::Box{.anchor = Anchor::Left, .offset = {40, 0}, .size = {640, 340}});
    c->expandStrip = &strip.Get();
    c->stripRect = &strip.Rect();
    Node dots = expand.Add("Dots", kit::Row{.anchor = Anchor::Bottom, .offset = {0, 8}, .gap = theme::kGap});
    c->dots = &dots.Get();
    // Stays off until StepAlbumCard raises the card above its closed height.
    expand.Get().SetActive(false);
    AllProducts.push_back(c->root);
    albumCards.push_back(std::move(card));
}

// Toggles which card is open. Only the pointer changes here; StepAlbumCard compares each card with
// it and moves the height accordingly, so opening one card closes the other.
void StoreManager::ExpandOrShrink(AlbumCard& card) {
    // Stops the player only if an album preview owns it; a playing single is left alone here.
    // Owners are compared by address.
    if (preview_->Owner() && std::any_of(albumCards.begin(), albumCards.end(), [&](const auto& a) {
            return std::any_of(a->previews.begin(), a->previews.end(),
                               [&](const AlbumPreview& p) { return preview_->Owner() == &p; });
        }))
        preview_->Stop();
    if (expanding != &card) {
        expanding = &card;
        // Records the opening under the product's id and syncs it; closing writes nothing.
        DictStorage(*DbLifetime::Service().save).SetInt("store_item_expanded_" + card.product->id, 1);
        if (BackendAPI* api = StoreBackend(GetWorld())) api->StartKVSync(nullptr, true);
        FillPreviews(card);
    } else {
        expanding = nullptr;
    }
}

void StoreManager::FillPreviews(AlbumCard& card) {
    // Filled once. Later openings keep the same elements, which matters because the player knows
    // its owner by the address of an AlbumPreview, and adding more could move them.
    if (!card.previews.empty()) return;
    SongMeta* songs = SongMeta::CommonInstance();
    // With no catalogue the list stays empty, so the next opening tries again.
    if (!songs) return;
    Node strip(*card.expandStrip);
    Node dots(*card.dots);
    // Walks the catalogue and not trackIds, so previews appear in catalogue order and ids it lacks
    // are skipped.
    for (const auto& item : songs->Items()) {
        if (std::find(card.product->trackIds.begin(), card.product->trackIds.end(), item.address) ==
            card.product->trackIds.end())
            continue;
        AlbumPreview preview;
        // Points into the catalogue's items, so those have to stay in place while the card exists.
        preview.meta = &item;
        // Previews sit at 0, 678, 1356 and so on, which the target in StepAlbumCard relies on.
        const float x = static_cast<float>(card.previews.size()) * kPreviewStep;
        Node root = strip.Add("Preview", kit::Panel{.anchor = Anchor::Left, .offset = {x, 0}, .size = {640, 320}});
        preview.root = &root.Get();
        AddPicture(root, "Cover", kit::Box{.anchor = Anchor::Left, .offset = {24, 0}, .size = {272, 272}},
                   item.address + "/cover", theme::kPanelHigh);
        root.Add("Title", kit::Text{.raw = item.title, .anchor = Anchor::TopLeft, .offset = {320, -40},
                                    .size = {300, 56}, .type = theme::kTypeBody, .prose = true, .bold = true});
        root.Add("Composer", kit::Text{.raw = item.musician, .anchor = Anchor::TopLeft, .offset = {320, -100},
                                       .size = {300, 44}, .type = theme::kTypeSmall, .color = theme::kDimText,
                                       .prose = true});
        root.Add("Diff", kit::Text{.raw = DiffText(item, 56), .anchor = Anchor::BottomLeft, .offset = {320, 40},
                                   .size = {300, 56}, .type = theme::kTypeBody});
        Node bar = root.Add("Progress", kit::Box{.anchor = Anchor::Bottom, .offset = {0, 4}, .size = {600, 6}});
        auto& fill = bar.Get().AddComponent<Image>();
        fill.color = theme::kCyan;
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Horizontal;
        fill.fillAmount = 0.0f;
        preview.progressBar = &fill;
        Node back = dots.Add("Dot", kit::Box{.size = {24, 24}});
        back.Get().AddComponent<Image>().color = theme::kLine;
        // Must stay the dot's first child: StepAlbumCard finds it with Child(0).
        Node fore = back.Add("Lit", kit::Box{.anchor = Anchor::Fill});
        fore.Get().AddComponent<Image>().color = theme::kCyan;
        card.previews.push_back(preview);
    }
}

// Advances one card by dt: first its height, then, for the open card, the dots, the strip's
// position and the playback. Closing cards need the call too, as their height falls back here.
void StoreManager::StepAlbumCard(AlbumCard& card, float dt) {
    const bool open = expanding == &card;
    card.expandProgress = std::clamp(card.expandProgress + (open ? dt : -dt) / kExpandDuration, 0.0f, 1.0f);
    // Closing runs the same curve from the other end: progress 1 gives 630, and 0.2 s later, at
    // 0.5, it is 630 - 406 * 0.9375, about 249.
    const float height = open ? EaseOutQuart(kAlbumShrunk, kAlbumExpanded, card.expandProgress)
                              : EaseOutQuart(kAlbumExpanded, kAlbumShrunk, 1.0f - card.expandProgress);
    card.rootRect->sizeDelta.y = height;
    // Fully open, this leaves 630 - 270 = 360 for the strip; below 270 the area has no height.
    card.expandRect->sizeDelta.y = std::max(0.0f, height - 270.0f);
    card.expandRect->GetObject().SetActive(height > kAlbumShrunk + 1.0f);
    // Past this line there is at least one preview, which the clamp, the modulo and the indexing
    // by activee need.
    if (!open || card.previews.empty()) return;
    const int n = static_cast<int>(card.previews.size());
    for (int i = 0; i < static_cast<int>(card.dots->ChildCount()); ++i) {
        Object* dot = card.dots->Child(i);
        dot->SetActive(i < n);
        if (Object* lit = dot->Child(0)) lit->SetActive(i == card.activee);
    }
    float& x = card.stripRect->anchoredPosition.x;
    // Resting x of the strip: 40 for the first preview, -638 for the second, -1316 for the third.
    const float target = 40.0f + static_cast<float>(card.activee) * -kPreviewStep;
    if (card.dragging) {
        // Picks the preview nearest the strip's position: x = -400 gives 440 / 678 = 0.65, rounded
        // to 1. The two clamps allow one step from the shown preview per call and keep the index
        // in the list.
        int t = static_cast<int>(std::nearbyint((x - 40.0f) / -kPreviewStep));
        t = std::clamp(t, card.activee - 1, card.activee + 1);
        card.activee = std::clamp(t, 0, n - 1);
        // Drops the old speed, so the smoothing starts from rest on release.
        card.elasticSpeed = 0.0f;
    } else {
        // Critically damped smoothing towards the shown preview (smooth time 0.1 s).
        const float omega = 2.0f / 0.1f;
        const float k = omega * dt;
        // Approximates exp(-k) without calling it: at dt = 0.05, k is 1 and the result 0.368. It
        // stays between 0 and 1 for long frames too, so a slow frame doesn't make the strip swing
        // out.
        const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
        const float change = x - target;
        const float temp = (card.elasticSpeed + omega * change) * dt;
        card.elasticSpeed = (card.elasticSpeed - omega * temp) * decay;
        x = target + (change + temp) * decay;
        AlbumPreview& shown = card.previews[static_cast<size_t>(card.activee)];
        // Checked by owner, so a preview that is already playing isn't restarted on each step. It
        // plays without looping, since its end is what moves the strip on.
        if (preview_->Owner() != &shown) preview_->Play(shown.meta->address + "/preview", false, &shown);
    }
    for (auto& p : card.previews)
        if (p.progressBar) p.progressBar->fillAmount = preview_->Owner() == &p ? preview_->Progress() : 0.0f;
    // The shown preview ended: the next one plays.
    AlbumPreview& shown = card.previews[static_cast<size_t>(card.activee)];
    // HoldsClip keeps a preview that has no clip yet from passing for one that has ended.
    if (preview_->Owner() == &shown && preview_->HoldsClip() && !preview_->IsPlaying()) {
        // Wraps round: with 3 previews, 2 leads to 0, and a lone preview plays again.
        card.activee = (card.activee + 1) % n;
        AlbumPreview& next = card.previews[static_cast<size_t>(card.activee)];
        preview_->Play(next.meta->address + "/preview", false, &next);
    }
}

// Takes the picture and the name from map, the tint and the price from product.
void StoreManager::BuildSkinCard(const StoreProduct& product, const SkinDataMap& map) {
    auto card = std::make_unique<SkinCard>();
    SkinCard* c = card.get();
    c->dataMap = map;
    Node list(*skinList);
    Node root = list.Add("Skin", kit::Panel{.size = {640, 960}, .look = kit::PanelLook::Tinted(product.basementColor)});
    c->root = &root.Get();
    AddPicture(root, "Board", kit::Box{.anchor = Anchor::Top, .offset = {0, -48}, .size = {512, 512}}, map.skinPreview,
               theme::kPanelHigh);
    // Stays empty when there is no SkinManager; the card is built all the same.
    std::string name;
    if (SkinManager* skins = SkinManager::Instance()) {
        const Skin& skin = skins->GetSkin(map.skinId);
        // Hands the interface texts to the skin's name functions; a key whose text is empty counts
        // as missing.
        struct Texts final : SkinTexts {
            bool Exists(std::string_view key) const override { return !UiText(key).empty(); }
            std::string Item(std::string_view key) const override { return UiText(key); }
        } texts;
        name = skin.CharacterName(texts) + "\n<size=24>" + skin.DisplayNameBody(texts) + "</size>";
    }
    root.Add("Name", kit::Text{.raw = name, .anchor = Anchor::Top, .offset = {0, -600}, .size = {560, 160},
                               .type = theme::kTypeTitle, .align = Align::Centre, .bold = true});
    if (const StoreProduct* p = ProductByEnum(map.product); p && p->isNew)
        root.Add("New", kit::Caption{.raw = "NEW", .anchor = Anchor::TopRight, .offset = {-32, -24}, .size = {120, 40},
                                     .color = theme::kOrange, .align = Align::Right});
    c->price = AddPriceTag(root, {-140, -360});
    if (BackendAPI* api = StoreBackend(GetWorld())) SetPriceTag(api->StoreList(), product.id, c->price.tag);
    c->price.tag.owned = c->isPurchased;
    c->price.Draw(UiText("ui_button_purchased"));
    ++SkinList;
    AllProducts.push_back(c->root);
    skinCards.push_back(std::move(card));
}

// Serves two kinds of single. With a product, the price comes from the store list; with none, it
// is a free single whose price in data particles comes from SingleCost. Both product and meta are
// kept by address and have to outlive the card.
void StoreManager::BuildSingleCard(const StoreProduct* product, const SongMeta::Item& meta, bool owned,
                                   Object& parent) {
    auto card = std::make_unique<SingleCard>();
    SingleCard* c = card.get();
    c->product = product;
    c->meta = &meta;
    c->isPurchased = owned;
    Node list(parent);
    Node root = list.Add("Single", kit::Panel{.size = {1064, 232}});
    c->root = &root.Get();
    Node basement = root.Add("Basement", kit::Box{.anchor = Anchor::Fill});
    auto& basementImage = basement.Get().AddComponent<Image>();
    basementImage.raycastTarget = false;
    basementImage.color = Color{1, 1, 1, 0.125f};
    c->basement = &basementImage;
    AddPicture(root, "Cover", kit::Box{.anchor = Anchor::Left, .offset = {24, 0}, .size = {184, 184}},
               meta.address + "/cover", theme::kPanelHigh);
    root.Add("Title", kit::Text{.raw = meta.title, .anchor = Anchor::TopLeft, .offset = {232, -28}, .size = {520, 56},
                                .type = theme::kTypeBody, .prose = true, .bold = true});
    root.Add("Composer", kit::Text{.raw = meta.musician, .anchor = Anchor::TopLeft, .offset = {232, -84},
                                   .size = {520, 44}, .type = theme::kTypeSmall, .color = theme::kDimText,
                                   .prose = true});
    root.Add("Diff", kit::Text{.raw = DiffText(meta, 30), .anchor = Anchor::BottomLeft, .offset = {232, 28},
                               .size = {420, 52}, .type = theme::kTypeLabel});
    Ref<StoreManager> self(this);
    auto play = root.Add("Play", kit::IconButton{.icon = kit::Icon::Play, .anchor = Anchor::BottomLeft,
                                                 .offset = {40, 40}, .size = {104, 104}});
    play.OnClick(Watch(), [self, c] {
        if (self) self->PlaySingle(*c);
    });
    auto pause = root.Add("Pause", kit::IconButton{.icon = kit::Icon::Pause, .anchor = Anchor::BottomLeft,
                                                   .offset = {40, 40}, .size = {104, 104}});
    pause.OnClick(Watch(), [self, c] {
        if (self) self->StopSingle(*c);
    });
    // Play and pause lie on the same spot, so one of them is hidden at a time; the card starts
    // with play showing.
    c->play = &play.Widget();
    c->pause = &pause.Widget();
    pause.Get().SetActive(false);
    Node bar = root.Add("Progress", kit::Box{.anchor = Anchor::Bottom, .offset = {0, 6}, .size = {1000, 6}});
    auto& fill = bar.Get().AddComponent<Image>();
    fill.color = theme::kCyan;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    c->progressBar = &fill;

    c->price = AddPriceTag(root, {-40, 52});
    auto buy = root.Add("Purchase", kit::Button{.raw = "", .anchor = Anchor::BottomRight, .offset = {-32, 24},
                                                .size = {280, 96}});
    buy.OnClick(Watch(), [self, c] {
        if (self) self->Purchase(*c);
    });
    c->purchaseButton = &buy.Widget();
    c->purchaseLabel = buy.TextLabel();
    Node countdown = root.Add("Countdown", kit::Caption{.raw = "", .anchor = Anchor::TopRight, .offset = {-40, -16},
                                                       .size = {360, 40}, .color = theme::kOrange,
                                                       .align = Align::Right});
    c->countdown = countdown.TextLabel();

    if (product) {
        if (BackendAPI* api = StoreBackend(GetWorld())) SetPriceTag(api->StoreList(), product->id, c->price.tag);
    } else {
        // The contest callback may be unset; the empty pair then matches no contest below.
        const auto contestNow = contest ? contest() : std::pair<std::string, int>{};
        const int64_t now = GlobalStaticInfo::timestamp;
        // During this contest stage the track's coin is greyed and the time left is shown. The
        // last second that counts is kContestStageEnd - 1, so the time left is still at least 1.
        if (meta.address == kContestTrack && contestNow.first == "qeb_2025" && contestNow.second == 2 &&
            now <= kContestStageEnd - 1) {
            if (c->price.boardCoins)
                if (auto* image = c->price.boardCoins->GetComponent<Image>()) image->color = {0.48f, 0.48f, 0.48f, 1};
            c->countdown->SetText(RemainingTimeText(now, kContestStageEnd, UiText("time_day"), UiText("time_hour")));
        }
        // ExchangeSingle takes its cost from the same function, so the tag and the charge agree.
        c->price.tag.price = std::to_string(SingleCost(meta));
        c->price.tag.priceType = PriceTag::Kind::FreeCoins;
    }
    // Comes after the branches above because it draws the tag from the price they set.
    DrawSingleOwned(*c);
    if (product) AllProducts.push_back(c->root);
    singleCards.push_back(std::move(card));
}

// Brings tag, button and label in line with isPurchased. It is called at the build and again once
// an exchange succeeds, so isPurchased has to be set first.
void StoreManager::DrawSingleOwned(SingleCard& card) {
    card.price.tag.owned = card.isPurchased;
    card.price.Draw(UiText("ui_button_purchased"));
    if (card.purchaseButton) card.purchaseButton->SetInteractable(!card.isPurchased);
    if (card.purchaseLabel) card.purchaseLabel->SetText(UiText(card.isPurchased ? "purchased" : "purchase"));
}

void StoreManager::PlaySingle(SingleCard& card) {
    // A press on the card that already owns the player does nothing, so the preview doesn't start
    // over.
    if (preview_->Owner() == &card) return;
    // Singles and albums share one player, so whatever plays is stopped before this card takes it
    // over.
    StopPreviews();
    card.play->GetObject().SetActive(false);
    card.pause->GetObject().SetActive(true);
    preview_->Play(card.meta->address + "/preview", true, &card);
}

// Resets the buttons in any case, but stops the player only if this card owns it, so that it can't
// cut off another card's preview.
void StoreManager::StopSingle(SingleCard& card) {
    card.play->GetObject().SetActive(true);
    card.pause->GetObject().SetActive(false);
    if (preview_->Owner() == &card) preview_->Stop();
}

void StoreManager::Purchase(SingleCard& card) {
    // Only free singles that aren't owned yet go on; a card with a product has no exchange for
    // data particles.
    if (card.isPurchased || card.product) return;
    BackendAPI* api = StoreBackend(GetWorld());
    if (!api) {
        log::Warning("Store: no backend, no exchange");
        return;
    }
    // The game's dialogs are made at the first purchase and then reused; a set dialogs pointer
    // takes their place.
    if (!dialogs && !ownDialogs_) ownDialogs_ = MakeGameExchangeDialogs();
    ExchangeContext context;
    context.api = api;
    context.save = &*DbLifetime::Service().save;
    context.dialogs = dialogs ? dialogs : ownDialogs_.get();
    // When unset, the context keeps its defaults: an empty contest id and stage 0.
    if (contest) std::tie(context.contestId, context.contestStage) = contest();
    context.serverTime = GlobalStaticInfo::timestamp;
    // The card may be gone when the exchange ends (the store closed); only its drawing is skipped then.
    Ref<StoreManager> self(this);
    SingleCard* target = &card;
    // Empty from here until the finished callback stores the new outcome.
    lastExchange_.reset();
    // The backend runs the routine, so it doesn't depend on this call staying on the stack; the
    // track is copied into the coroutine for the same reason.
    api->Run(ExchangeSingle(
        context, *card.meta,
        [self, target] {
            if (!self) return;
            target->isPurchased = true;
            self->DrawSingleOwned(*target);
        },
        [self](ExchangeOutcome outcome) {
            if (self) self->lastExchange_ = outcome;
        }));
}

}  // namespace zv
