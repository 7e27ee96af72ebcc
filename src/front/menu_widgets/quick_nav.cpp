/*
 * Builds the quick navigation board under one canvas and decides when that canvas is on and what
 * its labels show. Scene changes and UI panel transitions arrive through two signals and end in
 * SetAvailable, while the slide runs in the base class on ease, easeTarget and the objects that
 * BuildQuickNav hands over. A shortcut click writes its preset into the handover statics, closes
 * the board and only then changes scene. gInstance points to the board that started last, until
 * that board is destroyed.
 */
#include "front/menu_widgets/quick_nav.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "base/log.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/level_reward_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/kvdb.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/menu_widgets/exploration_reward.h"
#include "ui/common/ui_manager.h"
#include "ui/widgets/icon_shape.h"
#include "ui/widgets/panel_shape.h"

namespace zv {

using namespace kit;

namespace {

// Null until a board has reached the end of its Start, and again after that board is destroyed, so
// users of Instance() have to check it.
QuickNav* gInstance = nullptr;

// std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 becomes 2025 and
// 1. The values are returned in the field order of LocalClockReading. localtime_r fills the local
// struct instead of a shared static one.
LocalClockReading DeviceClock() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min};
}

}  // namespace

// --- The board -------------------------------------------------------------------------------------------------

int QuickNav::BuildIndexOf(std::string_view sceneName) {
    // The build's scene list, as far as the board cares.
    static const std::pair<std::string_view, int> kScenes[] = {
        {"Bootloader", 0}, {"TapToStart", 1}, {"UI", 2},           {"GamePlay", 3},  {"Menu", 4},
        {"Story", 5},      {"OffsetHelper", 6}, {"Settings", 7},   {"Collection", 11}, {"Store", 13},
        {"StoryChapter", 14}, {"Challenge", 21}, {"RankScenes", 22},
    };
    // The table holds bare names, while callers also use paths such as "Scenes/UI", so the name is
    // reduced before the comparison.
    const std::string_view plain = SceneManager::PlainName(sceneName);
    for (const auto& [name, index] : kScenes) {
        if (name == plain) return index;
    }
    // AllowedScenes has no -1, so a scene missing from the table hides the board.
    return -1;
}

QuickNav* QuickNav::Instance() { return gInstance; }

void QuickNav::OnCreated() {
    // A clock that was set beforehand is kept. ContentUpdate calls clock without testing it, so it
    // must never be left empty.
    if (!clock) clock = DeviceClock;
}

void QuickNav::Start() {
    ui::EasingBoardBase::Start();
    SceneManager& scenes = GetWorld().Scenes();
    sceneChanged_ = scenes.activeChanged.Connect([this](Scene*, Scene* now) {
        if (now) ActiveSceneChanged(*now);
    });
    // The signal reports only later changes, so the scene that is already active is handled by
    // hand; otherwise the board would keep its default availability until the next load.
    if (Scene* active = scenes.Active()) ActiveSceneChanged(*active);
    transition_ = ui::UIManager::OnTransition().Connect([this](int from, int to) { OnTransition(from, to); });
    gInstance = this;
}

// Both handlers capture this, so they are disconnected before the board goes. The instance is
// cleared only if it is still this board, since another one may have started later and taken its
// place.
void QuickNav::OnDestroyed() {
    sceneChanged_.Disconnect();
    transition_.Disconnect();
    if (gInstance == this) gInstance = nullptr;
}

void QuickNav::Refresh() {
    ui::EasingBoardBase::Refresh();
    // The toggle fades out as the board slides in: ease 0 gives alpha 1, ease 0.25 gives 0.75, and
    // a fully open board gives 0.
    if (dimGroup) dimGroup->alpha = 1.0f - ease;
}

void QuickNav::SetAvailable(bool on) {
    available_ = on;
    if (canvas) canvas->SetEnabled(on);
}

// Shuts the board without a slide. Position and target are zeroed together so that nothing is left
// to ease, and Refresh applies the result at once.
void QuickNav::SnapShut() {
    ease = 0.0f;
    easeTarget = 0;
    Refresh();
}

void QuickNav::ActiveSceneChanged(const Scene& scene) {
    if (!followScenes) return;
    Close();
    // An allowed scene keeps the canvas on, so the board can ease shut in view; elsewhere it is
    // snapped shut before the canvas goes off. The song selection (index 2) is not in the set, so
    // entering it hides the board until OnTransition shows it again.
    if (AllowedScenes.contains(BuildIndexOf(scene.Name()))) {
        SetAvailable(true);
    } else {
        SnapShut();
        SetAvailable(false);
    }
}

// Sets the availability from a change of UI panel. The challenge flag is tested first and settles
// the matter whatever the active scene; without it, only transitions in the song selection count,
// and other scenes keep what ActiveSceneChanged decided.
void QuickNav::OnTransition(int from, int to) {
    if (!followScenes) return;
    if (GlobalStaticInfo::IsChallengeScene) {
        if (from == 4 && to == 4) {
            SnapShut();
            SetAvailable(false);
        } else {
            SetAvailable(true);
        }
        return;
    }
    Scene* active = GetWorld().Scenes().Active();
    if (!active || BuildIndexOf(active->Name()) != kSongSelection) return;
    const GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    // Missing static info counts as no signal. With None or Reentrance, a move to panel 2 or 6
    // shows the board; a move to panel 3, or to 2 under another signal, hides it.
    const ECarnivalSignal signal = info ? info->carnivalSignal : ECarnivalSignal::None;
    if ((to == 2 || to == 6) && (signal == ECarnivalSignal::None || signal == ECarnivalSignal::Reentrance)) {
        SetAvailable(true);
    } else {
        SnapShut();
        SetAvailable(false);
    }
}

void QuickNav::ContentUpdate() {
    const LocalClockReading now = clock();
    if (date) date->SetText(fmt::format("{}.{}.{}", now.year, now.month, now.day));
    // Only the minutes are padded: five past nine reads 9:05, and the date above has no leading
    // zeros either.
    if (time) time->SetText(fmt::format("{}:{:02}", now.hour, now.minute));
    if (version) version->SetText("v" + version_);
}

// Fills in the total level and the next rewarded one. If the storage throws, the total stays 0 and
// the board still opens, with the first reward above 0 as the next.
void QuickNav::RefreshGlobalExplorationReward() {
    int total = 0;
    try {
        total = StoryExplorationStorage(*save_).TotalLevel();
    } catch (const std::exception& e) {
        log::Warning("Quick navigation: no exploration level ({})", e.what());
    }
    if (currentLevel) currentLevel->SetText(std::to_string(total));
    // The first item above the total wins, which relies on the items being in ascending order.
    // With rewards at 5, 10 and 20, a total of 10 shows 20, because an equal level counts as
    // reached; a total of 20 leaves MAX, as does a missing catalogue.
    std::string next = "MAX";
    if (const LevelRewardMeta* meta = LevelRewardMeta::Instance()) {
        for (const auto& item : meta->items) {
            if (item.level > total) {
                next = std::to_string(item.level);
                break;
            }
        }
    }
    if (nextLevel) nextLevel->SetText(next);
}

void QuickNav::EnableGlobalExplorationWindow() { GlobalExplorationReward::Enable(); }

// The mark is saved only after the half second has passed and the hint is shown, so a routine
// stopped during the wait leaves nav_opened unwritten.
Routine QuickNav::WaitThenOpenHelper() {
    co_await Seconds(0.5);
    if (navHelper) navHelper->SetActive(true);
    save_->kvdb.Upsert("nav_opened", SaveValue(true));
}

void QuickPageSetup::SetAllTracks() {
    // Reset ahead of the instance check, so it takes effect even when there is no static info to
    // write the rest to.
    handover::SelectController::currentAlbumIndex = -1;
    GlobalStaticInfo* instance = GlobalStaticInfo::Instance();
    if (!instance) return;
    GlobalStaticInfo& info = *instance;
    // With no arranged albums, the previously selected one stays in place; the type below is set
    // either way.
    if (ArrangedAlbumMeta::CommonInstance() && !ArrangedAlbumMeta::All().empty()) {
        info.selectedArrangedAlbum = ArrangedAlbumMeta::All().front().scopedId;
    }
    info.selectTrackArrangedAlbumType = int(ArrangedAlbumType::AllAlbum);
    handover::UIManager::startOverridePN = std::pair{1, 2};
}

// Called before each shortcut's preset. A signal left over from a carnival would make OnTransition
// keep the board hidden in the song selection.
void QuickPageSetup::ResetCarnival() {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->carnivalSignal = ECarnivalSignal::None;
}
// This preset and SetCharacter lead to the same scene and differ only in the tab they leave for
// it, so they must run before the scene change.
void QuickPageSetup::SetPlayData() {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->initTabInCollectionScene = CollectionSceneTab::PlayInfo;
}
void QuickPageSetup::SetCharacter() {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->initTabInCollectionScene = CollectionSceneTab::Character;
}

// --- Layout ----------------------------------------------------------------------------------------------------

QuickNav& BuildQuickNav(Object& root, SaveState& save, std::string versionText, bool keepAcrossLoads,
                        std::function<void(const std::string&)> go) {
    // Without a handler from the caller, a shortcut uses SceneMan's transition, or loads the scene
    // directly through the current world when there is no SceneMan. The choice is made at the
    // click, not here.
    if (!go) {
        go = [](const std::string& scene) {
            if (SceneMan* scenes = SceneMan::Instance()) scenes->IssueTransition(scene, false);
            else if (World* world = World::TryCurrent()) world->Scenes().Load(scene);
        };
    }
    Node canvasNode = MakeCanvas(root, 40);
    auto& nav = root.AddComponent<QuickNav>(save, std::move(versionText));
    // Looked up on root, next to the QuickNav component itself. SetAvailable switches this canvas,
    // so toggle and panel come and go together.
    nav.canvas = root.GetComponent<Canvas>();

    // The toggle at the left edge, under its dim.
    ButtonNode toggle = canvasNode.Add("Toggle", IconButton{.icon = Icon::Plus, .anchor = Anchor::Left,
                                                            .offset = {theme::kNavToggleInset, 0},
                                                            .size = {theme::kNavToggleSize, theme::kNavToggleSize}});
    // The levels are read again at each click on the toggle; ContentUpdate does not touch them.
    toggle.OnClick(nav.Watch(), [board = &nav] { board->ButtonClick(); board->RefreshGlobalExplorationReward(); });
    nav.buttonObject = &toggle.Get();
    nav.dimGroup = &toggle.Get().AddComponent<CanvasGroup>();

    // A sibling of the toggle, not its parent, so the toggle stays in place while the board object
    // is inactive.
    Node board = canvasNode.Add("Board", Box{.anchor = Anchor::Fill});
    nav.boardObject = &board.Get();
    Node shade = board.Add("Shade", Box{.anchor = Anchor::Fill});
    shade.Get().AddComponent<Image>().color = theme::kInkDeep.WithAlpha(0.55f);
    // An invisible button over the whole board, so that a click beside the panel closes it. It is
    // added before the panel, whose own buttons must stay on top.
    ButtonNode closer = board.Add("Closer", kit::Button{.raw = "", .anchor = Anchor::Fill,
                                                        .look = PanelLook{.fill = {kClear, kClear}, .line = kClear}});
    closer.OnClick(nav.Watch(), [board = &nav] { board->Close(); });
    Node panel = board.Add("Panel", Panel{.anchor = Anchor::Left, .size = {700, 1440}});
    nav.boardContainer = &panel.Rect();
    const auto label = [](Node n) { return Ref<Label>(n.TextLabel()); };
    nav.date = label(panel.Add("Date", Figure{.value = "", .anchor = Anchor::TopLeft, .offset = {64, -72},
                                              .size = {400, 56}, .type = theme::kTypeBody,
                                              .color = theme::kDimText, .align = Align::Left}));
    nav.time = label(panel.Add("Time", Figure{.value = "", .anchor = Anchor::TopLeft, .offset = {64, -128},
                                              .size = {560, 140}, .type = theme::kTypeHero * 0.6f,
                                              .align = Align::Left}));
    nav.version = label(panel.Add("Version", Caption{.raw = "", .anchor = Anchor::TopRight, .offset = {-64, -84},
                                                     .size = {200, 40}, .align = Align::Right}));
    Node levels = panel.Add("Levels", Panel{.anchor = Anchor::TopLeft, .offset = {48, -320}, .size = {604, 200},
                                            .look = PanelLook::Tinted(theme::kCyan)});
    levels.Add("CurrentCaption", Caption{.text = "exploration_current_level", .anchor = Anchor::TopLeft,
                                         .offset = {40, -32}, .size = {260, 40}});
    nav.currentLevel = label(levels.Add("Current", Figure{.value = "0", .anchor = Anchor::BottomLeft,
                                                          .offset = {40, 24}, .size = {260, 96},
                                                          .type = theme::kTypeHeading, .align = Align::Left}));
    levels.Add("NextCaption", Caption{.text = "exploration_next_level", .anchor = Anchor::TopLeft,
                                      .offset = {330, -32}, .size = {260, 40}});
    nav.nextLevel = label(levels.Add("Next", Figure{.value = "", .anchor = Anchor::BottomLeft, .offset = {330, 24},
                                                    .size = {240, 96}, .type = theme::kTypeHeading,
                                                    .color = theme::kOrange, .align = Align::Left}));
    ButtonNode rewards = levels.Add("Rewards", kit::Button{.text = "exploration_reward",
                                                           .anchor = Anchor::Bottom, .offset = {0, -120},
                                                           .size = {604, 112}});
    rewards.OnClick(nav.Watch(), [] { QuickNav::EnableGlobalExplorationWindow(); });

    Node shortcuts = panel.Add("Shortcuts", Column{.anchor = Anchor::TopLeft, .offset = {48, -680},
                                                   .gap = theme::kGap});
    struct Shortcut {
        const char* name;
        const char* key;
        void (*preset)();
        const char* scene;
    };
    const Shortcut list[] = {
        {"AllTracks", "quicknav_all_tracks", &QuickPageSetup::SetAllTracks, "Scenes/UI"},
        {"PlayData", "quicknav_play_data", &QuickPageSetup::SetPlayData, "Scenes/Collection"},
        {"Character", "quicknav_character", &QuickPageSetup::SetCharacter, "Scenes/Collection"},
    };
    for (const Shortcut& s : list) {
        ButtonNode button = shortcuts.Add(s.name, kit::Button{.text = s.key, .size = {604, 128}});
        // The list and the loop variable end with this function, so the handler keeps its own
        // copies of the preset, the scene name and go.
        button.OnClick(nav.Watch(), [preset = s.preset, scene = std::string(s.scene), go, board = &nav] {
            // The order matters: the reset clears the old signal, the preset writes what the
            // target scene is to start with, and go comes last.
            QuickPageSetup::ResetCarnival();
            preset();
            board->Close();
            go(scene);
        });
    }
    Node helper = panel.Add("Helper", Caption{.text = "quicknav_helper", .anchor = Anchor::BottomLeft,
                                              .offset = {64, 64}, .size = {580, 40}});
    // Hidden until WaitThenOpenHelper switches it on through navHelper.
    helper.Get().SetActive(false);
    nav.navHelper = &helper.Get();
    board.Get().SetActive(false);
    if (keepAcrossLoads) root.GetWorld().KeepAcrossLoads(root);
    return nav;
}

}  // namespace zv
