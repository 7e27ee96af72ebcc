// The store scene: a header with the wallet, the tab strip, and one page per tab.
#include "collection/store/recommend_carousel.h"
#include "collection/store/store_manager.h"
#include "collection/widgets/asset_picture.h"
#include "collection/widgets/scene_exit.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "online/backend/backend_api.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv {

using ui::UiText;


using kit::Align;
using kit::Anchor;
using kit::Node;

namespace {

// Every tab page uses this size, and its width also goes to the carousel, so a resized page and
// its carousel stay in step.
constexpr glm::vec2 kPageSize{2400, 1080};

// Adds an empty page that starts invisible and lets input through, then registers its CanvasGroup
// in the store's tab slot. StoreManager::Switch ignores a slot without content, so a tab cannot
// open until its page has been made here. The tab number indexes store.tabs unchecked and has to
// match the value that the tab's button passes to Switch.
Node AddPage(Node screen, StoreManager& store, int tab, const char* name) {
    Node page = screen.Add(name, kit::Box{.anchor = Anchor::Bottom, .offset = {0, 40}, .size = kPageSize});
    auto& group = page.Get().AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    store.tabs[static_cast<size_t>(tab)].content = &group;
    return page;
}

// Builds a front panel and a lock panel for each recommended page and hands the two to the
// carousel as a single item. A page whose product is not found is still built: it gets the
// fallback tint, no title and no lookup in the store list.
void BuildRecommend(Node page, StoreManager& store) {
    Node holder = page.Add("Carousel", kit::Box{.anchor = Anchor::Fill});
    holder.Get().AddComponent<RectMask>();
    auto& catcher = holder.Get().AddComponent<Image>();
    // Fully transparent, so the image covers the whole holder without adding anything to the
    // picture.
    catcher.color = Color{0, 0, 0, 0};
    auto& carousel = holder.Get().AddComponent<RecommendCarousel>();
    carousel.width = kPageSize.x;
    Node front = holder.Add("Front", kit::Box{.anchor = Anchor::Fill});
    Node locks = holder.Add("Locks", kit::Box{.anchor = Anchor::Fill});
    carousel.frontObjectParent = &front.Rect();
    carousel.lockObjectParent = &locks.Rect();
    for (const RecommendPage& info : RecommendPages()) {
        const StoreProduct* product = ProductByEnum(info.productEnum);
        Node pageNode = front.Add(info.id, kit::Panel{.size = {2000, 960}, .look = kit::PanelLook::Tinted(
                                                                                product ? product->basementColor
                                                                                        : theme::kCyan)});
        Node art = pageNode.Add("Art", kit::Box{.anchor = Anchor::Left, .offset = {48, 0}, .size = {1440, 810}});
        auto& image = art.Get().AddComponent<Image>();
        image.color = theme::kPanelHigh;
        // Keeps the picture from taking pointer hits away from the panel and the carousel behind
        // it.
        image.raycastTarget = false;
        art.Get().AddComponent<AssetPicture>().Show(info.picture);
        if (product)
            pageNode.Add("Title", kit::Text{.text = product->title, .anchor = Anchor::TopRight, .offset = {-48, -80},
                                            .size = {420, 160}, .type = theme::kTypeTitle, .bold = true});
        pageNode.Add("Caption", kit::Caption{.text = "recommend", .anchor = Anchor::TopRight, .offset = {-48, -40},
                                            .size = {420, 40}});
        // A local helper that writes the label once. Nothing keeps it after this pass of the loop,
        // so the text does not follow later changes in the store list.
        PriceTagView price;
        Node label = pageNode.Add("Price", kit::Figure{.value = "", .anchor = Anchor::BottomRight,
                                                      .offset = {-48, 200}, .size = {420, 64},
                                                      .type = theme::kTypeBody, .align = Align::Right});
        auto buy = pageNode.Add("Purchase", kit::Button{.text = "purchased", .anchor = Anchor::BottomRight,
                                                       .offset = {-48, 56}, .size = {420, 112}});
        buy.Widget().SetInteractable(false);  // every catalogue product is owned
        price.label = label.TextLabel();
        if (product) {
            if (BackendAPI* api = StoreBackend(store.GetWorld())) SetPriceTag(api->StoreList(), product->id, price.tag);
        }
        // Set after SetPriceTag, so the tag counts as owned whatever the store list put there, and
        // also when there is no product or no backend.
        price.tag.owned = true;
        price.Draw(UiText("ui_button_purchased"));
        Node lock = locks.Add(info.id + " lock", kit::Panel{.size = {2000, 960}});
        lock.Add("Lock", kit::Caption{.text = "locked", .size = {600, 60}, .align = Align::Centre});
        carousel.items.push_back({&pageNode.Get(), &lock.Get(), info.isUnlocked, &buy.Widget(), info.id});
    }
    // The click handlers hold a Ref and test it on each press, so a press after the carousel is
    // gone does nothing.
    Ref<RecommendCarousel> target = &carousel;
    page.Add("Left", kit::IconButton{.icon = kit::Icon::Back, .anchor = Anchor::Left, .offset = {0, 0}})
        .OnClick(carousel.Watch(), [target] {
            if (target) target->PressLeftButton();
        });
    auto right = page.Add("Right", kit::IconButton{.icon = kit::Icon::Play, .anchor = Anchor::Right});
    right.OnClick(carousel.Watch(), [target] {
        if (target) target->PressRightButton();
    });
}

}  // namespace

void BuildStoreScene(Scene& scene) {
    // Held until the function returns, so everything created below falls within this one batch.
    World::Batch batch(scene.GetWorld());
    Object& cameraObject = scene.CreateRoot("Camera");
    cameraObject.AddComponent<Camera>().backgroundColor = theme::kInk;
    Object& canvas = scene.CreateRoot("Canvas");
    Node root = kit::MakeCanvas(canvas);
    root.Add("Backdrop", kit::Backdrop{});
    // Added before the pages and buttons because they write themselves into its fields.
    // StoreManager::Init dereferences both single lists without a check, so this function has to
    // fill them in before Init gets that far.
    auto& store = canvas.AddComponent<StoreManager>();
    Node screen = root.Add("Screen", kit::Box{.anchor = Anchor::Fill});

    AddBackHeader(screen, "store_button", "Scenes/Menu", [] {});
    Node wallet = screen.Add("Wallet", kit::Panel{.anchor = Anchor::TopRight, .offset = {-theme::kMargin, -40},
                                                  .size = {520, 112}});
    Node mark = wallet.Add("Mark", kit::Box{.anchor = Anchor::Left, .offset = {40, 0}, .size = {40, 40}});
    mark.Get().AddComponent<Image>().color = theme::kOrange;
    // Turns the 40 by 40 square onto its corner, which makes a diamond about 57 units across.
    mark.Get().GetTransform().SetLocalEuler({0.0f, 0.0f, 45.0f});
    // The zero is a placeholder: StoreManager::Update overwrites the text with the saved balance
    // on every frame.
    store.walletText = wallet.Add("Balance", kit::Figure{.value = "0", .anchor = Anchor::Right, .offset = {-40, 0},
                                                        .size = {380, 80}, .type = theme::kTypeTitle,
                                                        .color = theme::kOrange})
                           .TextLabel();

    // The tabs by their values: Recommend 0, Album 1, Single 2, Skin 4.
    static constexpr std::pair<int, const char*> kTabs[] = {
        {0, "recommend"}, {1, "albums"}, {2, "single"}, {4, "skin"}};
    Node strip = screen.Add("Tabs", kit::Row{.anchor = Anchor::Top, .offset = {0, -176}, .gap = theme::kGap});
    Ref<StoreManager> target = &store;
    for (const auto& [value, key] : kTabs) {
        auto tab = strip.Add(key, kit::Button{.text = key, .size = {360, theme::kTouchTarget}});
        // Captured by value, so each handler keeps its own tab number once the loop has moved on.
        // The skin button, for example, calls Switch(4).
        const int index = value;
        tab.OnClick(store.Watch(), [target, index] {
            if (target) target->Switch(index);
        });
        // The slot is the tab's value, not its place in the strip: skin is the fourth button but
        // goes into slot 4. Slot 3 gets neither button nor page here, and StoreManager skips such
        // gaps.
        store.tabs[static_cast<size_t>(value)].button = &tab.Get();
    }

    Node recommend = AddPage(screen, store, 0, "Recommend");
    // Besides fading like the others, this page is switched on and off as an object: Switch
    // activates it for tab 0 and deactivates it for the rest.
    store.recommendObjects = &recommend.Get();
    BuildRecommend(recommend, store);

    Node albums = AddPage(screen, store, 1, "Albums");
    store.albumList = &albums.Add("List", kit::Column{.anchor = Anchor::Top, .offset = {0, -8}, .gap = theme::kGap}).Get();

    Node singles = AddPage(screen, store, 2, "Singles");
    // Free singles first, in two columns, then those of the catalogue.
    singles.Add("Free", kit::Caption{.text = "store_free_singles", .anchor = Anchor::TopLeft, .offset = {80, 0},
                                     .size = {800, 40}});
    // Makes a two-column grid on the singles page, hung at the given height. The sizes depend on
    // one another: two cells of 1064 and a gap of 32 fill the width of 2160, and two rows of 232
    // with a gap of 24 take 488 of the 520 height.
    auto grid = [&](const char* name, float top) {
        Node list = singles.Add(name, kit::Box{.anchor = Anchor::Top, .offset = {0, top}, .size = {2160, 520}});
        auto& layout = list.Get().AddComponent<GridLayoutGroup>();
        layout.cellSize = {1064, 232};
        layout.spacing = {32, 24};
        layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = 2;
        return &list.Get();
    };
    store.singleListFree = grid("FreeList", -56);
    // The tops lie 544 apart and each list is 520 high, which leaves 24 between them. A change to
    // the list height needs a new offset here.
    store.singleListPaid = grid("PaidList", -600);

    Node skins = AddPage(screen, store, 4, "Skins");
    store.skinList = &skins.Add("List", kit::Row{.anchor = Anchor::Centre, .gap = theme::kGapWide}).Get();
}

}  // namespace zv
