// The collection scene laid out from the interface kit: the header, the tab strip and its pages: play data,
// characters, cosmetics, relics and the archive, with the archive's relic page and character profile.
#include "collection/collection/collection_scene.h"
#include "collection/skins/skin.h"
#include "collection/skins/skin_loader.h"
#include "collection/skins/skin_manager.h"
#include "collection/widgets/asset_picture.h"
#include "collection/widgets/magnet_scroll_rect.h"
#include "collection/widgets/scene_exit.h"
#include "collection/widgets/touch_input_handler.h"
#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "core/save/unlock_storages.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/widgets/node.h"
#include "ui/widgets/panel_shape.h"
#include "ui/widgets/theme.h"

namespace zv {

using kit::Align;
using kit::Anchor;
using kit::Node;

namespace {

// Holds the sources for one build only. BuildCollectionScene moves them out, which leaves this
// null, so the next build reads from the world unless new sources are set first.
std::unique_ptr<CollectionSources> nextSources;

// The panel sizes and offsets in the page builders are fixed numbers chosen against this size, so
// changing it means checking each page. On the play data page, for example, the left panel spans
// 40 to 1120 and the right one 1160 to 2360, which leaves 40 between them and at each side.
constexpr glm::vec2 kPage{2400, 1040};

// Connects a button to a call on its owner. The handler holds a Ref and tests it before the call,
// so a tap that arrives after the owner is gone does nothing. A raw pointer or a captured
// reference would dangle there.
template <class Owner, class Fn>
void Bind(kit::ButtonNode node, Owner& owner, Fn fn) {
    Ref<Owner> target = &owner;
    node.OnClick(owner.Watch(), [target, fn] {
        if (target) fn(*target);
    });
}

// Adds an empty page and appends its CanvasGroup to manager.tabs. The position in that list is the
// page's index, so the order of the AddPage calls has to match the numbers used by the tab strip.
Node AddPage(Node screen, CollectionManager& manager, const char* name) {
    Node page = screen.Add(name, kit::Box{.anchor = Anchor::Bottom, .offset = {0, 40}, .size = kPage});
    manager.tabs.push_back(&page.Get().AddComponent<CanvasGroup>());
    return page;
}

// Builds a captioned figure and returns the label of the figure, which starts empty for the
// manager to fill. The caption takes 40 from the top and the value 96 from the bottom, so a box
// needs a height of at least 136 to keep them apart. The smallest one used here is 140.
Label* Stat(Node parent, const char* name, const char* caption, glm::vec2 at, glm::vec2 size = {420, 150}) {
    Node box = parent.Add(name, kit::Box{.anchor = Anchor::TopLeft, .offset = at, .size = size});
    box.Add("Caption", kit::Caption{.text = caption, .anchor = Anchor::TopLeft, .size = {size.x, 40}});
    return box.Add("Value", kit::Figure{.value = "", .anchor = Anchor::BottomLeft, .size = {size.x, 96},
                                        .type = theme::kTypeTitle, .align = Align::Left})
        .TextLabel();
}

// Lays out the play data page and hands each label, picture and bar that changes later to the
// manager. Nothing is counted here: the texts start empty or with a placeholder, and the bar
// segments have no width.
void BuildPlayData(Node page, CollectionManager& m) {
    Node left = page.Add("Collection", kit::Panel{.anchor = Anchor::Left, .offset = {40, 0}, .size = {1080, 1000}});
    m.totalPlayTime = Stat(left, "Play time", "total_playtime", {48, -32}, {480, 140});
    m.totalScore = Stat(left, "Score", "total_score", {560, -32}, {480, 140});
    // The order is a contract: entry i becomes collectionTexts[i], so whoever fills the texts must
    // use the same order. The first string names the object and the second is the caption's text
    // key.
    static constexpr std::pair<const char*, const char*> kStats[9] = {
        {"Story", "collection_stat_story"}, {"Tracks", "collection_stat_track"}, {"Charts", "collection_stat_chart"},
        {"Skins", "collection_stat_skin"}, {"Characters", "collection_stat_character"}, {"Frames", "collection_stat_frame"},
        {"Titles", "collection_stat_title"}, {"Screens", "collection_stat_title_screen"}, {"Rating", "rating"}};
    for (size_t i = 0; i < 9; ++i) {
        // Three columns, filled row by row. Entry 4 is column 1 of row 1 and lands at x 48 + 336 =
        // 384, y -200 - 152 = -352. The last row starts at -504 and ends at -644, just above the
        // caption at -656.
        const glm::vec2 at{48.0f + static_cast<float>(i % 3) * 336.0f, -200.0f - static_cast<float>(i / 3) * 152.0f};
        m.collectionTexts[i] = Stat(left, kStats[i].first, kStats[i].second, at, {320, 140});
    }
    // The id line: masked until tapped.
    auto idButton = left.Add("Id", kit::Button{.raw = "", .anchor = Anchor::BottomLeft, .offset = {48, 24},
                                              .size = {984, 96}});
    m.id = idButton.TextLabel();
    Bind(idButton, m, [](CollectionManager& c) { c.ClickHidden(); });
    left.Add("Most played", kit::Caption{.text = "most_played_tracks", .anchor = Anchor::TopLeft,
                                        .offset = {48, -656}, .size = {600, 40}});
    Node covers = left.Add("Covers", kit::Row{.anchor = Anchor::TopLeft, .offset = {48, -700}, .gap = theme::kGapWide});
    // Each pass adds one entry to each of the three mostPlay lists, so the same index means the
    // same slot in all of them.
    for (int i = 0; i < 3; ++i) {
        Node slot = covers.Add("Slot", kit::Box{.size = {160, 160}});
        slot.Get().AddComponent<Image>().color = theme::kLine.WithAlpha(0.5f);
        // From here on, slot is the cover and no longer the box with the grey background. The mask
        // and the count are therefore children of the cover and follow it if it is hidden or
        // moved.
        slot = slot.Add("Cover", kit::Box{.anchor = Anchor::Fill});
        auto& image = slot.Get().AddComponent<Image>();
        // White with zero alpha draws nothing, so the background of the slot shows until a picture
        // is there. The white keeps a picture's own colours untinted once the alpha is raised.
        image.color = Color{1, 1, 1, 0};
        image.raycastTarget = false;
        slot.Get().AddComponent<AssetPicture>();
        m.mostPlayTrackImages.push_back(&image);
        Node mask = slot.Add("Mask", kit::Box{.anchor = Anchor::Fill});
        mask.Get().AddComponent<Image>().color = Color{0, 0, 0, 0.75f};
        // The mask and the count both start inactive, so at first the bare cover is seen. The mask
        // is added before the count, which keeps the figure above the darkening.
        mask.Get().SetActive(false);
        m.mostPlayTrackTotalTimesMask.push_back(&mask.Get());
        Node count = slot.Add("Count", kit::Figure{.value = "", .size = {160, 96}, .type = theme::kTypeTitle,
                                                   .align = Align::Centre});
        count.Get().SetActive(false);
        m.mostPlayTrackTotalTimes.push_back(count.TextLabel());
    }
    // One button lies over all three covers, so a tap on any of them acts on the whole row. Its
    // width of 544 is three slots of 160 plus 64 for the two gaps; it has to be changed together
    // with the slots or the gap.
    auto hit = left.Add("Counts", kit::Button{.raw = "", .anchor = Anchor::TopLeft, .offset = {48, -700},
                                             .size = {544, 160}});
    // The button must take taps without hiding the covers, so its fill and outline are made clear.
    // The comma joins both assignments into one statement, so the null test on shape guards the
    // second one as well.
    if (auto* shape = hit.Shape()) shape->look.fill = {Color{0, 0, 0, 0}, Color{0, 0, 0, 0}}, shape->look.line = Color{0, 0, 0, 0};
    // The row does not answer taps until something enables the widget through
    // mostPlayTrackTotalTimesHitBox.
    hit.Widget().SetInteractable(false);
    m.mostPlayTrackTotalTimesHitBox = &hit.Widget();
    Bind(hit, m, [](CollectionManager& c) { c.PlayedTrackTimesAni(); });

    Node right = page.Add("Difficulty", kit::Panel{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {1200, 1000}});
    auto difficulty = right.Add("Difficulty", kit::Button{.raw = "ALL", .anchor = Anchor::TopLeft, .offset = {48, -40},
                                                         .size = {320, 104}});
    m.difficultyButtonText = difficulty.TextLabel();
    Node line = difficulty.Add("Line", kit::Box{.anchor = Anchor::Bottom, .offset = {0, 12}, .size = {200, 6}});
    m.difficultyButtonLine = &line.Get().AddComponent<Image>();
    Bind(difficulty, m, [](CollectionManager& c) { c.NextDifficulty(); });
    // The position is the index in difficultyTexts, as with the stats on the left. An empty second
    // string means there is no text key, and the first string is then shown as it stands.
    static constexpr std::pair<const char*, const char*> kCounts[8] = {
        {"Plays", "play_count"}, {"Decrypted", "collection_decrypted"}, {"Clear", "collection_clear"},
        {"FC", "collection_full_combo"}, {"AD", "collection_all_decrypted"}, {"AA", ""}, {"AAA", ""}, {"INF", ""}};
    m.difficultyTexts[0] = Stat(right, kCounts[0].first, kCounts[0].second, {48, -176}, {520, 150});
    m.difficultyTexts[1] = Stat(right, kCounts[1].first, kCounts[1].second, {600, -176}, {560, 150});
    // The first two figures are wider and were placed by hand, so the grid counts from i - 2.
    // Entry 6 gives 4, which is column 1 of row 1: x 48 + 376 = 424, y -360 - 176 = -536.
    for (size_t i = 2; i < 8; ++i) {
        const glm::vec2 at{48.0f + static_cast<float>((i - 2) % 3) * 376.0f, -360.0f - static_cast<float>((i - 2) / 3) * 176.0f};
        Node box = right.Add(kCounts[i].first, kit::Box{.anchor = Anchor::TopLeft, .offset = at, .size = {340, 150}});
        // Tests the first character, not the pointer: the empty captions are "" and not null.
        if (*kCounts[i].second)
            box.Add("Caption", kit::Caption{.text = kCounts[i].second, .anchor = Anchor::TopLeft, .size = {340, 40}});
        else
            box.Add("Caption", kit::Caption{.raw = kCounts[i].first, .anchor = Anchor::TopLeft, .size = {340, 40}});
        m.difficultyTexts[i] = box.Add("Value", kit::Figure{.value = "0", .anchor = Anchor::BottomLeft, .size = {340, 96},
                                                           .type = theme::kTypeTitle, .align = Align::Left})
                                   .TextLabel();
    }
    right.Add("Grades", kit::Caption{.text = "collection_grades", .anchor = Anchor::BottomLeft, .offset = {48, 240},
                                    .size = {600, 40}});
    Node bar = right.Add("Bar", kit::Box{.anchor = Anchor::BottomLeft, .offset = {48, 120}, .size = {1104, 72}});
    bar.Get().AddComponent<Image>().color = theme::kLine;
    // Must equal the width of the bar's box above, as the manager has no other figure from here to
    // size the segments by.
    m.barWidth = 1104.0f;
    static constexpr const char* kGrades[8] = {"INF+", "INF", "AAA", "AA", "A", "B", "C", "D"};
    // Paired with kGrades by position, so a grade added or moved in one list must be added or
    // moved in the other. The same index is used for difficultyBarRects and difficultyBarLabels.
    static constexpr uint32_t kGradeColours[8] = {0xFFE14D, 0xFFD24D, 0xEB88FF, 0x5F1AF5, 0x15A1C4, 0x3FCBFF, 0x7CF05A, 0x8F9BC4};
    for (size_t i = 0; i < 8; ++i) {
        Object& segment = bar.Get().AddChild(kGrades[i]);
        auto& rect = segment.AddComponent<RectTransform>();
        // The segment is pinned to the bar's left edge and stretched over its height. With the
        // pivot on the left, sizeDelta.x is its width and anchoredPosition.x its start, so it
        // grows to the right. A width of zero hides it until the shares are known.
        rect.SetAnchors({0, 0}, {0, 1});
        rect.pivot = {0, 0.5f};
        rect.sizeDelta = {0, 0};
        segment.AddComponent<Image>().color = theme::Rgb(kGradeColours[i]);
        m.difficultyBarRects[i] = &rect;
        // The label is a child of the segment and centred on it, so it follows the segment as that
        // moves or widens. The offset of -48 puts it below the bar.
        Node label = Node(segment).Add("Label", kit::Caption{.raw = kGrades[i], .anchor = Anchor::Bottom,
                                                           .offset = {0, -48}, .size = {120, 40}, .color = theme::kText,
                                                           .align = Align::Centre});
        m.difficultyBarLabels[i] = label.TextLabel();
    }
    // Added after the segments so that it is drawn over them. It uses the same left-edge
    // anchoring, but its sizeDelta.y of 12 makes it 84 high against the bar's 72, so it stands out
    // by 6 above and below. It starts fully clear.
    Object& shine = bar.Get().AddChild("INF shine");
    auto& shineRect = shine.AddComponent<RectTransform>();
    shineRect.SetAnchors({0, 0}, {0, 1});
    shineRect.pivot = {0, 0.5f};
    shineRect.sizeDelta = {19, 12};
    shine.AddComponent<Image>().color = Color{1, 1, 1, 0};
    m.infShineBarRect = &shineRect;
}

// Lays out three parts side by side on the page of 2400: the list from 40 to 480, the picture from
// 550 to 1450 and the detail from 1500 to 2360. Most parts go to the tab's own manager; only the
// full view button belongs to the scene's manager. The list and the skin column are left empty
// here.
void BuildCharacters(Node page, CollectionManager& m, CharacterTabManager& tab) {
    Node listBox = page.Add("Characters", kit::Panel{.anchor = Anchor::Left, .offset = {40, 0}, .size = {440, 960}});
    Node viewport = listBox.Add("Viewport", kit::Box{.size = {400, 900}});
    // The image is clear and is there for input rather than looks: unlike the pictures on these
    // pages, it does not switch raycastTarget off, so a drag between two items can still land on
    // the viewport.
    viewport.Get().AddComponent<Image>().color = Color{0, 0, 0, 0};
    viewport.Get().AddComponent<RectMask>();
    Object& content = viewport.Get().AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    // Anchored and pivoted at the top, so the content grows downwards as the size fitter changes
    // its height, and the first item keeps its place.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0, 900};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    // The padding lets the first and last items reach the middle of the viewport, where the marker
    // stands. The viewport is 900 high with its middle at 450, so an item 300 high sits exactly
    // there: 300 + 150 = 450. Without the padding the end items could not be scrolled to the
    // centre.
    column.padding.top = column.padding.bottom = 300.0f;
    column.controlChildHeight = true;
    column.childForceExpandHeight = false;
    column.childForceExpandWidth = false;
    column.childAlignment = ChildAlignment::UpperCenter;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto& scroll = viewport.Get().AddComponent<MagnetScrollRect>();
    scroll.horizontal = false;
    scroll.content = &rect;
    tab.characterScrollRect = &scroll;
    tab.characterListContainer = &content;
    Node marker = listBox.Add("Centre", kit::Box{.anchor = Anchor::Left, .offset = {0, 0}, .size = {8, 280}});
    marker.Get().AddComponent<Image>().color = theme::kPurple;

    // The picture, drawn behind the detail.
    Node stage = page.Add("Stage", kit::Box{.anchor = Anchor::Centre, .offset = {-200, 0}, .size = {900, 1040}});
    // Clips the picture to the stage, so a large one cannot spill over the list or the detail.
    stage.Get().AddComponent<RectMask>();
    // The loader scales itself for the screen's shape; the holder fits that to the page.
    Object& holder = stage.Get().AddChild("Holder");
    holder.AddComponent<RectTransform>().sizeDelta = {900, 1300};
    // The scale sits on the holder and not on the loader's object, whose scale the loader sets
    // itself. Before that scale, 900 x 1300 comes out as 414 x 598 on the page.
    holder.GetTransform().SetLocalScale({0.46f, 0.46f, 1.0f});
    Object& proto = holder.AddChild("Tachie");
    auto& protoRect = proto.AddComponent<RectTransform>();
    protoRect.sizeDelta = {900, 1300};
    protoRect.anchoredPosition = {0, 0};
    proto.AddComponent<CanvasGroup>();
    Object& layer = proto.AddChild("Layer");
    layer.AddComponent<RectTransform>().sizeDelta = {900, 1300};
    layer.AddComponent<Image>().raycastTarget = false;
    layer.SetActive(false);
    proto.AddComponent<SkinLoader>();
    // The prototype and its layer both stay inactive, so neither is drawn as it stands. It is
    // switched off only after its group, layer and loader are in place.
    proto.SetActive(false);
    tab.currentTachieProto = &proto;

    Node detail = page.Add("Detail", kit::Panel{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {860, 1000}});
    tab.characterName = detail.Add("Name", kit::Text{.raw = "-", .anchor = Anchor::TopLeft, .offset = {48, -48},
                                                     .size = {760, 96}, .type = theme::kTypeHeading, .bold = true})
                            .TextLabel();
    tab.illustrator = detail.Add("Credits", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {48, -156},
                                                      .size = {760, 96}, .type = theme::kTypeSmall,
                                                      .color = theme::kDimText, .prose = true})
                          .TextLabel();
    auto info = detail.Add("Info", kit::Button{.text = "collection_info", .anchor = Anchor::TopLeft, .offset = {48, -272},
                                              .size = {368, 96}});
    auto skins = detail.Add("Skins", kit::Button{.text = "collection_skins", .anchor = Anchor::TopRight,
                                                .offset = {-48, -272}, .size = {368, 96}});
    tab.infoButton = &info.Widget();
    tab.skinButton = &skins.Widget();
    Bind(info, tab, [](CharacterTabManager& t) { t.OnInfoButtonClick(); });
    Bind(skins, tab, [](CharacterTabManager& t) { t.OnSkinButtonClick(); });
    // The introduction and the skin list share the same spot at {48, -400}, so only one of them
    // may be visible at a time. The introduction is the one shown at the start.
    tab.characterIntroduction = detail.Add("Introduction", kit::Text{.raw = "-", .anchor = Anchor::TopLeft,
                                                                     .offset = {48, -400}, .size = {760, 420},
                                                                     .type = theme::kTypeBody, .prose = true})
                                    .TextLabel();
    tab.characterIntroduction->verticalAlign = text::VAlign::Top;
    Node skinList = detail.Add("Skin list", kit::Box{.anchor = Anchor::TopLeft, .offset = {48, -400}, .size = {760, 440}});
    auto& group = skinList.Get().AddComponent<CanvasGroup>();
    // Zero alpha alone would leave an unseen list that still catches taps over the introduction,
    // so raycasts are turned off too. Both have to be switched together when the list is shown.
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    tab.skinListCanvasGroup = &group;
    Object& skinColumn = skinList.Get().AddChild("Column");
    auto& skinRect = skinColumn.AddComponent<RectTransform>();
    // Stretched to all four edges with a zero sizeDelta, which makes the column exactly as large
    // as the box around it.
    skinRect.SetAnchors({0, 0}, {1, 1});
    skinRect.sizeDelta = {0, 0};
    auto& skinLayout = skinColumn.AddComponent<VerticalLayoutGroup>();
    skinLayout.spacing = 16.0f;
    skinLayout.controlChildHeight = true;
    skinLayout.childForceExpandHeight = false;
    skinLayout.childForceExpandWidth = false;
    skinLayout.childAlignment = ChildAlignment::UpperCenter;
    tab.skinListContainer = &skinColumn;
    auto use = detail.Add("Use", kit::PrimaryButton{.text = "select", .anchor = Anchor::Bottom, .offset = {0, 48},
                                                   .size = {560, 128}, .type = theme::kTypeBody});
    tab.useSkinButton = &use.Widget();
    tab.useSkinLabel = use.TextLabel();
    // The introduction is already open, so its button starts disabled and the skins button is the
    // one that can be pressed.
    info.Widget().SetInteractable(false);

    auto enter = page.Add("Full view", kit::Button{.text = "collection_preview", .anchor = Anchor::BottomLeft,
                                                  .offset = {520, 24}, .size = {360, 104}});
    m.EnterPreviewModeButton = &enter.Get();
    // Bound to the scene's manager and not to the tab, because the full view also involves objects
    // outside this page.
    Bind(enter, m, [](CollectionManager& c) { c.EnterCharacterPreviewMode(); });
}

// Lays out the index on the left, the scrolling list in the middle and the detail on the right.
// The index buttons become items of an UnboundedMenu, which shares its ScrollView with the
// manager, so both act on the same scroll position. The list's content is left empty here.
void BuildCosmetics(Node page, AchievementItemManager& a) {
    Node index = page.Add("Index", kit::Column{.anchor = Anchor::TopLeft, .offset = {40, -40}, .gap = theme::kGap});
    auto& menu = index.Get().AddComponent<ui::UnboundedMenu>();
    a.unboundedMenu = &menu;
    // Makes one index button and the menu item for it. The key serves as object name and as text,
    // and the flag gets the button's shape and label so that it can mark the entry as active. Each
    // call adds to the same column, so the order of calls is the order on screen.
    auto entry = [&](const std::string& key, glm::vec2 size) {
        auto button = index.Add(key, kit::Button{.text = key, .size = size});
        auto& flag = button.Get().AddComponent<ui::TabActiveFlag>();
        flag.shape = button.Shape();
        flag.label = button.TextLabel();
        ui::UnboundedMenu::MenuItem item;
        item.animator = &flag;
        return item;
    };
    ui::UnboundedMenu::MenuItem titles = entry("achievement_title", {360, 112});
    // The five title levels 0 to 4 are added before the frame entry, which places them directly
    // below the titles button. They go into titles.subs rather than menu.items, so the top level
    // has just three items. A new level needs this bound raised.
    for (int level = 0; level <= 4; ++level) {
        titles.subs.push_back(entry(TitleLevelNameKey(static_cast<TitleLevel>(level)), {300, 88}));
    }
    // titles is moved only now, once its sub-entries are complete; entries added to it afterwards
    // would not reach the menu.
    menu.items.push_back(std::move(titles));
    menu.items.push_back(entry("achievement_frame", {360, 112}));
    menu.items.push_back(entry("achievement_tap_to_start", {360, 112}));
    Node viewport = page.Add("List", kit::Panel{.anchor = Anchor::Left, .offset = {440, 0}, .size = {1480, 1000}});
    Node inner = viewport.Add("Viewport", kit::Box{.size = {1440, 960}});
    inner.Get().AddComponent<Image>().color = Color{0, 0, 0, 0};
    inner.Get().AddComponent<RectMask>();
    Object& content = inner.Get().AddChild("Content");
    auto& rect = content.AddComponent<RectTransform>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0, 1000};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 8.0f;
    column.padding.top = 16.0f;
    // The viewport is 960 high, so 1000 of empty space is enough even for a section with hardly
    // any height.
    column.padding.bottom = 1000.0f;  // the last section can reach the top
    column.controlChildHeight = true;
    column.childForceExpandHeight = false;
    column.childForceExpandWidth = false;
    column.childAlignment = ChildAlignment::UpperCenter;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto& scroll = inner.Get().AddComponent<ScrollView>();
    scroll.horizontal = false;
    scroll.content = &rect;
    a.scroll = &scroll;
    // The menu must get the same scroll view as the manager, or its entries and the visible list
    // would drift apart.
    menu.scrollRect = &scroll;
    a.scrollRectContainer = &content;

    Node detail = page.Add("Detail", kit::Panel{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {440, 1000}});
    a.name = detail.Add("Name", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {40, -48}, .size = {360, 160},
                                          .type = theme::kTypeTitle, .bold = true})
                 .TextLabel();
    a.desc = detail.Add("Desc", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {40, -230}, .size = {360, 500},
                                          .type = theme::kTypeBody, .color = theme::kDimText, .prose = true})
                 .TextLabel();
    a.desc->verticalAlign = text::VAlign::Top;
    auto apply = detail.Add("Apply", kit::PrimaryButton{.text = "apply", .anchor = Anchor::Bottom, .offset = {0, 48},
                                                       .size = {360, 128}, .type = theme::kTypeBody});
    a.applyButton = &apply.Widget();
    Bind(apply, a, [](AchievementItemManager& m) { m.Apply(); });
}

// Lays out the relic grid on the left and the detail of one relic on the right. The grid starts
// empty and is filled through relicListContainer; the detail shows placeholders until then.
void BuildRelics(Node page, RelicItemManager& r) {
    Node gridBox = page.Add("Relics", kit::Panel{.anchor = Anchor::Left, .offset = {40, 0}, .size = {1480, 1000}});
    Object& grid = gridBox.Get().AddChild("Grid");
    auto& rect = grid.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    // On stretched anchors a negative sizeDelta shrinks the rect: -80 leaves a margin of 40 on
    // each side, which gives 1400 x 920.
    rect.sizeDelta = {-80, -80};
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {320, 400};
    layout.spacing = {32, 32};
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Four cells of 320 and three gaps of 32 take 1376 of the 1400 available, so a fifth column
    // would not fit. Two rows take 832 of the 920.
    layout.constraintCount = 4;
    r.relicListContainer = &grid;
    Node detail = page.Add("Detail", kit::Panel{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {840, 1000}});
    r.relicName = detail.Add("Name", kit::Text{.raw = "-", .anchor = Anchor::TopLeft, .offset = {48, -48},
                                               .size = {740, 96}, .type = theme::kTypeHeading, .bold = true})
                      .TextLabel();
    r.relicCompleteState = detail.Add("Complete", kit::Figure{.value = "", .anchor = Anchor::TopRight,
                                                             .offset = {-48, -160}, .size = {300, 72},
                                                             .type = theme::kTypeTitle, .color = theme::kCyan})
                               .TextLabel();
    r.relicMainDesc = detail.Add("Desc", kit::Text{.raw = "-", .anchor = Anchor::TopLeft, .offset = {48, -240},
                                                   .size = {740, 560}, .type = theme::kTypeBody, .prose = true})
                          .TextLabel();
    r.relicMainDesc->verticalAlign = text::VAlign::Top;
    auto story = detail.Add("Story", kit::PrimaryButton{.text = "collection_relic_story", .anchor = Anchor::Bottom,
                                                       .offset = {0, 48}, .size = {560, 128}, .type = theme::kTypeBody});
    r.relicToStoryButton = &story.Get();
    Bind(story, r, [](RelicItemManager& m) { m.EnterStory(); });
}

// A picture by key that fills a box of the page.
Image& PagePicture(Node parent, const char* name, Anchor anchor, glm::vec2 offset, glm::vec2 size) {
    Node box = parent.Add(name, kit::Box{.anchor = anchor, .offset = offset, .size = size});
    auto& image = box.Get().AddComponent<Image>();
    // Starts clear so that no white box shows before there is a picture. The AssetPicture is on
    // the same object as the returned Image, so a caller holding the Image can reach it through
    // its object.
    image.color = Color{1, 1, 1, 0};
    image.preserveAspect = true;
    image.raycastTarget = false;
    box.Get().AddComponent<AssetPicture>();
    return image;
}

// Builds the archive's page for a single relic, with a large picture and its text. It is one
// shared page: the manager holds its three parts and fills them again for each relic shown. It has
// no tab button of its own.
void BuildRelicPage(Node page, CollectionManager& m) {
    Node art = page.Add("Art", kit::Panel{.anchor = Anchor::Left, .offset = {40, 0}, .size = {1000, 1000}});
    m.relicImage = &PagePicture(art, "Relic", Anchor::Centre, {0, 0}, {760, 760});
    Node detail = page.Add("Detail", kit::Panel{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {1320, 1000}});
    m.relicName = detail.Add("Name", kit::Text{.raw = "-", .anchor = Anchor::TopLeft, .offset = {64, -64},
                                               .size = {1200, 110}, .type = theme::kTypeHeading, .bold = true})
                      .TextLabel();
    m.relicDescription = detail.Add("Desc", kit::Text{.raw = "-", .anchor = Anchor::TopLeft, .offset = {64, -220},
                                                      .size = {1180, 700}, .type = theme::kTypeBody, .prose = true})
                             .TextLabel();
    m.relicDescription->verticalAlign = text::VAlign::Top;
}

// Follows the same plan as the relic page, with a line of credits between the name and the text.
// The credits start at -184 and are 64 high, so they end at -248, above the introduction at -280.
void BuildProfilePage(Node page, CollectionManager& m) {
    Node art = page.Add("Art", kit::Panel{.anchor = Anchor::Left, .offset = {40, 0}, .size = {1000, 1000}});
    m.profilePicture = &PagePicture(art, "Picture", Anchor::Centre, {0, 0}, {900, 940});
    Node detail = page.Add("Detail", kit::Panel{.anchor = Anchor::Right, .offset = {-40, 0}, .size = {1320, 1000}});
    m.profileName = detail.Add("Name", kit::Text{.raw = "-", .anchor = Anchor::TopLeft, .offset = {64, -64},
                                                 .size = {1200, 110}, .type = theme::kTypeHeading, .bold = true})
                        .TextLabel();
    m.profileCredits = detail.Add("Credits", kit::Text{.raw = "", .anchor = Anchor::TopLeft, .offset = {64, -184},
                                                       .size = {1200, 64}, .type = theme::kTypeSmall,
                                                       .color = theme::kDimText, .prose = true})
                           .TextLabel();
    m.profileIntroduction = detail.Add("Introduction", kit::Text{.raw = "", .anchor = Anchor::TopLeft,
                                                                 .offset = {64, -280}, .size = {1180, 640},
                                                                 .type = theme::kTypeBody, .prose = true})
                                .TextLabel();
    m.profileIntroduction->verticalAlign = text::VAlign::Top;
}

// Adds a plain box to an Object instead of a Node and returns the Object, which suits code that
// attaches its own components. The defaults place it from the parent's top left corner, where y
// runs negative downwards.
Object& Cell(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 at, Anchor anchor = Anchor::TopLeft) {
    return Node(parent).Add(name, kit::Box{.anchor = anchor, .offset = at, .size = size}).Get();
}

// Fills the archive page with a card for each character that has a skin and an entry for each
// relic. Unlike the other pages, its items are made here at build time, so the sources must be set
// beforehand. A missing table leaves its panel with just the caption.
void BuildArchive(Node page, CollectionManager& m, const CollectionSources& sources) {
    m.charBackActive = theme::kPurple.WithAlpha(0.55f);
    m.charBackInactive = theme::kPanelHigh;
    m.charFrontActive = theme::kOrange;
    m.charFrontInactive = theme::kLine;

    Node people = page.Add("Characters", kit::Panel{.anchor = Anchor::Top, .offset = {0, 0}, .size = {2320, 560}});
    people.Add("Caption", kit::Caption{.text = "character", .anchor = Anchor::TopLeft, .offset = {48, -24},
                                       .size = {600, 40}});
    int slot = 0;
    Assets* assets = page.Get().GetWorld().TryService<Assets>();
    if (sources.characters && sources.skins) {
        // save is used without a test, so sources that carry characters and skins must carry a
        // save as well.
        SkinUnlockStorage unlocks(*sources.save);
        // The characters are gathered before any card is made, because the card width depends on
        // how many there are. The pointers refer to the table's own records, so the table must not
        // change during the build.
        std::vector<const CharacterMeta*> shown;
        for (const CharacterMeta& meta : sources.characters->All())
            if (!sources.skins->SkinsOfCharacter(meta.id, true, unlocks).empty()) shown.push_back(&meta);
        // The cards share the panel's width, none wider than its own picture needs.
        constexpr float kRowWidth = 2224, kGap = 32;
        // Counting at least one avoids a division by zero when no character has a skin.
        const float count = static_cast<float>(std::max<size_t>(shown.size(), 1));
        // The gaps are taken off first and the rest is shared. Eight cards get (2224 - 224) / 8 =
        // 250 each; six would get 344 and are held at 300, which leaves the end of the row empty.
        // The 2224 is the panel's 2320 less a margin of 48 on each side.
        const glm::vec2 kCard{std::min(300.0f, (kRowWidth - kGap * (count - 1)) / count), 440};
        for (const CharacterMeta* shownMeta : shown) {
            const CharacterMeta& meta = *shownMeta;
            const auto skins = sources.skins->SkinsOfCharacter(meta.id, true, unlocks);
            CollectionManager::Character entry;
            entry.id = meta.id;
            entry.nameUntranslated = meta.NameKey();
            entry.introductionUntranslated = meta.IntroductionKey();
            entry.illustrator = meta.illustrator;
            // The three skin lists grow together, one entry a skin, so an index means the same
            // skin in all of them. Skipping an entry in one would shift everything after it.
            for (Skin* skin : skins) {
                entry.skinIds.push_back(skin->name);
                // The skin's whole plain picture in one, where the content has it; else the body of the picture:
                // its first base layer, or the first grade-free layer of a free list.
                const std::string whole = "character/skin/" + skin->name + "/preview";
                std::string preview = assets && assets->Has(whole) ? whole
                                      : skin->baseLayer1.KeyValid() ? skin->baseLayer1.key
                                                                    : std::string();
                // The test on preview makes the first usable layer win and turns the loop into a
                // no-op when a picture was already found. Testing applySprites comes before
                // front(), which must not be called on an empty list.
                for (const auto& layer : skin->bestSkin.layers)
                    if (preview.empty() && !layer.applySprites.empty()) preview = layer.applySprites.front().key;
                // The avatar is the last resort, used when neither the whole picture nor a layer
                // gave a key.
                entry.skinPreviews.push_back(preview.empty() ? skin->avatar : preview);
                entry.skinIllustratorOverrides.push_back(skin->overrideIllustrator);
            }
            // Cards are placed by hand, one width and one gap apart. With a width of 250, slot 2
            // starts at 48 + 2 * 282 = 612.
            Object& card = Cell(people.Get(), meta.id, kCard, {48.0f + static_cast<float>(slot) * (kCard.x + kGap), -88});
            auto& back = card.AddComponent<Image>();
            auto& button = card.AddComponent<Button>();
            // The heights fit together from the bottom of the card: the name ends at 12 + 56 = 68,
            // the strip runs from 72 to 82, and the picture starts at 80, so the strip overlaps
            // its lower edge by 2. Changing one of them means moving the others.
            Object& picture = Cell(card, "ia", {kCard.x - 16, kCard.y - 88}, {0, -8}, Anchor::Top);
            auto& image = picture.AddComponent<Image>();
            image.color = Color{1, 1, 1, 0};
            image.preserveAspect = true;
            image.raycastTarget = false;
            picture.AddComponent<RectMask>();
            picture.AddComponent<AssetPicture>();
            Object& front = Cell(card, "cov", {kCard.x, 10}, {0, 72}, Anchor::Bottom);
            front.AddComponent<Image>().raycastTarget = false;
            Node(card).Add("name", kit::Text{.raw = "", .anchor = Anchor::Bottom, .offset = {0, 12}, .size = {kCard.x, 56},
                                             .type = theme::kTypeLabel, .align = Align::Centre});
            // The card's background doubles as its identity: the click handler passes this same
            // Image, which lets the manager match it to the entry. The entry itself is moved into
            // the list below, so a pointer to it could not be captured here.
            entry.previewRoot = &back;
            Ref<CollectionManager> self = &m;
            Ref<Image> clicked = &back;
            // Both references are tested because the card may be gone as well as the manager.
            button.onClick.Connect(m.Watch(), [self, clicked] {
                if (self && clicked) self->ClickCharacter(*clicked);
            });
            m.characters.push_back(std::move(entry));
            ++slot;
        }
    }

    Node relics = page.Add("Relics", kit::Panel{.anchor = Anchor::Bottom, .offset = {0, 0}, .size = {2320, 440}});
    relics.Add("Caption", kit::Caption{.text = "relic", .anchor = Anchor::TopLeft, .offset = {48, -24}, .size = {600, 40}});
    // A plain box despite its name: it has no layout group, so the entries are placed by the loop
    // below.
    Object& grid = Cell(relics.Get(), "Grid", {2224, 300}, {48, -88});
    m.relicGrid = &grid;
    if (sources.relics) {
        const RelicTable& table = *sources.relics;
        int i = 0;
        for (const RelicMeta& relic : table.relics) {
            // Each entry is 280 wide with a gap of 32, so entry 3 starts at 936. Seven entries end
            // at 6 * 312 + 280 = 2152, within the grid's 2224.
            Object& entry = Cell(grid, relic.id, {280, 280}, {static_cast<float>(i++) * 312.0f, 0});
            Object& art = Cell(entry, "Picture", {240, 240}, {0, 0}, Anchor::Centre);
            auto& image = art.AddComponent<Image>();
            image.color = Color{1, 1, 1, 0};
            image.preserveAspect = true;
            image.raycastTarget = false;
            art.AddComponent<AssetPicture>().Show(relic.sprite);
            // Added after the picture, so that the frame is drawn over its edge. Neither takes
            // raycasts, which leaves the tap to the entry and its button.
            Object& back = Cell(entry, "Frame", {280, 280}, {0, 0}, Anchor::Centre);
            auto& frame = back.AddComponent<Image>();
            frame.color = Color{1, 1, 1, 0};
            frame.raycastTarget = false;
            // The rarity is used as an index without a check, so the table needs a frame for each
            // rarity its relics use.
            back.AddComponent<AssetPicture>().Show(table.frontFrames[static_cast<size_t>(relic.rarity)]);
            // This image is on the entry itself, so it lies behind the picture and the frame
            // although it is added after them. It is also what the button's taps land on.
            entry.AddComponent<Image>().color = theme::kInk.WithAlpha(0.6f);
            auto& button = entry.AddComponent<Button>();
            Ref<CollectionManager> self = &m;
            Ref<Object> clicked = &entry;
            button.onClick.Connect(m.Watch(), [self, clicked] {
                if (self && clicked) self->ClickRelic(*clicked);
            });
            entry.SetActive(false);  // the scene start shows every entry
        }
    }
}

// Builds the layer for viewing a character full screen, along with its two buttons. They are
// children of the root and not of the Screen box, so they can stay visible while Screen is hidden.
// All of it starts switched off: the touch handler is disabled and the buttons are inactive.
void BuildPreview(Node root, CollectionManager& m) {
    Node canvas = root.Add("Preview", kit::Box{.anchor = Anchor::Fill});
    m.UIExpandCanvas = &canvas.Get();
    auto& touch = canvas.Get().AddComponent<TouchInputHandler>();
    touch.zoomSpeed = 0.25f;  // a pinch across half the screen about doubles the picture
    // While enabled, the handler covers the whole canvas, so it stays off outside the preview to
    // leave drags and taps to the pages.
    touch.SetEnabled(false);
    m.touchInput = &touch;
    auto out = root.Add("Close preview", kit::Button{.text = "collection_close", .anchor = Anchor::TopRight,
                                                    .offset = {-theme::kMargin, -40}, .size = {320, 104}});
    Bind(out, m, [](CollectionManager& c) { c.OutCharacterPreviewMode(); });
    out.Get().SetActive(false);
    m.OutPreviewModeButton = &out.Get();
    auto rotate = root.Add("Rotate", kit::Button{.text = "collection_rotate", .anchor = Anchor::TopRight,
                                                .offset = {-theme::kMargin - 352, -40}, .size = {320, 104}});
    Bind(rotate, m, [](CollectionManager& c) { c.SetHVScreen(); });
    rotate.Get().SetActive(false);
    m.RotationBtn = &rotate.Get();
}

}  // namespace

// Call this before BuildCollectionScene. A second call before the build replaces the first, and
// null goes back to the world's own sources.
void SetNextCollectionSources(std::unique_ptr<CollectionSources> sources) { nextSources = std::move(sources); }

// Builds the whole scene in an order that matters: first the manager and its sources, then the tab
// strip, then the pages in the order of their indices, and the preview layer last. The page
// builders fill in the manager's fields as they go, so all of them are set by the time this
// returns.
void BuildCollectionScene(Scene& scene) {
    // Declared first and therefore destroyed last, so the batch spans the creation of every object
    // in the scene.
    World::Batch batch(scene.GetWorld());
    scene.CreateRoot("Camera").AddComponent<Camera>().backgroundColor = theme::kInk;
    Object& canvas = scene.CreateRoot("Canvas");
    Node root = kit::MakeCanvas(canvas);
    root.Add("Backdrop", kit::Backdrop{});
    auto& manager = canvas.AddComponent<CollectionManager>();
    // The sources must be in place before any page is built: three page managers copy the raw
    // pointer, and the archive reads the tables straight away. Moving from nextSources also
    // empties it.
    manager.sources = nextSources ? std::move(nextSources)
                                  : std::make_unique<CollectionSources>(CollectionSources::FromWorld(scene.GetWorld()));
    Node screen = root.Add("Screen", kit::Box{.anchor = Anchor::Fill});
    screen.Get().AddComponent<CanvasGroup>();
    manager.CloseSceneObjects.push_back(&screen.Get());
    Ref<CollectionManager> self = &manager;
    AddBackHeader(screen, "collection_progress", "Scenes/Menu", [self] {
        if (self) self->BackHit();
    });

    // One button a page; the archive's button stands for its relic page and its profiles too.
    static constexpr std::pair<const char*, int> kTabs[5] = {
        {"play_data", 0}, {"character", 1}, {"achievement", 2}, {"relic", 5}, {"collection_archive", 6}};
    Node strip = screen.Add("Tabs", kit::Row{.anchor = Anchor::Top, .offset = {0, -176}, .gap = theme::kGap});
    // Sized for all seven pages up front, since the loop writes by page index and leaves gaps.
    manager.tabButtons.resize(7);
    for (const auto& [key, index] : kTabs) {
        auto tab = strip.Add(key, kit::Button{.text = key, .size = {360, theme::kTouchTarget}});
        // Copied to a plain variable because a lambda cannot capture a structured binding before
        // C++20.
        const int page = index;
        Bind(tab, manager, [page](CollectionManager& c) { c.SwitchTab(page); });
        manager.tabButtons[static_cast<size_t>(index)] = &tab.Get();
    }
    // Both lines must come after the loop, which is what fills the archive's slot. They close the
    // two gaps, so that looking up the button of any page gives the archive's one instead of null.
    manager.tabButtons[CollectionManager::kRelicPage] = manager.tabButtons[CollectionManager::kArchivePage];
    manager.tabButtons[CollectionManager::kProfilePage] = manager.tabButtons[CollectionManager::kArchivePage];

    Node playData = AddPage(screen, manager, "Play data");
    BuildPlayData(playData, manager);

    Node characters = AddPage(screen, manager, "Characters");
    auto& tab = characters.Get().AddComponent<CharacterTabManager>();
    // A borrowed pointer: the manager owns the sources, so it must not replace them while the tab
    // managers are in use. The same holds for the two managers below.
    tab.sources = manager.sources.get();
    manager.characterTabManager = &tab;
    BuildCharacters(characters, manager, tab);

    Node cosmetics = AddPage(screen, manager, "Cosmetics");
    auto& achievements = cosmetics.Get().AddComponent<AchievementItemManager>();
    achievements.sources = manager.sources.get();
    manager.achievementItemManager = &achievements;
    BuildCosmetics(cosmetics, achievements);

    // These two take indices 3 and 4, so they must stay between the cosmetics page at 2 and the
    // relics page at 5. Moving a call would make the tab buttons open the wrong pages.
    BuildRelicPage(AddPage(screen, manager, "Relic"), manager);
    BuildProfilePage(AddPage(screen, manager, "Profile"), manager);

    Node relics = AddPage(screen, manager, "Relics");
    auto& relicManager = relics.Get().AddComponent<RelicItemManager>();
    relicManager.sources = manager.sources.get();
    manager.relicItemManager = &relicManager;
    BuildRelics(relics, relicManager);

    BuildArchive(AddPage(screen, manager, "Archive"), manager, *manager.sources);

    // Comes last so that the preview layer and its buttons lie over the screen and its pages.
    BuildPreview(root, manager);
}

}  // namespace zv
