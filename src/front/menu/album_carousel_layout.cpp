/*
 * Builds the whole album screen under one group node and fills in the references of an
 * AlbumSelector, which does the moving and choosing afterwards. Each album of the catalogue yields
 * a front page and a background under separate parents, plus an entry in selector.albums. The
 * order of that list links the parts: AlbumLogos keeps one sprite handle per entry at the same
 * index and hands each logo over when it has loaded, so the pages must be built before it starts.
 * Two transparent strips take the drags, one for the pages and one for the row of small logos.
 */
#include "front/menu/album_carousel_layout.h"

#include <fmt/format.h>

#include "content/catalogue/arranged_album_meta.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/menu/album_selector.h"
#include "front/menu/paged_scroll.h"
#include "front/menu_widgets/async_picture.h"
#include "online/host/operation_host.h"
#include "ui/common/ui_manager.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

using namespace kit;

constexpr glm::vec2 kPage{1600.0f, 680.0f};
constexpr glm::vec2 kSmallItem{220.0f, 88.0f};
constexpr glm::vec2 kStatCell{400.0f, 136.0f};

// Gives keys of the form album/ID/logo; the kinds asked for here are background and logo.
std::string AlbumArtKey(const std::string& scopedId, const char* kind) {
    return fmt::format("album/{}/{}", scopedId, kind);
}

Color AlbumColour(const ArrangedAlbum& album) {
    return Color{album.color[0], album.color[1], album.color[2], album.color[3]};
}

// A strip over an area: an empty content rectangle of the same size, dragged sideways only.
template <class Strip>
Strip& AddStrip(Node parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size) {
    Node area = parent.Add(name, Box{.anchor = anchor, .offset = offset, .size = size});
    area.Get().AddComponent<Image>().color = kClear;  // takes the drags
    Object& content = area.Get().AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    rect.Stretch();
    Strip& strip = area.Get().AddComponent<Strip>();
    strip.content = &rect;
    // The area is its own viewport, and the content starts at the same size, so the strip itself
    // has nothing to reveal: it takes the drag, while the selector moves the pages and logo rows.
    strip.viewport = &area.Rect();
    strip.vertical = false;
    strip.horizontal = true;
    strip.inertia = false;
    strip.movementType = MovementType::Elastic;
    strip.width = size.x;
    return strip;
}

// Must be called in catalogue order: `index` is stored as the entry's Index and has to equal its
// place in selector.albums, which grows by one at the end of each call.
void BuildPage(Node fronts, Node backs, AlbumSelector& selector, const ArrangedAlbum& album, int index) {
    const Color colour = AlbumColour(album);
    Node back = backs.Add(fmt::format("Background {}", index), Box{.anchor = Anchor::Fill});
    // One group over the whole background lets a single alpha fade it; the front page gets a group
    // of its own.
    back.Get().AddComponent<CanvasGroup>();
    Image& haze = back.Add("Haze", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
    haze.color = colour.WithAlpha(0.16f);
    // Pure decoration; as a raycast target this screen-filling image could take presses meant for
    // the controls.
    haze.raycastTarget = false;

    Node front = fronts.Add(fmt::format("Page {}", index), Box{.anchor = Anchor::Centre, .size = kPage});
    front.Get().AddComponent<CanvasGroup>();
    Node card = front.Add("Card", Panel{.anchor = Anchor::Fill, .size = kPage, .look = PanelLook::Tinted(colour)});
    // The album's page picture in a frame of its colour; the colour alone shows until the picture has arrived.
    Node emblem = card.Add("Emblem", Panel{.anchor = Anchor::Left, .offset = {64, 0}, .size = {544, 544},
                                           .look = PanelLook::Filled(colour.WithAlpha(0.85f))});
    Node art = emblem.Add("Art", Box{.anchor = Anchor::Fill, .offset = {0, 0}});
    AsyncPicture& picture = AddAsyncPicture(art.Get());
    // The art fills its 544 by 544 frame and is stretched when its own proportions differ.
    if (picture.image) picture.image->preserveAspect = false;
    picture.Show(AlbumArtKey(album.scopedId, "background"));
    card.Add("Title", Text{.text = album.titleUntranslated, .anchor = Anchor::TopLeft, .offset = {640, -120},
                           .size = {880, 120}, .type = theme::kTypeHeading, .bold = true});
    card.Add("Full Name", Text{.text = album.fullNameUntranslated, .anchor = Anchor::TopLeft, .offset = {640, -250},
                               .size = {880, 64}, .type = theme::kTypeBody, .color = colour});
    card.Add("Open", Caption{.text = "press_to_album", .anchor = Anchor::BottomLeft, .offset = {640, 80},
                             .size = {880, 40}});

    AlbumSelector::ArrangedAlbumInScene scene;
    scene.Index = index;
    scene.scopedId = album.scopedId;
    scene.frontObject = &front.Get();
    scene.backgroundObject = &back.Get();
    // The logo is still unset in this entry; AlbumLogos fills it in once the sprite has loaded.
    selector.albums.push_back(std::move(scene));
}

// One figure of the statistics with its caption over it, in a grid cell of the stats box.
Label* Stat(Node stats, const char* name, const char* captionKey, glm::vec2 cell) {
    // Cells count rightwards and downwards while offsets count upwards, hence the minus: cell {1,
    // 1} lies at {400, -136}. The figure is placed 48 below the caption of its cell.
    const glm::vec2 at{cell.x * kStatCell.x, -cell.y * kStatCell.y};
    stats.Add(std::string(name) + " Caption", Caption{.text = captionKey, .anchor = Anchor::TopLeft, .offset = at,
                                                      .size = {kStatCell.x - theme::kGap, 40}});
    Node figure = stats.Add(name, Figure{.anchor = Anchor::TopLeft, .offset = at + glm::vec2{0, -48},
                                         .size = {kStatCell.x - theme::kGap, 72}, .type = theme::kTypeTitle,
                                         .align = Align::Left});
    // Only the figure's label is handed out, since the caption stays as built.
    return figure.TextLabel();
}

}  // namespace

AlbumLogos::AlbumLogos(AlbumSelector& selector) : selector_(&selector) {}

void AlbumLogos::Start() {
    Assets* assets = GetWorld().TryService<Assets>();
    for (const AlbumSelector::ArrangedAlbumInScene& album : selector_->albums) {
        const std::string key = AlbumArtKey(album.scopedId, "logo");
        // An album without a logo, or a world without Assets, gets an empty handle instead of
        // none, so that handle i still belongs to album i.
        handles_.push_back(assets && assets->Has(key) ? assets->LoadSprite(key) : SpriteHandle());
    }
}

void AlbumLogos::Update() {
    // The count is made afresh on each pass, and a pass that finds nothing still loading ends the
    // work: from then on each frame returns here.
    if (pending_ == 0 || !selector_) return;
    pending_ = 0;
    // Both lengths are checked because the album list belongs to the selector and need not match
    // the handles for ever.
    for (size_t i = 0; i < handles_.size() && i < selector_->albums.size(); ++i) {
        SpriteHandle& handle = handles_[i];
        if (!handle.Valid()) continue;
        // A handle that is done but not ready counts as finished: it is no longer waited for, and
        // its album is left as it was.
        if (!handle.Done()) {
            ++pending_;
            continue;
        }
        AlbumSelector::ArrangedAlbumInScene& album = selector_->albums[i];
        // The comparison applies each logo once, although the loop passes over finished handles
        // again while others are loading.
        if (handle.Ready() && album.logo != handle.Get()) {
            album.logo = handle.Get();
            // The small list's items show the logo in white once it is there.
            for (const Ref<Image>& item : album.smallListItemImages) {
                // An item may have been destroyed while its picture was loading.
                if (Image* image = item.TryGet()) {
                    image->SetSprite(album.logo);
                    image->color = kWhite;
                }
            }
        }
    }
}

void AlbumLogos::OnDestroyed() {
    // Releases every handle, including those still loading, so no sprite stays held on behalf of a
    // screen that is gone.
    for (SpriteHandle& handle : handles_) handle.Release();
    handles_.clear();
}

// The group must be part of a live scene, as the components are attached to its object. `manager`
// is only passed on to the selector, and the selector's references are filled in step by step
// below, so it is ready for use only on return.
AlbumSelector& BuildAlbumCarousel(Node group, ui::UIManager* manager) {
    AlbumSelector& selector = group.Get().AddComponent<AlbumSelector>();
    selector.uiManager = manager;
    selector.pWorker = &group.Get().AddComponent<PWorker>();

    // Kept apart from the pages so that the selector can move the two layers independently.
    Node backs = group.Add("Backgrounds", Box{.anchor = Anchor::Fill});
    // The pages sit a little above the middle; the selector moves their parent sideways from its own origin.
    Node pageArea = group.Add("Page Area", Box{.anchor = Anchor::Centre, .offset = {0, 40}, .size = {2560, 1440}});
    Node fronts = pageArea.Add("Pages", Box{.anchor = Anchor::Fill});
    selector.backgroundObjectParent = &backs.Rect();
    selector.frontObjectParent = &fronts.Rect();
    // Without a catalogue the screen is still built, with its controls but with no pages and an
    // empty album list.
    if (ArrangedAlbumMeta::CommonInstance()) {
        const auto& all = ArrangedAlbumMeta::All();
        for (size_t i = 0; i < all.size(); ++i) BuildPage(fronts, backs, selector, all[i], int(i));
    }

    // Added after the loop above, because its Start makes handles only for the albums listed by
    // then.
    group.Get().AddComponent<AlbumLogos>(selector);

    // The page strip lies over the pages: a drag moves them, a tap opens the album in the centre.
    FullScreenVirtualScrollRect& full =
        AddStrip<FullScreenVirtualScrollRect>(group, "Full Screen Strip", Anchor::Centre, {0, 40}, {2560, kPage.y});
    // This strip is as high as a page, 680, and shares the pages' offset of 40, so a drag that
    // begins above or below the cards does not reach it.
    selector.fullScreenVirtualScrollRect = &full;
    // The same 2560 as the strip just made; the two belong together when the width changes.
    selector.width = 2560.0f;
    // Qualified because `using namespace kit` brings in a second Button.
    full.GetObject().AddComponent<zv::Button>().onClick.Connect(selector.Watch(), [target = &selector] {
        target->LoadAlbumScene();
    });

    // Back to the menu, as from every screen that the menu leads to.
    group.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {48, -32}, .size = {112, 112},
                                 .framed = false})
        .OnClick(selector.Watch(), [] {
            // Without a SceneMan the scene is loaded directly; with no current world either, the
            // press does nothing.
            if (SceneMan* man = SceneMan::Instance()) {
                man->IssueTransition("Scenes/Menu", false);
            } else if (World* world = World::TryCurrent()) {
                world->Scenes().Load("Scenes/Menu");
            }
        });

    group.Add("Left", IconButton{.icon = Icon::Back, .anchor = Anchor::Left, .offset = {theme::kMargin, 300}})
        .OnClick(selector, &AlbumSelector::PressLeftButton);
    ButtonNode right = group.Add("Right", IconButton{.icon = Icon::Play, .anchor = Anchor::Right,
                                                     .offset = {-theme::kMargin, 300}});
    right.OnClick(selector, &AlbumSelector::PressRightButton);

    // The logo strip: the small list of every album, moving under the chosen one's frame.
    LogoVirtualScorllRect& logo =
        AddStrip<LogoVirtualScorllRect>(group, "Logo Strip", Anchor::Bottom, {0, 150}, {2560, 120});
    selector.logoVirtualScorllRect = &logo;
    logo.width = 2560.0f;
    // Two halves, each masked to its side of the strip's centre, each with a row of every album that the selector
    // moves; both rows put the album in the centre at the centre, so the two halves show it whole in the frame.
    Node list = logo.GetObject().FindChild("Content") ? Node(*logo.GetObject().FindChild("Content")) : Node(logo.GetObject());
    const auto makeHalf = [&list](const char* name, bool left) -> RectTransform& {
        // 1280 is half of the strip's 2560, so the two halves meet at the centre; a new strip
        // width has to be carried over to here.
        Node side = list.Add(std::string(name) + " Half", Box{.anchor = left ? Anchor::Left : Anchor::Right,
                                                             .size = {1280.0f, 120}});
        side.Get().AddComponent<RectMask>();
        Object& row = side.Get().AddChild(name);
        auto& rect = row.AddComponent<RectTransform>();
        // The row's inner end lies at the strip's centre.
        rect.SetAnchors({left ? 1.0f : 0.0f, 0.5f}, {left ? 1.0f : 0.0f, 0.5f});
        // With the pivot at the inner end too, a row grows away from the centre as items widen it.
        // The item builder below also reads this pivot to tell the left row from the right one.
        rect.pivot = {left ? 1.0f : 0.0f, 0.5f};
        // The width starts at 0 and is set by the item builder as each item is added.
        rect.sizeDelta = {0.0f, kSmallItem.y};
        return rect;
    };
    RectTransform& leftList = makeHalf("Small List Left", true);
    RectTransform& rightList = makeHalf("Small List Right", false);
    selector.smallListLeft = &leftList;
    selector.smallListRight = &rightList;
    const float half = AlbumSelector::kSmallListStep * 0.5f;  // the rows' own positions are half a cell apart
    // Captures `half` by value because the selector keeps this function after the build has
    // returned.
    selector.smallListItemPreset = [half](Object& parent) -> Ref<Image> {
        // One cell of the row per album, in album order.
        int index = 0;
        // Destroyed children can still be in the list and must not take a place, or the new item
        // would land too far along.
        for (const auto& child : parent.Children()) index += child->Destroyed() ? 0 : 1;
        auto* row = parent.GetComponent<RectTransform>();
        const bool left = row && row->pivot.x > 0.5f;
        // The row's anchors coincide, so sizeDelta.x is its width: the third item makes it three
        // steps wide.
        if (row) row->sizeDelta.x = float(index + 1) * AlbumSelector::kSmallListStep;
        Node item = Node(parent).Add("Item", Panel{.anchor = Anchor::Left, .size = kSmallItem});
        if (auto* rect = item.Get().GetComponent<RectTransform>()) {
            // The middle term shares the space left in a cell equally between both sides of the
            // item. Leaving that term out, the third item, index 2, stands at 2.5 steps in the
            // right row and at 1.5 steps in the left one, which makes up for the half cell between
            // the rows' own positions.
            rect->anchoredPosition.x = float(index) * AlbumSelector::kSmallListStep +
                                       (AlbumSelector::kSmallListStep - kSmallItem.x) * 0.5f + (left ? -half : half);
        }
        Image& image = item.Add("Logo", Box{.anchor = Anchor::Centre, .size = {200, 72}}).Get().AddComponent<Image>();
        image.preserveAspect = true;
        // The logo does not take the pointer, so it cannot catch a drag meant for the strip.
        image.raycastTarget = false;
        // Handed back without a sprite; AlbumLogos gives the picture, and white as its colour, to
        // the images listed in the album's smallListItemImages.
        return &image;
    };
    // Clear inside so that the logo shows through, and 40 wider and 24 higher than a small item.
    // The anchor and offset repeat those of the logo strip and must follow it.
    Node frame = group.Add("Chosen", Panel{.anchor = Anchor::Bottom, .offset = {0, 150}, .size = {260, 112},
                                           .look = PanelLook{.fill = Fill{kClear, kClear}, .line = kWhite}});
    selector.chosenAlbumBorder = frame.Shape();
    Image& chosen = frame.Add("Tint", Box{.anchor = Anchor::Bottom, .size = {220, 6}}).Get().AddComponent<Image>();
    selector.chosenAlbum = &chosen;
    Image& fullLogo = group.Add("Album Logo", Box{.anchor = Anchor::TopLeft, .offset = {200, -36},
                                                   .size = {400, 160}})
                          .Get()
                          .AddComponent<Image>();
    fullLogo.preserveAspect = true;
    // Transparent from the start, as it has no sprite yet.
    fullLogo.color = kWhite.WithAlpha(0.0f);
    selector.albumFullLogo = &fullLogo;
    selector.albumIndexText =
        group.Add("Index", Figure{.anchor = Anchor::Bottom, .offset = {0, 290}, .size = {300, 56},
                                  .type = theme::kTypeLabel, .color = theme::kDimText, .align = Align::Centre})
            .TextLabel();

    // The light that opens from the middle at the start of each flight.
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left edge and side 1 the right. The light fills its mask and is clipped to
        // it, so the mask's rectangle decides how much is lit; the selector therefore receives
        // both the image and the mask.
        Node mask = group.Add(side == 0 ? "Light Mask Left" : "Light Mask Right",
                              Box{.anchor = side == 0 ? Anchor::Left : Anchor::Right, .offset = {0, 120},
                                  .size = {24, 1440}});
        mask.Get().AddComponent<RectMask>();
        Image& light = mask.Add("Light", Box{.anchor = Anchor::Fill}).Get().AddComponent<Image>();
        light.color = kWhite.WithAlpha(0.0f);
        light.raycastTarget = false;
        (side == 0 ? selector.lightLeft : selector.lightRight) = &light;
        (side == 0 ? selector.lightMaskLeft : selector.lightMaskRight) = &mask.Rect();
    }

    // The statistics of the album in the centre, across the top.
    Node head = group.Add("Head", Box{.anchor = Anchor::Top, .offset = {0, -40}, .size = {2200, 272}});
    selector.titleText = head.Add("Title", Text{.anchor = Anchor::TopLeft, .offset = {560, 0}, .size = {900, 80},
                                                .type = theme::kTypeTitle, .upper = true})
                             .TextLabel();
    selector.summaryText = head.Add("Summary", Text{.anchor = Anchor::TopLeft, .offset = {560, -88}, .size = {900, 96},
                                                    .type = theme::kTypeLabel, .color = theme::kDimText, .prose = true})
                               .TextLabel();
    // Two by two cells make 800 by 272, and 272 is also the height of the head, so a third row
    // would need both enlarged.
    Node stats = head.Add("Stats", Box{.anchor = Anchor::TopRight, .size = {2 * kStatCell.x, 2 * kStatCell.y}});
    // The last argument is the cell as column, then row, both counted from 0 at the top left.
    selector.unlockedText = Stat(stats, "Unlocked", "album_unlocked", {0, 0});
    selector.adText = Stat(stats, "AD", "album_all_decrypted", {1, 0});
    selector.totalScoreText = Stat(stats, "Score", "album_total_score", {0, 1});
    selector.fcText = Stat(stats, "FC", "album_full_combo", {1, 1});

    Node bottom = group.Add("Actions", Row{.anchor = Anchor::BottomRight, .offset = {-theme::kMargin, 310},
                                           .gap = theme::kGap});
    ButtonNode difficulty = bottom.Add("Difficulty", kit::Button{.raw = "OVERALL", .size = {360, theme::kTouchTarget}});
    difficulty.OnClick(selector, &AlbumSelector::NextDifficulty);
    // OVERALL is only the caption from the build; the selector is given the label and the shape
    // behind it so that it can change both.
    selector.difficultySwitchText = difficulty.TextLabel();
    selector.difficultySwitchButtonImage = difficulty.Shape();
    bottom.Add("All Tracks", kit::Button{.text = "arranged_album_full_name_all_tracks", .size = {480, theme::kTouchTarget}})
        .OnClick(selector, &AlbumSelector::LoadAllTrackScene);
    // The selector is a component of the group's object, so the reference is good only as long as
    // that object lives.
    return selector;
}

}  // namespace zv
