/*
 * Fills the settings panel with cells when the component is created, then ties the side-menu
 * entries to the tabs. The cells are bound to preference keys, with ranges, defaults and text
 * formatters given here; the action buttons call back into the builder. Actions that leave the
 * screen restore the time scale, put what the next scene needs into shared state, and end in
 * GoToScene. The ending replay goes further: a routine on a persistent worker loads the chart and
 * music while a lock on the scene manager holds the transition, and it either releases the lock or
 * diverts to the menu.
 */
#include "ui/settings/settings_builder.h"

#include <cstdint>

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/catalogue/song_meta.h"
#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/db_lifetime.h"
#include "core/scenes/scene_man.h"
#include "engine/assets/assets.h"
#include "engine/platform/preferences.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/settings_cells.h"
#include "ui/settings/settings_ports.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/widgets/theme.h"

#include <fmt/format.h>

namespace zv::ui {

namespace {

using Tab = GenericSettingsPanel::Tab;
constexpr float kWideScreen = 1.72f;  // above this ratio the play zone defaults to the phones' proportions
constexpr int kTrailingSpacers = 11;

// A cell that draws nothing and only ties a sub-menu entry to the group title laid out just before it.
class SubMenuVirtualCell : public GenericSettingsPanel::Cell {
public:
    SubMenuVirtualCell(Ref<UnboundedMenu> menu_, int menu1_, int menu2_) : menu(std::move(menu_)), menu1(menu1_), menu2(menu2_) {}
    [[nodiscard]] int PrototypeIndex() const override { return -1; }
    // Takes the last child of the scroll content as the group title, so this cell has to be laid
    // out directly after that title and before any other cell adds a child. A missing menu, scroll
    // view or content leaves the entry unbound. The casts to size_t turn a negative index into a
    // huge one, so the bounds checks reject it too.
    void Layout(Object*) override {
        UnboundedMenu* found = menu.TryGet();
        if (!found || size_t(menu1) >= found->items.size()) return;
        auto& subs = found->items[size_t(menu1)].subs;
        if (size_t(menu2) >= subs.size()) return;
        ScrollView* scroll = found->scrollRect.TryGet();
        RectTransform* content = scroll ? scroll->content.TryGet() : nullptr;
        if (!content || content->GetObject().ChildCount() == 0) return;
        Object* last = content->GetObject().Child(content->GetObject().ChildCount() - 1);
        subs[size_t(menu2)].boundTransform = last->GetComponent<RectTransform>();
    }

    Ref<UnboundedMenu> menu;
    int menu1, menu2;
};

// Looks the chosen key up through UiText, whereas TextAt returns its literal as it stands. Both
// give an empty string for a value outside the list, so a stray stored preference shows blank
// instead of reading past the end.
std::string KeyAt(std::initializer_list<const char*> keys, int v) {
    if (v < 0 || size_t(v) >= keys.size()) return {};
    return UiText(*(keys.begin() + v));
}

std::string TextAt(std::initializer_list<const char*> texts, int v) {
    if (v < 0 || size_t(v) >= texts.size()) return {};
    return *(texts.begin() + v);
}

std::unique_ptr<NumberButtonCell> OffsetCell(const char* label, const char* tooltip, const char* key, float low,
                                             float high) {
    // The value is kept in seconds while the buttons are labelled in milliseconds, so the four
    // captions and the four steps must stay in the same order: "-10" goes with -0.01 and "+1" with
    // 0.001.
    return std::make_unique<NumberButtonCell>(label, tooltip, key, 0.0f, low, high, nullptr, FormatOffsetMs,
                                              std::array<std::string, 4>{"-10", "-1", "+1", "+10"}, -0.01f, -0.001f,
                                              0.001f, 0.01f);
}

std::unique_ptr<TitleCell> Title(const char* key) { return std::make_unique<TitleCell>(key, ""); }

// Hosts the ending replay's load across the scene change; it has no behaviour of its own.
class EndingLoadWorker : public Component {};

// A transition held on the scene-load lock would load its target as soon as the lock goes; when the load it
// waited for failed, the transition is given up and its cover removed, so that another can start.
void AbandonHeldTransition(SceneMan& manager) {
    // The routines stop before the lock is dropped, so the held transition cannot wake and go on
    // to its target.
    manager.StopAllRoutines();
    Object& root = manager.GetObject();
    const std::string& coverName = manager.transition.name;
    // Counting down keeps the remaining indices valid if a destroyed child leaves the list at
    // once. An empty cover name matches nothing, which spares unnamed children.
    for (size_t i = root.ChildCount(); i-- > 0;) {
        Object* child = root.Child(i);
        if (child && !coverName.empty() && child->Name() == coverName) manager.GetWorld().Destroy(*child);
    }
    // A stopped routine cannot put these flags back itself, so they are returned to the idle state
    // by hand; the caller issues a new transition right afterwards.
    manager.sceneLoadLock = false;
    manager.isTransitionEnded = true;
    SceneMan::IsOnTransition = false;
}

}  // namespace

// waitReady counts only when a scene manager exists; the direct load ignores it. On the direct
// path an undefined scene is logged and the current one stays.
void GoToScene(World& world, const std::string& scene, bool waitReady) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, waitReady);
        return;
    }
    if (!world.Scenes().IsDefined(scene)) {
        log::Error("there is no scene {}", scene);
        return;
    }
    world.Scenes().Load(scene, LoadMode::Single);
}

// Gives code outside this file access to the local helper, so the offset cells made here and there
// share their steps, captions and format.
std::unique_ptr<GenericSettingsPanel::Cell> MakeOffsetCellForBoard(const char* label, const char* tooltip,
                                                                   const char* key, float low, float high) {
    return OffsetCell(label, tooltip, key, low, high);
}

void SettingsBuilder::OnCreated() { Build(); }

// Needs the panel on the same object and reads recommendSubcells and screenAspect as it goes, so
// both must be set before OnCreated runs. The first argument of each Add is the page: the four
// tabs go to pages 0, 1, 2 and 2. Calling it again would add the tabs a second time.
void SettingsBuilder::Build() {
    GenericSettingsPanel* target = GetObject().GetComponent<GenericSettingsPanel>();
    if (!target) {
        log::Error("the settings screen has no panel");
        return;
    }
    GenericSettingsPanel& p = *target;

    // 1. Recommended presets.
    auto recommend = std::make_unique<Tab>("setting_tab_recommend");
    struct Preset {
        const char* label;
        const char* tip;
        int colour;
        int distance, edge, space, elhint;
        float speed;
        int aux;
    };
    const Preset presets[3] = {{"newbie", "newbie_tip", 0, 90, 8, 7, 0, 0.6f, 80},
                               {"intermediate", "intermediate_tip", 1, 90, 7, 6, 0, 0.9f, 70},
                               {"expert", "expert_tip", 2, 100, 6, 5, 1, 1.3f, 60}};
    // Pairs preset i with sub-cell i, so the preset table and recommendSubcells must keep the same
    // length. The argument order differs from the field order: speed comes before distance.
    for (size_t i = 0; i < 3; ++i) {
        const Preset& preset = presets[i];
        recommend->Emplace<RecommendCell>(recommendSubcells[i], preset.label, preset.tip, preset.speed,
                                          preset.distance, preset.edge, preset.space, preset.elhint, preset.aux,
                                          theme::kDifficulty[size_t(preset.colour)]);
    }
    p.Add(0, std::move(recommend));

    // 2. Gameplay, with its four groups bound to the sub-entries of page 1's menu.
    Ref<UnboundedMenu> menu = p.unboundedMenus.size() > 1 ? p.unboundedMenus[1] : Ref<UnboundedMenu>();
    auto gameplay = std::make_unique<Tab>("setting_tab_gameplay");
    // The title must go in first, because the virtual cell binds to whatever was laid out last.
    // The number is the sub-entry's position under item 0 of the menu, so the groups below use 0
    // to 3 in the menu's own order. With no menu on page 1 the reference is empty and the titles
    // still appear, unbound.
    auto group = [&](const char* key, int number) {
        gameplay->Add(Title(key));
        gameplay->Emplace<SubMenuVirtualCell>(menu, 0, number);
    };
    group("speed", 0);
    gameplay->Emplace<NumericCellFloat>("note_appear_duration", "note_appear_duration_tip",
                                        "global_note_appear_duration", 30.0f, 400.0f, 0.1f, 30.0f,
                                        [](float v) { return FormatFixed(v, 1); }, "0.4", "3.0", 6.5f);
    gameplay->Emplace<NumericCellFloat>("chart_speed_multiplier", "chart_speed_multiplier_tip", "global_speed_mult",
                                        0.4f, 3.0f, 0.05f, 0.7f, [](float v) { return FormatFixed(v, 2); }, "0.40",
                                        "3.00", 6.5f);
    // Stored in tens but shown as a level from 1 to 8: the lowest value 90 gives 90 / 10 - 8 = 1,
    // the default 110 gives 3 and the highest 160 gives 8. A change to the range also needs new
    // end captions.
    gameplay->Emplace<NumericCellSlideInt>("note_appear_distance", "note_appear_distance_tip",
                                           "global_note_appear_distance", 90, 160, 10, 110,
                                           [](int v) { return std::to_string(v / 10 - 8); }, "1", "8", 6.5f);
    group("visual", 1);
    // Stored from 0 but shown from 1, so the default 8 reads as 9. Widening to 64 bits before
    // adding 1 keeps the sum from overflowing even for the largest int.
    gameplay->Emplace<NumericCellSlideInt>("side_note_size", "side_note_size_tip", "global_note_size_edge", 0, 9, 1,
                                           8, [](int v) { return std::to_string(std::int64_t(v) + 1); }, "1",
                                           "10", 6.5f);
    gameplay->Emplace<NumericCellSlideInt>("space_note_size", "space_note_size_tip", "global_note_size_space", 0, 9,
                                           1, 7, [](int v) { return std::to_string(std::int64_t(v) + 1); }, "1",
                                           "10", 6.5f);
    gameplay->Emplace<NumericCellSlideInt>("space_note_guide_frame_duration", "", "global_sky_line_duration", 10, 150,
                                           10, 80, [](int v) { return std::to_string(v); }, "10", "150", 6.5f);
    gameplay->Emplace<ChoiceCell<int>>("settings_note_effect_style", "", "global_note_effect_style", 0,
                                       std::vector<std::string>{"settings_note_effect_style_selection_0",
                                                                "settings_note_effect_style_selection_1"},
                                       std::vector<int>{0, 1});
    // The default follows the screen shape: 16:9 is about 1.78, above 1.72, and gives 2 for
    // phones, while 4:3 is about 1.33 and gives 1 for tablets. The stored values are 1 and 2, not
    // list positions.
    gameplay->Emplace<ChoiceCell<int>>("game_zone_ratio", "game_zone_ratio_tip", "global_game_aspect_ratio",
                                       screenAspect > kWideScreen ? 2 : 1,
                                       std::vector<std::string>{"game_zone_ratio_tablets", "game_zone_ratio_phones"},
                                       std::vector<int>{1, 2});
    group("info_disp", 2);
    gameplay->Emplace<NumericCellInt>("early_late_display_play", "", "global_early_late_display_play", 0, 2, 1, 0,
                                      [](int v) {
                                          return KeyAt({"settings_received_only", "settings_decrypted_and_received",
                                                        "settings_gameplay_bottom_display_selection_6"},
                                                       v);
                                      });
    // The text key is built from the value, so each number from 0 to 6 needs its own selection
    // text; raising the upper limit means changing the check in the formatter as well.
    gameplay->Emplace<NumericCellInt>("settings_gameplay_bottom_display", "", "global_bottom_display", 0, 6, 1, 0,
                                      [](int v) {
                                          return v >= 0 && v <= 6
                                                     ? UiText(fmt::format("settings_gameplay_bottom_display_selection_{}", v))
                                                     : std::string();
                                      });
    gameplay->Emplace<NumericCellInt>("early_late_display_result", "early_late_display_result_tip",
                                      "global_early_late_display_result", 0, 3, 1, 0, [](int v) {
                                          return KeyAt({"settings_received_only", "settings_decrypted_result_received",
                                                        "settings_display_combo", "settings_judge_time_stats"},
                                                       v);
                                      });
    group("setting_tab_audio", 3);
    // The limits are in seconds: audio can shift by 999 ms either way, video by 500 ms.
    gameplay->Add(OffsetCell("audio_offset", "audio_offset_tip", "global_ofs_set_v3", -0.999f, 0.999f));
    gameplay->Add(OffsetCell("video_offset", "video_offset_tip", "global_draw_ofs", -0.5f, 0.5f));
    gameplay->Emplace<EnumCell<int>>("hit_sound_effects", "", "hitSoundEffects", 0,
                                     std::vector<std::string>{"sound_effects_org_2", "sound_effects_org_1",
                                                              "sound_effects_collab"},
                                     std::vector<int>{0, 1, 2});
    // Shown as a whole percentage: a stored 0.35 is multiplied by 100 and rounded to 35, which
    // hides float error in the product. Anything below 0.00001 shows a dash, so a value a hair
    // above zero reads the same as silence.
    gameplay->Emplace<NumericCellFloat>("hit_sound_volume", "hit_sound_volume_tip", "hitSoundVolume", 0.0f, 1.0f,
                                        0.05f, 1.0f,
                                        [](float v) {
                                            if (v < 0.00001f) return std::string("-");
                                            return fmt::format("{}<size=32> %</size>",
                                                               static_cast<long long>(RoundHalfEven(double(v * 100.0f))));
                                        },
                                        "-", "+", 3.0f);
    // These actions hold a bare pointer to this builder. The panel that keeps them sits on the
    // same object, so the builder must not be removed while the panel's buttons can still be
    // pressed.
    gameplay->Emplace<RawActionCell>()
        .Add("offset_adjust_tool_3D", [this] { EnterCalibrateGame(); })
        .Add("offset_adjust_tool_2D", [this] { OpenCalibrationScreen(); });
    p.Add(1, std::move(gameplay));

    // 3. Graphics.
    auto graphics = std::make_unique<Tab>("setting_tab_graphics");
    graphics->Add(Title("setting_tab_graphics"));
    // The preference holds a position in the list, so reordering the texts would change what saved
    // settings mean. The default 3 is 720 p.
    graphics->Emplace<NumericCellInt>("resolution", "resolution_tip", "global_resolution", 0, 6, 1, 3, [](int v) {
        return TextAt({"50%", "100%", "480<size=32> p</size>", "720<size=32> p</size>", "1080<size=32> p</size>",
                       "1440<size=32> p</size>", "4K"},
                      v);
    });
    // Here the stored number comes from the second list, not from the position: the default 4 is
    // the third entry, medium. The two lists must stay the same length and order.
    graphics->Emplace<EnumCell<int>>("anti_aliasing", "anti_aliasing_tip", "global_anti_alias", 4,
                                     std::vector<std::string>{"settings_close", "settings_low", "settings_medium",
                                                              "settings_high"},
                                     std::vector<int>{0, 2, 4, 8});
    // Stores a position too, with 1 for 60 FPS as the default. The suffix is added only to a rate
    // that was found, so an unknown value stays blank instead of showing a lone "FPS".
    graphics->Emplace<NumericCellInt>("frame_rate_limit", "frame_rate_limit_tip", "global_frame_rate_limit", 0, 5, 1, 1,
                                      [](int v) {
                                          const std::string rate = TextAt({"30", "60", "90", "120", "144", "240"}, v);
                                          return rate.empty() ? rate : rate + "<size=32> FPS</size>";
                                      });
    graphics->Emplace<ChoiceCell<int>>("v_sync", "v_sync_tip", "global_vsync", 0,
                                       std::vector<std::string>{"settings_off", "settings_on"}, std::vector<int>{0, 1});
    // Kept as an integer number of tenths: 5 shows as 0.5 and 10 as 1.0.
    graphics->Emplace<NumericCellInt>("background_particle_size", "background_particle_size_tip",
                                      "global_background_particle_size", 5, 10, 1, 5,
                                      [](int v) { return FormatFixed(double(v) / 10.0, 1); });
    graphics->Emplace<NumericCellInt>("background_particle_alpha", "background_particle_alpha_tip",
                                      "global_background_particle_alpha", 0, 10, 1, 10, [](int v) {
                                          return v == 0 ? UiText("settings_close") : FormatFixed(double(v) / 10.0, 1);
                                      });
    p.Add(2, std::move(graphics));

    // 4. Other, on the same page.
    auto other = std::make_unique<Tab>("setting_tab_other");
    other->Add(Title("setting_tab_other"));
    other->Emplace<NumericCellInt>("settings_show_player_name", "settings_hint_show_player_name",
                                   "global_show_player_name", 0, 2, 1, 0, [](int v) {
                                       return KeyAt({"settings_on", "settings_only_show_name", "settings_off"}, v);
                                   });
    other->Emplace<NumericCellInt>("settings_rating_display_way", "", "global_rating_display_way", 0, 2, 1, 0,
                                   [](int v) {
                                       return v >= 0 && v <= 2
                                                  ? UiText(fmt::format("settings_rating_display_way_selection_{}", v))
                                                  : std::string();
                                   });
    // Starts closed, and a failed read leaves it closed. Catching the error here matters because
    // an exception would otherwise leave Build with this tab unfinished and the menus unwired.
    bool castOpen = false;
    try {
        castOpen = DbLifetime::Service().TrackUnlock().IsAnyDifficultyUnlocked(kCastTrack);
    } catch (const std::exception& error) {
        log::Warning("the unlock state of {} cannot be read: {}", kCastTrack, error.what());
    }
    if (castOpen) {
        other->Emplace<RawActionCell>().Add("cast", [this] { ReplayEnding(); });
    } else {
        // An empty cell fills the slot, so the number of cells in the tab does not depend on the
        // unlock state.
        other->Emplace<EmptyCell>();
    }
    other->Emplace<RawActionCell>()
        .Add(RawActionCell::kPublisherGiftCaption, [this] { PublisherGiftCode(); })
        .Add("修改用户名", [this] { OpenRename(); });
    other->Emplace<RawActionCell>().Add("隐私协议", [this] { OpenPrivacy(); }).Add("用户协议", [this] { OpenAgreement(); });
    other->Emplace<RawActionCell>()
        .Add("settings_button_intro", [this] { ReplayIntro(); })
        .Add("click_here_to_report_error", [] { PushManaged(); });
    other->Emplace<RawActionCell>()
        .Add("ui_button_gift_code", [this] { BackendGiftCode(); })
        .Add("退出登录", [this] { SignOut(); });
    other->Emplace<RawActionCell>().Add("dialog_title_check_resource_button", [this] { FullResourceCheck(); });
    for (int i = 0; i < kTrailingSpacers; ++i) other->Emplace<EmptyCell>();
    p.Add(2, std::move(other));

    // Has to follow the last Add, since it walks the tabs the panel holds at this moment.
    WireSubMenus();
}

// Gives menu entries the action of showing their tab, matching the two by identity: an entry
// belongs to a tab when its animator is that tab's own flag object. Tabs without an object or a
// flag are skipped. The panel is dereferenced unchecked because Build returns early when there is
// none.
void SettingsBuilder::WireSubMenus() {
    GenericSettingsPanel& p = *GetObject().GetComponent<GenericSettingsPanel>();
    for (size_t t = 0; t < p.tabs.size(); ++t) {
        Object* tabObject = p.tabs[t]->tab.TryGet();
        TabActiveFlag* flag = tabObject ? tabObject->GetComponent<TabActiveFlag>() : nullptr;
        if (!flag) continue;
        GenericSettingsPanel* owner = &p;
        // This is the position in the panel's tab list, not the page number; the two differ
        // because page 2 carries two tabs. The closure copies the index and the panel pointer, as
        // it outlives this loop.
        const int index = int(t);
        const std::function<void()> show = [owner, index] { owner->ShowTab(index); };
        // Every page's menu is searched, so a tab that is listed in several menus gets its action
        // in each of them.
        for (const Ref<UnboundedMenu>& menuRef : p.unboundedMenus) {
            UnboundedMenu* m = menuRef.TryGet();
            if (!m) continue;
            for (UnboundedMenu::MenuItem& item : m->items) {
                if (item.animator.TryGet() == flag) UnboundedMenu::PropagateButtonAction(item, show);
            }
        }
    }
}

// Prepares the calibration song as a normal track selection and leaves the handover flags for the
// scenes that follow. All of this has to be written before GoToScene, which may load the next
// scene at once when there is no scene manager.
void SettingsBuilder::EnterCalibrateGame() {
    if (const auto& entry = TheSettingsPorts().calibrationFromSettings) entry();
    World& world = GetWorld();
    // The time scale belongs to the world, not to a scene, so a paused or slowed value would carry
    // over into the next one.
    world.MutableTime().timeScale = 1.0f;
    handover::InGameSettings::IsEnabled = true;
    handover::StorySongSelectionController::retryEnable = true;
    // Stays empty when the song table, the song or its charts are missing; the selection is then
    // made with the address alone.
    std::optional<int> chart;
    if (SongMeta* songs = SongMeta::CommonInstance()) {
        if (SongMeta::Item* item = songs->FindTrack(calibrateSongAddress); item && !item->charts.empty()) {
            chart = int(item->charts.front().difficulty);
        }
    }
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->SetSelectedTrackAndChart(calibrateSongAddress, chart);
    std::string from;
    // Keeps the last loaded scene whose name does not contain "Settings", as the place the player
    // came from. With "Menu" and "Settings" loaded it yields "Menu"; if every name contains the
    // word, it stays empty.
    for (const Scene* scene : world.Scenes().Loaded()) {
        if (scene->Name().find("Settings") == std::string::npos) from = scene->Name();
    }
    handover::InGameSettings::FromScene = from;
    GoToScene(world, "StoryChapter", true);
}

void SettingsBuilder::OpenCalibrationScreen() {
    if (const auto& entry = TheSettingsPorts().calibrationFromSettings) entry();
    GetWorld().MutableTime().timeScale = 1.0f;
    GoToScene(GetWorld(), "OffsetHelper", false);
}

void SettingsBuilder::ReplayIntro() {
    GetWorld().MutableTime().timeScale = 1.0f;
    GoToScene(GetWorld(), "Intro", false);
}

void SettingsBuilder::FullResourceCheck() {
    // Confirming stores a mark for the next start and then asks for the quit. If no quit entry is
    // set the program runs on, with the mark already saved.
    Dialogs::YesOrNoNormally(UiText("dialog_title_hint"), UiText("dialog_body_check_resource_confirm"), [] {
        Preferences& store = SettingsPreferences();
        store.SetInt(Dialogs::kResourceCheckKey, Dialogs::kResourceCheckNext);
        SaveSettingsPreferences();  // before the quit, so that the next start runs the check
        if (const auto& quit = TheSettingsPorts().quit) quit();
    }, {});
}

// Chooses between the ending video, scene "ED", and a real play of the ending track. The play
// needs the track unlocked, found in the song table and given a Detected chart; if any of these
// fails, the video is shown. An unlock state that cannot be read counts as locked.
void SettingsBuilder::ReplayEnding() {
    World& world = GetWorld();
    world.MutableTime().timeScale = 1.0f;
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->playFromScene = "Scenes/Settings";
    bool endingOpen = false;
    try {
        endingOpen = DbLifetime::Service().TrackUnlock().IsAnyDifficultyUnlocked(kEndingTrack);
    } catch (const std::exception& error) {
        log::Warning("the unlock state of {} cannot be read: {}", kEndingTrack, error.what());
    }
    if (!endingOpen) {
        GoToScene(world, "ED", false);
        return;
    }
    SongMeta* songs = SongMeta::CommonInstance();
    SongMeta::Item* item = songs ? songs->FindTrack(kEndingTrack) : nullptr;
    const bool hasChart = item && std::any_of(item->charts.begin(), item->charts.end(), [](const SongMeta::Chart& c) {
        return c.difficulty == EDifficulty::Detected;
    });
    if (!hasChart) {
        // Nothing to replay: the ending video stands in for it.
        log::Error("the ending replay has no track or Detected chart of {}", kEndingTrack);
        GoToScene(world, "ED", false);
        return;
    }
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) {
        info->SetSelectedTrackAndChart(std::string(kEndingTrack), int(EDifficulty::Detected));
    }
    // The worker lives in the persistent scene because the settings scene, and this builder with
    // it, can go away while the load is still running. The routine destroys the worker when it
    // finishes.
    Object& worker = world.CreateObject("PWorker", &world.Scenes().Persistent());
    Component& host = worker.AddComponent<EndingLoadWorker>();
    // The lock first, so that the transition issued next holds before loading the play.
    if (SceneMan* manager = SceneMan::Instance()) manager->sceneLoadLock = true;
    host.StartRoutine(_load(Ref<Object>(&worker), kEndingTrack, EDifficulty::Detected));
    GoToScene(world, "GamePlay", false);
}

// Static, with its arguments taken by value, because the coroutine can outlive the builder that
// started it. The chart is loaded, parsed and handed over first, then the music. Success releases
// the lock so that the held transition goes on; failure gives that transition up and goes to the
// menu. The worker is destroyed in both cases.
Routine SettingsBuilder::_load(Ref<Object> worker, std::string address, EDifficulty difficulty) {
    SceneMan* manager = SceneMan::Instance();
    if (manager) manager->sceneLoadLock = true;
    World& world = worker->GetWorld();
    Assets& assets = world.Service<Assets>();
    // Both loads are requested before the first wait, so the music can load while the chart is
    // awaited and parsed.
    ClipHandle music = assets.LoadClip(Paddr::Music(address));
    BytesHandle chartText = assets.LoadBytes(Paddr::Chart(address, difficulty));
    // A frame first, so that the transition this load holds has been issued before any outcome is known.
    co_await NextFrame{};
    co_await chartText;
    bool ok = chartText.Ready();
    if (ok) {
        try {
            ParsaZorv parser;
            parser.Execute(*chartText.Get());
            // Ownership leaves the parser here, so the chart survives the parser's end at the
            // close of this block.
            std::shared_ptr<Chart> chart(std::move(parser.chart));
            if (const auto& hand = TheSettingsPorts().handOverChart) hand(std::move(chart));
        } catch (const std::exception& error) {
            log::Error("the ending chart of {} does not parse: {}", address, error.what());
            ok = false;
        }
    } else {
        log::Error("the ending chart of {} did not load", address);
    }
    // Parsing is over on either path, so the raw text need not be held through the wait for the
    // music.
    chartText.Release();
    // A failed chart skips the wait for music that would never be played; its handle is still
    // released below.
    if (ok) {
        co_await music;
        ok = music.Ready();
        if (ok) {
            if (const auto& hand = TheSettingsPorts().handOverMusic) hand(music.Get());
        } else {
            log::Error("the ending music of {} did not load", address);
        }
    }
    music.Release();
    // Fetched again instead of reusing the pointer from the start, since the manager may have
    // changed or gone during the waits.
    SceneMan* current = SceneMan::Instance();
    if (!ok) {
        // The held transition must not load the play without its chart: the menu takes its place.
        if (current) AbandonHeldTransition(*current);
        GoToScene(world, "Menu", false);
    } else if (current) {
        // Released only after chart and music have been handed over, because the held transition
        // may load the play from this point on.
        current->sceneLoadLock = false;
    }
    // Kept for last: the worker hosts this very routine, so nothing may follow that relies on it.
    world.Destroy(*worker);
}

}  // namespace zv::ui
