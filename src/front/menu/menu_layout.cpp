/*
 * Builds the whole main menu in code: the canvas and its components first, then the character, the
 * play button, the destination tiles, the carnival entrance, the bottom row and the account
 * header. Clicks go mostly to MenuStartUp, which also receives references to the labels, hints and
 * graphics made here. The carnival and challenge components get theirs in the same way. Mailbox,
 * user header and quick navigation are slots filled by builders, which are read while the menu is
 * being built, so SetMenuWidgetBuilders has to run before BuildMenu.
 */
#include "front/menu/menu_layout.h"

#include <fmt/format.h>

#include "collection/skins/skin_loader.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/song_meta.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/menu/carnival_button.h"
#include "front/menu/menu_start_up.h"
#include "front/boot/front_services.h"
#include "front/menu_widgets/user_header.h"
#include "online/signin/platform_user.h"
#include "core/save/save_state.h"
#include "engine/platform/preferences.h"
#include "online/client/online_client.h"
#include "front/title/front_text.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/text_key.h"
#include "ui/widgets/theme.h"

namespace zv {
namespace {

using namespace kit;

// A function-local static is constructed on first use, so builders can be registered at any point
// of start-up, even from another static's initialiser.
MenuWidgetBuilders& Builders() {
    static MenuWidgetBuilders builders;
    return builders;
}

constexpr glm::vec2 kTile{600.0f, 216.0f};
constexpr float kColumnX = -theme::kMargin;  // the right column's right edge
constexpr glm::vec2 kSkinFrame{900.0f, 1300.0f};
constexpr glm::vec2 kFigureOrigin{640.0f, 700.0f};  // canvas units from the bottom-left: the figure's centre
constexpr float kFigureScale = 0.4f;

void Go(const std::string& scene) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else {
        World::Current().Scenes().Load(scene);
    }
}

// The button and the panel are the same node seen two ways: one for clicks, the other for adding
// children and fetching the graphic. The subtitle points at a label inside the tile, so it is
// valid only as long as the tile.
struct TileParts {
    ButtonNode button;
    Node panel;
    Label* subtitle;
};

// A destination tile: a plain panel with the accent mark, a heading and a line under it.
TileParts Tile(Node parent, const char* name, const char* titleKey, Color accent, glm::vec2 offset) {
    ButtonNode button = parent.Add(name, kit::Button{.anchor = Anchor::TopRight, .offset = offset, .size = kTile,
                                                     .look = PanelLook{.accent = accent}});
    // The button's own label would show beside the heading, so it is switched off and the heading
    // takes its place.
    if (Label* label = button.TextLabel()) label->GetObject().SetActive(false);
    Node heading = button.Add("Heading", Text{.text = titleKey, .anchor = Anchor::TopLeft, .offset = {48, -64},
                                              .size = {520, 72}, .type = theme::kTypeTitle, .upper = true,
                                              .tracking = 0.04f});
    // Created without text; the caller fills it, either by handing the label to MenuStartUp or by
    // attaching a text key.
    Node line = button.Add("Line", Text{.anchor = Anchor::TopLeft, .offset = {48, -140}, .size = {520, 48},
                                        .type = theme::kTypeLabel, .color = theme::kDimText, .prose = true});
    (void)heading;
    return {button, button, line.TextLabel()};
}

// The hint starts inactive, and whoever stores the returned reference decides when it shows.
Ref<Object> Hint(Node parent, const char* name, const char* key) {
    Node hint = parent.Add(name, Caption{.text = key, .anchor = Anchor::TopRight, .offset = {-32, -28}, .size = {360, 40},
                                         .color = theme::kOrange, .align = Align::Right});
    hint.Get().SetActive(false);
    return &hint.Get();
}

void BuildCharacter(Node root) {
    // The loader scales its own object for a full-screen stage; the holder around it brings the figure down to
    // the menu's left half. The loader centres the frame on its own origin.
    Node holder = root.Add("Character", Box{.anchor = Anchor::BottomLeft, .offset = {kFigureOrigin.x, kFigureOrigin.y},
                                            .size = {0, 0}});
    holder.Get().GetTransform().SetLocalScale({kFigureScale, kFigureScale, 1.0f});
    Node stage = holder.Add("Skin", Box{.anchor = Anchor::Centre, .size = kSkinFrame});
    auto& loader = stage.Get().AddComponent<SkinLoader>();
    loader.autoLoadCurrentDefault = true;
    Object& layer = stage.Get().AddChild("Layer");
    auto& rect = layer.AddComponent<RectTransform>();
    rect.sizeDelta = kSkinFrame;
    // The figure's image lets touches through; taps are taken by the separate area below.
    layer.AddComponent<Image>().raycastTarget = false;
    layer.SetActive(false);
    // Added to the root, not to the holder, so that its size stays in canvas units and is not
    // shrunk by kFigureScale.
    Node tap = root.Add("Character Tap", Box{.anchor = Anchor::BottomLeft, .offset = {640, 760}, .size = {900, 1100}});
    // A fully transparent image draws nothing but gives the button a surface that can be hit.
    tap.Get().AddComponent<Image>().color = kClear;
    // The handler keeps a bare pointer to the loader, so the connection is made under the loader's
    // own watch.
    tap.Get().AddComponent<zv::Button>().onClick.Connect(loader.Watch(), [target = &loader] { target->SkinOnTrigger(); });

    Node box = root.Add("Dialogue", Panel{.anchor = Anchor::BottomLeft, .offset = {200, 112}, .size = {960, 150}});
    Node name = box.Add("Name", Caption{.anchor = Anchor::TopLeft, .offset = {48, -28}, .size = {600, 36},
                                        .color = theme::kOrange});
    Node text = box.Add("Text", Text{.anchor = Anchor::TopLeft, .offset = {48, -76}, .size = {880, 56},
                                     .type = theme::kTypeBody, .prose = true});
    // The loader gets the box and the name as objects, and both texts also as labels. The captions
    // are left empty here.
    loader.dialogBoxText = &box.Get();
    loader.dialogBoxName = &name.Get();
    loader.characterName = name.TextLabel();
    loader.characterText = text.TextLabel();
}

// The box is made even when there is no builder, so the place in the layout is kept and a caller
// can still find it by name.
void Slot(Node root, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size,
          const std::function<void(Object&)>& builder) {
    Node slot = root.Add(name, Box{.anchor = anchor, .offset = offset, .size = size});
    if (builder) builder(slot.Get());
}

}  // namespace

// Replaces the whole set at once, so a builder left empty in the new set also removes one given
// earlier. A menu already built does not change.
void SetMenuWidgetBuilders(MenuWidgetBuilders builders) { Builders() = std::move(builders); }

void BuildMenu(Scene& scene) {
    Object& canvasObject = scene.CreateRoot("Menu");
    Node root = MakeCanvas(canvasObject);
    root.Add("Backdrop", Backdrop{});
    canvasObject.AddComponent<SceneChangeIssuer>();
    canvasObject.AddComponent<CommonEvents>();
    MenuStartUp& menu = canvasObject.AddComponent<MenuStartUp>();

    // Back to the title, with the game's name beside the arrow.
    root.Add("Back", IconButton{.icon = Icon::Back, .anchor = Anchor::TopLeft, .offset = {56, -40}, .framed = false})
        .OnClick(menu, &MenuStartUp::BackToTapToStart);
    root.Add("Name", Text{.raw = "ZORVANE", .anchor = Anchor::TopLeft, .offset = {168, -48}, .size = {600, 96},
                          .type = theme::kTypeHeading, .tracking = 0.08f});

    BuildCharacter(root);

    // The lists are read only when their catalogue instance exists; otherwise the subtitle shows
    // 0. Both counts go into the text once, when the menu is built.
    const int tracks = SongMeta::CommonInstance() ? int(SongMeta::AllMeta().size()) : 0;
    const int albums = ArrangedAlbumMeta::CommonInstance() ? int(ArrangedAlbumMeta::All().size()) : 0;
    // The width covers both tile columns and the gap between them: 600 + 32 + 600 = 1232. The
    // button ends at 272 + 328 = 600 below the top, 32 above the first row of tiles at 632.
    ButtonNode play = root.Add("Play", PrimaryButton{.text = "menu_play",
                                                     .subtitleRaw = FrontFormat("menu_play_sub", tracks, albums),
                                                     .icon = Icon::Play, .anchor = Anchor::TopRight,
                                                     .offset = {kColumnX, -272}, .size = {1232, 328},
                                                     .type = theme::kTypeHero});
    play.OnClick(menu, &MenuStartUp::QuickPlayClick);
    if (Label* caption = play.TextLabel()) menu.mainButtonTexts.push_back(caption);

    // The right edge of the left column: one tile width and a gap of 32 further left, so 632 units
    // from the right column's edge.
    const float left = kColumnX - kTile.x - 32.0f;
    TileParts story = Tile(root, "Story", "menu_story", theme::Rgb(0xEB88FF), {left, -632});
    story.button.OnClick(menu, &MenuStartUp::OpenStoryChapterSelect);
    // This line has no fixed text key, unlike those of the other tiles, because MenuStartUp holds
    // the label for the progress.
    menu.currentProgress = story.subtitle;
    Node butterfly = story.panel.Add("Butterfly", Caption{.text = "menu_butterfly", .anchor = Anchor::TopRight,
                                                          .offset = {-32, -28}, .size = {300, 40},
                                                          .color = theme::kGold, .align = Align::Right});
    menu.ButterflyButton = &butterfly.Get();
    butterfly.Get().SetActive(false);

    TileParts challenge = Tile(root, "Challenge", "menu_challenge", theme::kRed, {kColumnX, -632});
    challenge.button.OnClick(menu, &MenuStartUp::TryOpenChallengeScene);
    challenge.subtitle->GetObject().AddComponent<kit::TextKey>().SetKey("menu_challenge_sub");
    menu.challengeButton = &challenge.button.Widget();
    menu.challengeButtonImage = challenge.panel.Get().GetComponent<Graphic>();
    menu.challengeButtonTips = Hint(challenge.panel, "Locked", "menu_locked");
    Node badge = challenge.panel.Add("Badge", Box{.anchor = Anchor::Right, .offset = {-40, -24}, .size = {96, 96}});
    // ChallengeDisplay looks for the Image on its own object, so both components have to sit on
    // the badge.
    ChallengeDisplay& display = badge.Get().AddComponent<ChallengeDisplay>();
    badge.Get().AddComponent<Image>().raycastTarget = false;
    Node timeLeft = challenge.panel.Add("Time Left", Caption{.anchor = Anchor::BottomRight, .offset = {-32, 28},
                                                             .size = {280, 40}, .color = theme::kCyan,
                                                             .align = Align::Right});
    // Frame and text are the same caption here, so switching the frame off also hides the
    // countdown.
    display.SpChallengeFrame = &timeLeft.Get();
    display.SpChallengeTimeLeft = timeLeft.TextLabel();
    root.Add("Event", kit::Button{.text = "menu_event", .anchor = Anchor::TopRight, .offset = {kColumnX, -864},
                                  .size = {240, theme::kTouchTarget}})
        .OnClick(menu.Watch(), [target = &menu] {
            // The id is set before the scene is opened. This is what sets the button apart from
            // the Challenge tile, which opens the scene directly.
            target->SetChallengeId();
            target->TryOpenChallengeScene();
        });

    TileParts rank = Tile(root, "Battle", "menu_battle", theme::kCyan, {left, -984});
    rank.button.OnClick(menu, &MenuStartUp::TryOpenRankScene);
    rank.subtitle->GetObject().AddComponent<kit::TextKey>().SetKey("menu_battle_sub");
    menu.RankButton = &rank.button.Widget();
    menu.RankButtonImage = rank.panel.Get().GetComponent<Graphic>();
    // Placed under the locked hint: that one starts at 28 and is 40 high, ending at 68, and this
    // one starts at 76, so the two do not overlap if both are shown.
    Node season = rank.panel.Add("Season", Caption{.text = "menu_season_open", .anchor = Anchor::TopRight,
                                                   .offset = {-32, -76}, .size = {260, 40}, .color = theme::kGreen,
                                                   .align = Align::Right});
    menu.SeasonOpenTips = &season.Get();
    menu.SeasonOpenTipsImage = season.TextLabel();
    season.Get().SetActive(false);
    // Despite the member's name, this is the locked hint; the caption for the open season went
    // into SeasonOpenTips above.
    menu.SeasonOpenText = Hint(rank.panel, "Locked", "menu_locked");
    // RankSeason deactivates the object it sits on, so it gets a child of its own; on the tile
    // itself it would switch off the whole button.
    Node seasonElement = rank.panel.Add("Season Element", Box{.anchor = Anchor::Fill});
    seasonElement.Get().AddComponent<RankSeason>();

    TileParts collection = Tile(root, "Collection", "menu_collection", theme::kGreen, {kColumnX, -984});
    collection.button.OnClick(menu.Watch(), [] { Go("Scenes/Collection"); });
    collection.subtitle->GetObject().AddComponent<kit::TextKey>().SetKey("menu_collection_sub");

    // The carnival entrance under the destinations.
    ButtonNode carnivalButton = root.Add("Carnival", kit::Button{.text = "data_mining", .anchor = Anchor::TopRight,
                                                                 .offset = {kColumnX - 272, -864},
                                                                 .size = {400, theme::kTouchTarget}});
    CarnivalButton& carnival = carnivalButton.Get().AddComponent<CarnivalButton>();
    // The graphic that CarnivalButton::Start tints while the entrance is closed.
    carnival.image = carnivalButton.Get().GetComponent<Graphic>();
    carnivalButton.OnClick(carnival, &CarnivalButton::Jump);
    Node tips = root.Add("Carnival Tips", Box{.anchor = Anchor::TopRight, .offset = {kColumnX - 688, -864},
                                               .size = {760, theme::kTouchTarget}});
    // All three tips lie in the same place, right-aligned towards the entrance. That works because
    // they start inactive and CarnivalButton::Start compares each with a different lock, so it
    // shows one at most.
    auto tip = [&tips](const char* name, const char* key) {
        Node hint = tips.Add(name, Caption{.text = key, .anchor = Anchor::Right, .size = {760, 40},
                                           .color = theme::kDimText, .align = Align::Right});
        hint.Get().SetActive(false);
        return Ref<Object>(&hint.Get());
    };
    // The pairing must match CarnivalButton::Start: unlockTips stands for the missing level,
    // unlockTips2 for the missing story and unlockTips3 for both.
    carnival.unlockTips = tip("Level", "menu_carnival_tip_level");
    carnival.unlockTips2 = tip("Story", "menu_carnival_tip_story");
    carnival.unlockTips3 = tip("Both", "menu_carnival_tip_both");

    // The small buttons along the bottom.
    Node row = root.Add("Small", Row{.anchor = Anchor::BottomRight, .offset = {kColumnX, 88}, .gap = theme::kGapWide});
    row.Add("Store", kit::Button{.text = "menu_store", .size = {380, 128}}).OnClick(menu.Watch(), [] {
        Go("Scenes/Store");
    });
    // The slot has the same size as the two buttons, 380 by 128, so the row keeps its shape
    // whether or not a mailbox builder is set.
    Slot(row, "Mailbox Slot", Anchor::Centre, {0, 0}, {380, 128}, Builders().mailbox);
    // Slot returns nothing, so the box is found again by name; the two strings have to stay the
    // same.
    Object* mailSlot = row.Get().FindChild("Mailbox Slot");
    if (!Builders().mailbox && mailSlot) {
        Node(*mailSlot).Add("Mail", kit::Button{.text = "menu_mail", .anchor = Anchor::Fill});
    }
    CommonEvents* events = canvasObject.GetComponent<CommonEvents>();
    // The handler holds a bare pointer to CommonEvents while the watch is the menu's; both
    // components sit on the canvas object.
    row.Add("Settings", kit::Button{.text = "menu_settings", .size = {380, 128}})
        .OnClick(menu.Watch(), [events] { events->LoadSceneAdditive("Scenes/Settings"); });

    // The account over the play button: the backend's name, the rating and the two wallets.
    auto header = Builders().userHeader;
    // Without a registered builder the header is assembled from the services of the current world.
    // Each port has its own fallback: the save falls back to TheSave(), the backend interface to
    // null.
    if (!header) {
        header = [](Object& slot) {
            World& world = World::Current();
            FrontServices* services = world.TryService<FrontServices>();
            UserHeaderPorts ports;
            ports.save = services && services->save ? services->save : &TheSave();
            ports.preferences = world.TryService<Preferences>();
            ports.api = services && services->online ? services->online->api.get() : nullptr;
            // The signed-in player as the title left it with the platform user service.
            if (services && services->platformUser && services->platformUser->LocalPlayer) {
                PlatformUser* user = services->platformUser;
                // The player is tested again on each call, since the service may have lost it
                // after the menu was built; a missing player or display name gives an empty
                // string. The pointer is captured, so the user service must outlive the header.
                ports.platformName = [user] {
                    return user->LocalPlayer ? user->LocalPlayer->DisplayName.value_or(std::string()) : std::string();
                };
            }
            BuildUserHeader(Node(slot), std::move(ports));
        };
    }
    // As wide as the play button, and ending at 40 + 128 = 168 below the top, clear of that button
    // at 272.
    Slot(root, "User Header Slot", Anchor::TopRight, {kColumnX, -40}, {1232, 128}, header);
    // There is no fallback here: without a builder the slot stays an empty box.
    Slot(root, "Quick Navigation Slot", Anchor::Left, {0, 0}, {700, 1440}, Builders().quickNavigation);
}

}  // namespace zv
