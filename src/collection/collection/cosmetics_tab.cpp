/*
 * Builds the cosmetics list and handles choosing and applying an item. Start loads what is in use,
 * BuildScrollRect then creates the dividers, blocks and entries coloured from that state, and a
 * click moves the highlight and refreshes the detail texts. Each of the three kinds keeps its own
 * selected and in-use value, and shownKind records which kind was refreshed last, so that Apply
 * knows which selection to store. The entry maps hold references to the widgets, which lets clicks
 * and Apply recolour single entries without a rebuild.
 */
#include <algorithm>

#include "base/log.h"
#include "collection/collection/collection_scene.h"
#include "ui/settings/unbounded_menu.h"
#include "collection/widgets/asset_picture.h"
#include "content/catalogue/song_meta.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout_element.h"
#include "engine/widgets/layout_group.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "progress/style_reading.h"
#include "progress/style_texts.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/theme.h"

namespace zv {

using ui::UiText;

namespace {

// Wide enough for the three-column blocks below: 3 * 448 plus two gaps of 16 is 1376.
constexpr float kListWidth = 1400.0f;

// Gives each new object a RectTransform, which is why callers can fetch that component from a
// divider without a null check.
Object& Child(Object& parent, const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0}) {
    Object& child = parent.AddChild(name);
    auto& rect = child.AddComponent<RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return child;
}

Label& AddLabel(Object& parent, const std::string& name, const std::string& text, glm::vec2 size, glm::vec2 at,
                float type, Color colour, text::HAlign align = text::HAlign::Left) {
    Object& object = Child(parent, name, size, at);
    auto& label = object.AddComponent<Label>();
    label.SetText(text);
    label.size = type;
    label.color = colour;
    label.align = align;
    return label;
}

StyleTextLookup Lookup() {
    return [](std::string_view key) { return UiText(key); };
}

// Turns the saved title into the id form that the entries are keyed by, so that the title in use
// can be found among them. Only a "GTrackFullAD" title with a track address is rewritten, to "AD"
// followed by the address; other titles keep their achievement name.
std::string TitleIdOf(const StyleTitle& title) {
    return title.achievement == "GTrackFullAD" && title.trackAddr ? "AD" + *title.trackAddr : title.achievement;
}

}  // namespace

// Needs sources and its save to be set beforehand, as both are used unchecked. The in-use and
// selected values must be loaded before BuildScrollRect, which colours the entries from them.
// Without preferences, background 0 counts as in use.
void AchievementItemManager::Start() {
    SaveState& save = *sources->save;
    usingTapToStart = selectedTapToStart =
        sources->preferences ? sources->preferences->GetInt(kTitleBackgroundPreference, 0) : 0;
    DictStorage dict(save);
    usingTitle = selectedTitle = TitleIdOf(dict.CurrentTitle());
    usingFrame = selectedFrame = dict.CurrentBackground();
    BuildScrollRect();
    RefreshSelectedInfo(Kind::Title, usingTitle, 0);
}

Object& AchievementItemManager::AddDivider(const std::string& nameKey, const std::string& count) {
    // The height appears both as the rectangle's size and as the layout's preferred height, so
    // change the two together.
    Object& row = Child(*scrollRectContainer, "Divider", {kListWidth, 88});
    row.AddComponent<LayoutElement>().preferredHeight = 88.0f;
    // Hung from its top edge, so that the section index brings the whole divider to the top of the list.
    row.GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    Object& line = Child(row, "Line", {kListWidth, 3}, {0, -40});
    line.AddComponent<Image>().color = theme::kLine;
    // Line, Name and Count are added in this order, and BuildScrollRect picks out the count label
    // as child 2. A child inserted before it would break that lookup.
    AddLabel(row, "Name", UiText(nameKey), {900, 64}, {-240, 0}, theme::kTypeBody, theme::kText);
    AddLabel(row, "Count", count, {200, 64}, {600, 0}, theme::kTypeBody, theme::kDimText, text::HAlign::Right);
    return row;
}

Object& AchievementItemManager::AddBlock(int count, glm::vec2 cell, int columns) {
    // Rounds up to whole rows: 7 titles in 3 columns give (7 + 2) / 3 = 3 rows, and with 96-high
    // cells a height of 3 * (96 + 16) = 336. An empty block keeps a height of just 16, so its
    // section shows as little more than a divider. The column count must not be zero.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const float height = count == 0 ? 16.0f : rows * (cell.y + 16.0f);
    Object& block = Child(*scrollRectContainer, "Block", {kListWidth, height});
    block.AddComponent<LayoutElement>().preferredHeight = height;
    auto& grid = block.AddComponent<GridLayoutGroup>();
    grid.cellSize = cell;
    grid.spacing = {16.0f, 16.0f};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = columns;
    return block;
}

AchievementItemManager::Entry AchievementItemManager::AddEntry(Object& block, const std::string& text,
                                                               const std::string& picture, glm::vec2 size) {
    Entry entry;
    Object& root = Child(block, "Entry", size);
    entry.root = &root;
    // The highlight is an image on the root itself, behind the picture, and starts fully
    // transparent. The picture is 16 smaller in both directions, so a selected entry shows as a
    // coloured rim 8 wide.
    entry.highlight = &root.AddComponent<Image>();
    entry.highlight->color = Color{0, 0, 0, 0};
    root.AddComponent<Button>();
    Object& pic = Child(root, "Picture", size - glm::vec2(16, 16));
    entry.picture = &pic.AddComponent<Image>();
    entry.picture->color = theme::kPanelHigh;
    // The picture, like the in-use mark below, takes no pointer hits, so neither blocks the button
    // on the root.
    entry.picture->raycastTarget = false;
    pic.AddComponent<AssetPicture>().Show(picture);
    // Sits in the upper right corner: for a 448 by 96 entry the offset is (192, 16), which leaves
    // 12 between the 40-wide mark and the edges.
    Object& mark = Child(root, "InUse", {40, 40}, {size.x / 2 - 32, size.y / 2 - 32});
    entry.inUse = &mark.AddComponent<Image>();
    entry.inUse->color = Color{0, 0, 0, 0};
    entry.inUse->raycastTarget = false;
    if (!text.empty()) AddLabel(root, "Name", text, size - glm::vec2(48, 16), {0, 0}, theme::kTypeLabel, theme::kText,
                                text::HAlign::Centre);
    return entry;
}

// Rebuilds the whole list from the owned sets and the save. The maps and divider counts are
// cleared along with the old children because they refer to widgets being destroyed. Without a
// backend there are no title or frame entries, but the dividers are still made.
void AchievementItemManager::BuildScrollRect() {
    if (!scrollRectContainer) return;
    for (const auto& child : scrollRectContainer->Children()) GetWorld().Destroy(*child);
    titleEntries.clear();
    frameEntries.clear();
    tapToStartEntries.clear();
    dividerCounts.clear();
    const auto titles = OwnedStyles(sources->api, EStyleType::Title);
    const auto frames = OwnedStyles(sources->api, EStyleType::Background);
    SongMeta* songs = SongMeta::CommonInstance();
    // Click handlers capture this reference and test it before use, so a click does nothing once
    // the manager is gone.
    Ref<AchievementItemManager> self(this);
    auto markOf = [](bool selected, bool inUse, Entry& e) {
        e.highlight->color = selected ? theme::kPurple : Color{0, 0, 0, 0};
        e.inUse->color = inUse ? theme::kOrange : Color{0, 0, 0, 0};
    };
    // Every level gets a divider, even with no titles in it, so each sub-entry of the section
    // index has something to scroll to.
    for (int level = 0; level <= 4; ++level) {
        std::vector<AchievementStruct> ofLevel;
        for (const auto& t : titles)
            if (static_cast<int>(t.Level()) == level) ofLevel.push_back(t);
        Object& divider = AddDivider(TitleLevelNameKey(static_cast<TitleLevel>(level)), std::to_string(ofLevel.size()));
        // The index has to be bound again on each build, since the previous dividers are
        // destroyed. The titles item shares the level 0 divider with its first sub-entry; a menu
        // with fewer items or sub-entries than expected is bound as far as it goes.
        if (auto* menu = unboundedMenu.TryGet(); menu && !menu->items.empty()) {
            auto* rect = divider.GetComponent<RectTransform>();
            if (level == 0) menu->items[0].boundTransform = rect;
            if (static_cast<size_t>(level) < menu->items[0].subs.size()) menu->items[0].subs[size_t(level)].boundTransform = rect;
        }
        dividerCounts.emplace_back(static_cast<TitleLevel>(level), divider.Child(2)->GetComponent<Label>());
        Object& block = AddBlock(static_cast<int>(ofLevel.size()), {448, 96}, 3);
        for (const auto& title : ofLevel) {
            const std::string id = title.Id();
            Entry e = AddEntry(block, StyleName(title, Lookup(), songs), TitlePlateKey(title.Level()), {448, 96});
            markOf(id == selectedTitle, id == usingTitle, e);
            e.root->GetComponent<Button>()->onClick.Connect(Watch(), [self, id] {
                if (self) self->OnClickTitleItem(id);
            });
            // The stored copy refers to the same widgets, so recolouring through the map changes
            // what is on screen.
            titleEntries[id] = e;
        }
    }
    Object& framesDivider = AddDivider("achievement_frame", "");
    if (auto* menu = unboundedMenu.TryGet(); menu && menu->items.size() > 1)
        menu->items[1].boundTransform = framesDivider.GetComponent<RectTransform>();
    Object& frameBlock = AddBlock(static_cast<int>(frames.size()), {448, 252}, 3);
    for (const auto& frame : frames) {
        const std::string id = frame.Id();
        Entry e = AddEntry(frameBlock, "", BackgroundPictureKey(frame.achievement), {448, 252});
        markOf(id == selectedFrame, id == usingFrame, e);
        e.root->GetComponent<Button>()->onClick.Connect(Watch(), [self, id] {
            if (self) self->OnClickFrameItem(id);
        });
        frameEntries[id] = e;
    }
    Object& screensDivider = AddDivider("achievement_tap_to_start", "");
    if (auto* menu = unboundedMenu.TryGet(); menu && menu->items.size() > 2)
        menu->items[2].boundTransform = screensDivider.GetComponent<RectTransform>();
    const auto ids = TapToStartSelectionIds(*sources->save);
    Object& screenBlock = AddBlock(static_cast<int>(ids.size()), {448, 252}, 3);
    for (int id : ids) {
        // The id picks the preview directly, which relies on TapToStartSelectionIds returning
        // nothing outside 0 to 14.
        Entry e = AddEntry(screenBlock, "", TapToStartPreviews()[static_cast<size_t>(id)], {448, 252});
        markOf(id == selectedTapToStart, id == usingTapToStart, e);
        e.root->GetComponent<Button>()->onClick.Connect(Watch(), [self, id] {
            if (self) self->OnClickTapToStartItem(id);
        });
        tapToStartEntries[id] = e;
    }
}

void AchievementItemManager::OnClickTitleItem(const std::string& id) {
    // The old highlight is cleared before the new one is set, so clicking the selected title again
    // leaves it lit. An id with no entry is skipped.
    if (auto it = titleEntries.find(selectedTitle); it != titleEntries.end()) it->second.highlight->color = Color{0, 0, 0, 0};
    if (auto it = titleEntries.find(id); it != titleEntries.end()) it->second.highlight->color = theme::kPurple;
    RefreshSelectedInfo(Kind::Title, id, 0);
    selectedTitle = id;
}

void AchievementItemManager::OnClickFrameItem(const std::string& id) {
    if (auto it = frameEntries.find(selectedFrame); it != frameEntries.end()) it->second.highlight->color = Color{0, 0, 0, 0};
    if (auto it = frameEntries.find(id); it != frameEntries.end()) it->second.highlight->color = theme::kPurple;
    // Makes frames the kind that Apply acts on. The highlighted title stays lit, because
    // selections of different kinds are independent.
    RefreshSelectedInfo(Kind::Frame, id, 0);
    selectedFrame = id;
}

void AchievementItemManager::OnClickTapToStartItem(int id) {
    if (auto it = tapToStartEntries.find(selectedTapToStart); it != tapToStartEntries.end())
        it->second.highlight->color = Color{0, 0, 0, 0};
    if (auto it = tapToStartEntries.find(id); it != tapToStartEntries.end()) it->second.highlight->color = theme::kPurple;
    RefreshSelectedInfo(Kind::TapToStart, "", id);
    // Only the selection changes here; the preference is written when Apply runs.
    selectedTapToStart = id;
}

// Uses tapToStart for backgrounds and id for titles and frames, ignoring the other argument. The
// apply button is enabled only if the shown item differs from the one in use: with background 0 in
// use, showing 5 enables it and showing 0 disables it.
void AchievementItemManager::RefreshSelectedInfo(Kind kind, const std::string& id, int tapToStart) {
    shownKind = kind;
    SongMeta* songs = SongMeta::CommonInstance();
    bool applicable = false;
    if (kind == Kind::TapToStart) {
        if (name) name->SetText(UiText("tap_to_start_name_" + std::to_string(tapToStart)));
        if (desc) desc->SetText(UiText("tap_to_start_desc_" + std::to_string(tapToStart)));
        applicable = tapToStart != usingTapToStart;
    } else {
        const AchievementStruct style(id);
        if (name) name->SetText(StyleName(style, Lookup(), songs));
        if (desc) desc->SetText(StyleUnlockWay(style, Lookup(), songs));
        applicable = id != (kind == Kind::Title ? usingTitle : usingFrame);
    }
    if (applyButton) applyButton->SetInteractable(applicable);
}

void AchievementItemManager::Apply() {
    // Clears the old mark before setting the new one, so applying the item already in use still
    // ends with it marked. Either id may lack an entry.
    auto moveMark = [](auto& entries, const auto& from, const auto& to) {
        if (auto it = entries.find(from); it != entries.end()) it->second.inUse->color = Color{0, 0, 0, 0};
        if (auto it = entries.find(to); it != entries.end()) it->second.inUse->color = theme::kOrange;
    };
    switch (shownKind) {
        case Kind::Title:
            ApplyTitle(*sources->save, sources->api, AchievementStruct(selectedTitle));
            // The mark must move before usingTitle is overwritten, because the old value is what
            // finds the entry to clear. The other two cases follow the same order.
            moveMark(titleEntries, usingTitle, selectedTitle);
            usingTitle = selectedTitle;
            break;
        case Kind::Frame:
            ApplyFrame(*sources->save, sources->api, AchievementStruct(selectedFrame));
            moveMark(frameEntries, usingFrame, selectedFrame);
            usingFrame = selectedFrame;
            break;
        case Kind::TapToStart:
            if (sources->preferences) ApplyTapToStart(*sources->preferences, selectedTapToStart);
            moveMark(tapToStartEntries, usingTapToStart, selectedTapToStart);
            usingTapToStart = selectedTapToStart;
            break;
    }
    // The selected item is now the one in use, so there is nothing to apply until another is
    // clicked.
    if (applyButton) applyButton->SetInteractable(false);
}


}  // namespace zv
