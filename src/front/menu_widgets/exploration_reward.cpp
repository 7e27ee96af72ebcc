/*
 * The window is built once and hidden, while its cells are made afresh at each opening and
 * destroyed when it has faded out. Enable shows the window and starts InitializeList, which groups
 * the reward table by level, builds the cells and sets the scroll position over several frames.
 * Meanwhile Update moves EnablePercent by Direction and turns it into the group's alpha. These
 * fade values are static, so they belong to the one registered instance and are reset when a
 * window is destroyed.
 */
#include "front/menu_widgets/exploration_reward.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/level_reward_meta.h"
#include "front/menu_widgets/async_picture.h"
#include "content/catalogue/song_meta.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"

namespace zv {

using namespace kit;

namespace {

GlobalExplorationReward* gInstance = nullptr;
constexpr float kCellWidth = 400.0f;
constexpr float kCellHeight = 820.0f;
constexpr float kSpacerWidth = 160.0f;

// Starts fast and settles slowly: halfway through, at p = 0.5, the value is already 0.875 of the
// way from a to b.
float EaseOutCubic(float a, float b, float p) { return a + (b - a) * (std::pow(p - 1.0f, 3.0f) + 1.0f); }

// The same address gives the same number, so a drawn cover keeps its colours between openings. The
// multiplication wraps as unsigned arithmetic does, and the last step keeps the result from being
// zero.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h | 1u;
}

PanelLook FrameLook(GlobalExplorationReward::Frame frame) {
    switch (frame) {
        case GlobalExplorationReward::Frame::Got: return PanelLook::Tinted(theme::kCyan);
        case GlobalExplorationReward::Frame::Next: return PanelLook::Selected();
        case GlobalExplorationReward::Frame::Future: break;
    }
    return PanelLook::Plain();
}

}  // namespace

GlobalExplorationReward* GlobalExplorationReward::Instance() { return gInstance; }

void GlobalExplorationReward::OnCreated() { gInstance = this; }

void GlobalExplorationReward::OnDestroyed() {
    // A window that has registered itself since keeps its place.
    if (gInstance == this) gInstance = nullptr;
    EnablePercent = 0.0f;
    IsActivated = false;
    Direction = 0;
}

void GlobalExplorationReward::Enable() {
    GlobalExplorationReward* self = gInstance;
    // Opening starts only from fully hidden; a call while the window is still fading out is
    // dropped.
    if (!self || EnablePercent > 0.0f) return;
    if (self->instanceObject) self->instanceObject->SetActive(true);
    Direction = 1;
    IsActivated = true;
    if (self->canvasGroup) {
        self->canvasGroup->interactable = true;
        self->canvasGroup->blocksRaycasts = true;
    }
    self->StartRoutine(self->InitializeList());
}

void GlobalExplorationReward::Disable() {
    // Closing starts only from fully open, so a click on the close button during the fade-in has
    // no effect.
    if (EnablePercent >= 1.0f) Direction = -1;
}

void GlobalExplorationReward::Clear() {
    if (!rewardContainer) return;
    // The children are gathered first, so destroying them can't disturb the walk over the
    // container. levelList isn't touched here; InitializeList empties it at the next opening.
    std::vector<Object*> old;
    for (const auto& child : rewardContainer->Children()) {
        if (!child->Destroyed()) old.push_back(child.get());
    }
    for (Object* child : old) GetWorld().Destroy(*child);
    listBuilt = false;
}

void GlobalExplorationReward::Update() {
    if (!IsActivated) return;
    // Unscaled time keeps the fade independent of the game's time scale. At 2.5 a second it takes
    // 0.4 seconds either way, and with Direction 0 the value rests.
    EnablePercent += float(GetWorld().Time().unscaledDeltaTime) * float(Direction) * 2.5f;
    if (Direction > 0 && EnablePercent >= 1.0f) {
        Direction = 0;
        EnablePercent = 1.0f;
    } else if (Direction < 0 && EnablePercent <= 0.0f) {
        // From the next frame Update returns at once, so everything that closing needs happens
        // here, and the alpha line below still runs this time to write the final 0.
        IsActivated = false;
        if (canvasGroup) {
            canvasGroup->interactable = false;
            canvasGroup->blocksRaycasts = false;
        }
        EnablePercent = 0.0f;
        Direction = 0;
        if (instanceObject) instanceObject->SetActive(false);
        Clear();
    }
    if (canvasGroup) canvasGroup->alpha = std::clamp(EaseOutCubic(0.0f, 1.0f, EnablePercent), 0.0f, 1.0f);
}

// `name` must match a child that BuildCell made. The flag is kept on the cell even when there is
// no object to switch.
void GlobalExplorationReward::SetMark(Cell& cell, const char* name, bool on) {
    if (std::string(name) == "CurrentMark") cell.currentMark = on;
    else cell.nextMark = on;
    if (!cell.cell) return;
    if (Object* mark = cell.cell->FindChild(name)) mark->SetActive(on);
}

// Needs a live rewardContainer, which InitializeList checks beforehand. Both marks are made
// hidden, because which cell carries them is decided by the caller.
void GlobalExplorationReward::BuildCell(Cell& cell, bool reached) {
    Node row(*rewardContainer);
    Node panel = row.Add("Level" + std::to_string(cell.level), Panel{.size = {kCellWidth, kCellHeight},
                                                                     .look = FrameLook(cell.frame)});
    // SetMark looks for the marks through this reference, so a cell must be built before it is
    // marked.
    cell.cell = &panel.Get();
    panel.Add("Level", Figure{.value = std::to_string(cell.level), .anchor = Anchor::Top, .offset = {0, -32},
                              .size = {360, 120}, .type = theme::kTypeHeading,
                              .color = reached ? theme::kCyan : theme::kText, .align = Align::Centre});
    Node current = panel.Add("CurrentMark", Caption{.text = "exploration_current_level", .anchor = Anchor::Bottom,
                                                    .offset = {0, 28}, .size = {360, 40}, .color = theme::kCyan,
                                                    .align = Align::Centre});
    current.Get().SetActive(false);
    Node next = panel.Add("NextMark", Caption{.text = "exploration_next_level", .anchor = Anchor::Bottom,
                                              .offset = {0, 28}, .size = {360, 40}, .color = theme::kOrange,
                                              .align = Align::Centre});
    next.Get().SetActive(false);
    Node covers = panel.Add("Covers", Column{.anchor = Anchor::Top, .offset = {0, -176}, .gap = theme::kGap});
    SongMeta* songs = SongMeta::CommonInstance();
    for (const std::string& address : cell.tracks) {
        // Covers are 150 high when several share the column and 240 when the track is alone.
        Node cover = covers.Add(address, Box{.size = {336, cell.tracks.size() > 1 ? 150.0f : 240.0f}});
        auto& art = cover.Get().AddComponent<CoverArt>();
        const std::uint32_t h = Hash(address);
        // The hash bits are masked and then OR-ed in, so they can only raise a channel of the base
        // colour: the first colour's red is either 0x3A or 0x7A.
        art.look = CoverLook{theme::Rgb(0x3A148F | (h & 0x404040)), theme::Rgb(0x0E5A6E | ((h >> 8) & 0x303030)), h};
        // The track's own cover, once it has loaded, over the drawn one.
        AddAsyncPicture(cover.Get()).Show(Paddr::Cover(address));
        Node shade = cover.Add("CheckCover", Box{.anchor = Anchor::Fill});
        // The shade and the check exist on unreached levels too, with alpha 0.
        shade.Get().AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, reached ? 0.5f : 0.0f};
        Node check = cover.Add("Check", Box{.size = {80, 80}});
        auto& mark = check.Get().AddComponent<IconShape>();
        mark.icon = Icon::Check;
        mark.color = kWhite.WithAlpha(reached ? 1.0f : 0.0f);
        // Without the catalogue the address's own name stands in.
        std::string title = address.substr(address.rfind('/') + 1);
        std::string musician;
        // A track the catalogue can't find throws, and the catch keeps the fallback title and
        // empty musician, so one unknown address doesn't stop the list. An address without a slash
        // is used whole, as npos + 1 wraps to 0.
        if (songs) {
            try {
                const SongMeta::Item& track = SongMeta::GetTrack(address);
                title = track.title;
                musician = track.musician;
            } catch (const std::exception&) {
                log::Warning("Exploration reward: no track {}", address);
            }
        }
        covers.Add("Title", Text{.raw = title, .size = {336, 44}, .type = theme::kTypeLabel, .bold = true});
        covers.Add("Musician", Text{.raw = musician, .size = {336, 36}, .type = theme::kTypeSmall,
                                    .color = theme::kDimText});
    }
}

Routine GlobalExplorationReward::InitializeList() {
    Clear();
    levelList.clear();
    // What follows runs on a later frame, so the container is tested again before cells are added.
    co_await NextFrame{};
    // The levels in their first order of appearance, each with its tracks.
    std::vector<std::pair<int, std::vector<std::string>>> groups;
    if (const LevelRewardMeta* meta = LevelRewardMeta::Instance()) {
        for (const auto& item : meta->items) {
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == item.level; });
            if (it == groups.end()) groups.push_back({item.level, {item.songAddr}});
            else it->second.push_back(item.songAddr);
        }
    }
    // Takes the level of the last group, so the table's levels must first appear in ascending
    // order for this to be the highest.
    const int maxLevel = groups.empty() ? 0 : groups.back().first;
    int current = 0;
    try {
        // If reading the level throws, `current` stays 0 and the list is still built, with level 1
        // as the next one.
        current = StoryExplorationStorage(*save_).TotalLevel();
    } catch (const std::exception& e) {
        log::Warning("Exploration reward: no exploration level ({})", e.what());
    }
    if (!rewardContainer) co_return;
    Node row(*rewardContainer);
    row.Add("Spacer", Box{.size = {kSpacerWidth, kCellHeight}});
    bool nextFound = false;
    // Levels without rewards get a cell too, with no tracks. With `current` 3 and maxLevel 6,
    // cells 1 to 3 are Got, 4 is Next and 5 and 6 are Future; cell 3 gets the current mark and
    // cell 4 the next mark.
    for (int i = 1; i <= maxLevel; ++i) {
        Cell cell;
        cell.level = i;
        for (const auto& [level, tracks] : groups) {
            if (level == i) cell.tracks = tracks;
        }
        const bool reached = i <= current;
        if (reached) {
            cell.frame = Frame::Got;
        } else if (!nextFound) {
            cell.frame = Frame::Next;
        } else {
            cell.frame = Frame::Future;
        }
        BuildCell(cell, reached);
        if (!reached && !nextFound) {
            nextFound = true;
            // The current-level mark goes on the level before; at level 0 there is no such cell.
            if (!levelList.empty()) SetMark(levelList.back(), "CurrentMark", true);
            SetMark(cell, "NextMark", true);
        }
        levelList.push_back(std::move(cell));
    }
    row.Add("Spacer", Box{.size = {kSpacerWidth, kCellHeight}});
    listBuilt = true;
    // A normalised position depends on the content's width, so the new row gets a frame before the
    // position is set.
    co_await NextFrame{};
    // Two cells are left before the player's level, so levels 0 to 2 start at the left edge. With
    // maxLevel 12 and `current` 6, index is 4 and count 8, giving 4 / 7, about 0.57.
    const int index = std::clamp(current - 2, 0, std::max(maxLevel, 0));
    const int count = std::clamp(maxLevel - 4, 0, std::max(maxLevel, 0));
    float p = 0.0f;
    if (index == 0) p = 0.0f;
    else if (index == count) p = 1.0f;
    else p = float(index) / float(count - 1);
    // The quotient can pass 1 near the end: with maxLevel 12 and `current` 12 it is 10 / 7, which
    // is cut to 1.
    scrollPosition = std::clamp(p, 0.0f, 1.0f);
    if (scrollRect) scrollRect->SetNormalizedPosition({scrollPosition, 0.0f});
}

GlobalExplorationReward& BuildExplorationReward(Node parent, SaveState& save, bool keepAcrossLoads) {
    Node root = parent.Add("ExplorationReward", Box{.anchor = Anchor::Fill});
    // The component sits on the root and only the "Window" child is switched off, so hiding the
    // window leaves the component's object active for the next Enable. It keeps a pointer to
    // `save` and reads it at each opening, so `save` must outlive the window.
    auto& window = root.Get().AddComponent<GlobalExplorationReward>(save);
    Node shown = root.Add("Window", Box{.anchor = Anchor::Fill});
    window.instanceObject = &shown.Get();
    auto& group = shown.Get().AddComponent<CanvasGroup>();
    // Matches EnablePercent 0; Enable switches the input flags on and Update raises the alpha.
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    window.canvasGroup = &group;
    Node shade = shown.Add("Shade", Box{.anchor = Anchor::Fill});
    shade.Get().AddComponent<Image>().color = theme::kInkDeep.WithAlpha(0.85f);
    shown.Add("Heading", Text{.text = "exploration_reward", .anchor = Anchor::TopLeft, .offset = {80, -48},
                              .size = {1400, 96}, .type = theme::kTypeTitle, .upper = true, .tracking = 0.08f});
    shown.Add("Close", IconButton{.icon = Icon::Close, .anchor = Anchor::TopRight, .offset = {-80, -40}})
        .OnClick(window.Watch(), [] { GlobalExplorationReward::Disable(); });
    Node view = shown.Add("View", Box{.anchor = Anchor::Centre, .offset = {0, -60}, .size = {2400, 960}});
    view.Get().AddComponent<RectMask>();
    auto& scroll = view.Get().AddComponent<ScrollView>();
    scroll.vertical = false;
    Node content = view.Add("Content", Row{.anchor = Anchor::Left, .gap = theme::kGapWide});
    scroll.viewport = &view.Rect();
    scroll.content = &content.Rect();
    window.scrollRect = &scroll;
    window.rewardContainer = &content.Get();
    shown.Get().SetActive(false);
    // This keeps `parent` itself, so whatever else hangs under it survives scene loads as well.
    if (keepAcrossLoads) parent.Get().GetWorld().KeepAcrossLoads(parent.Get());
    return window;
}

}  // namespace zv
