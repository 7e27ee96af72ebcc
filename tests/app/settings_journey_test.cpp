// The settings screen in the running game, by touch: from the menu's button, every setting is changed by its
// own control, takes effect and is still there after a restart; presets go into the save and reach the backend;
// a gift code and an error report go to the backend and back; dialogs show one at a time; a guide runs once;
// and the screen's controls stay on screen and reachable from 4:3 to 21:9.
#include "front/front_fixture.h"

#include "core/save/db_lifetime.h"
#include "core/save/dict_storage.h"
#include "core/save/storage_service.h"
#include "engine/input/input_system.h"
#include "engine/render/display_settings.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "front/menu/menu_start_up.h"
#include "online/client_fixture.h"
#include "play/play_settings.h"
#include "ui/dialogs/common_dialog.h"
#include "ui/guide/user_helper.h"
#include "ui/settings/generic_settings_panel.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_cells.h"
#include "ui/settings/settings_presets.h"
#include "ui/settings/unbounded_menu.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <map>

namespace zv::front_testing {
namespace {

using ui::GenericSettingsPanel;

class SettingsJourney : public FrontGame {
protected:
    // ---- touches ------------------------------------------------------------------------------------------------

    static Object* Deep(Object& root, std::string_view name) {
        if (Object* found = root.FindChild(name)) return found;
        for (size_t i = 0; i < root.ChildCount(); ++i) {
            if (Object* found = Deep(*root.Child(i), name)) return found;
        }
        return nullptr;
    }
    static std::string PathOf(const Object* object) {
        std::string path;
        for (const Object* at = object; at; at = at->Parent()) path = "/" + at->Name() + path;
        return path.empty() ? "nothing" : path;
    }
    void Touch(TouchPhase phase, int id, glm::vec2 at) {
        GameWorld().Service<InputSystem>().Inject({phase, id, at.x, at.y, 0.0});
    }
    // A finger down and up on the middle of `target`, which must be what a finger there reaches.
    bool TapByTouch(const Object& target) {
        const glm::vec2 at = CentreOf(target);
        // As a player would, wait out a scene change's cover before tapping.
        WaitUncovered(GameWorld(), at, target, 1800, [this] { Frame(); });
        Object* hit = GameWorld().Service<EventSystem>().Hit(at);
        EXPECT_TRUE(Within(hit, target)) << target.Name() << " is not what a finger reaches at " << at.x << ", "
                                         << at.y << " (" << PathOf(hit) << ")";
        if (!Within(hit, target)) return false;
        const int id = nextFinger_++;
        Touch(TouchPhase::Began, id, at);
        Touch(TouchPhase::Ended, id, at);
        Frame();
        return true;
    }
    // Drags the page that holds `target` until it is well inside the page.
    void Reveal(const Object& target) {
        GenericSettingsPanel& panel = Panel();
        const Object* page = nullptr;
        for (const ui::SettingsPage& p : panel.viewPages) {
            if (Within(&target, *p.object)) page = p.object.TryGet();
        }
        ASSERT_NE(page, nullptr) << target.Name();
        for (int attempt = 0; attempt < 40; ++attempt) {
            glm::vec3 corners[4];
            page->GetComponent<RectTransform>()->WorldCorners(corners);
            const float bottom = corners[0].y + 90.0f, top = corners[2].y - 90.0f;
            const float y = CentreOf(target).y;
            if (y > bottom && y < top) return;
            const float shift = y <= bottom ? std::min(bottom - y + 60.0f, 360.0f) : -std::min(y - top + 60.0f, 360.0f);
            // Along the page's left margin, where no control is.
            glm::vec2 at{corners[0].x + 8.0f, (corners[0].y + corners[2].y) * 0.5f - shift * 0.5f};
            const int id = nextFinger_++;
            Touch(TouchPhase::Began, id, at);
            Frame();
            for (int i = 0; i < 12; ++i) {
                at.y += shift / 12.0f;
                Touch(TouchPhase::Moved, id, at);
                Frame();
            }
            Frames(2);  // held still: no speed is left behind
            Touch(TouchPhase::Ended, id, at);
            Frames(20);
        }
        ADD_FAILURE() << target.Name() << " cannot be brought into view";
    }

    // ---- the screen ---------------------------------------------------------------------------------------------

    // An account that exists already on the backend under this device's sign-in, named and past its first
    // calibration, so that the title leads to the menu.
    void SeedAccount() {
        if (seeded_) return;
        seeded_ = true;
        SeedNamedAccount("Kit");
        Prefs().SetInt("intro_done", 1);
    }
    void ToMenu() {
        SeedAccount();
        ASSERT_TRUE(BootToTitle());
        // The title's tap area is pressed directly, so first wait out the cover a finger could not reach through.
        ASSERT_TRUE(FramesUntil([&] { return TransitionCoverShown() == nullptr; }));
        Tap();
        ASSERT_TRUE(FramesUntil([&] {
            MenuStartUp* menu = Find<MenuStartUp>("Menu");
            return Active() == "Menu" && menu && menu->OpeningEnded();
        }));
        Settle();
    }
    // Frames for `seconds` of game time, which runs no faster than the wall clock.
    void Wait(double seconds) {
        const double until = gameSeconds + seconds;
        ASSERT_TRUE(FramesUntil([&] { return gameSeconds >= until; }));
    }
    // Frames until for a second no dialog has been on screen and the start's black cover has gone: the menu's
    // celebrations are seen and closed, and taps reach the menu.
    void Settle() {
        int quiet = 0;
        ASSERT_TRUE(FramesUntil([&] {
            bool covered = DialogsShown() > 0;
            for (Object* root : GameWorld().Scenes().Persistent().Roots()) covered = covered || root->Name() == "Blackout";
            quiet = covered ? 0 : quiet + 1;
            return quiet >= 60;
        }));
    }
    Object* MenuObject(const char* name) {
        const Scene* scene = GameWorld().Scenes().Find("Menu");
        if (!scene) return nullptr;
        for (Object* root : scene->Roots()) {
            if (Object* found = Deep(*root, name)) return found;
        }
        return nullptr;
    }
    ui::SettingsBuilder* Builder() {
        const Scene* scene = GameWorld().Scenes().Find("Settings");
        if (!scene || scene->Roots().empty()) return nullptr;
        return scene->Roots().front()->GetComponent<ui::SettingsBuilder>();
    }
    GenericSettingsPanel& Panel() { return *Builder()->GetObject().GetComponent<GenericSettingsPanel>(); }
    Object* SettingsObject(const char* name) { return Builder() ? Deep(Builder()->GetObject(), name) : nullptr; }
    void OpenSettings() {
        ToMenu();
        Object* button = MenuObject("Settings");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(TapByTouch(*button));
        ASSERT_TRUE(FramesUntil([&] { return Builder() != nullptr; }));
        Frames(30);
    }
    void ShowTab(int tab) {
        Object* button = Panel().tabParent->Child(size_t(tab));
        ASSERT_TRUE(TapByTouch(*button));
        Frames(10);  // a page shown for the first time lengthens itself first
    }
    void LeaveSettings() {
        Object* back = SettingsObject("Back");
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(TapByTouch(*back));
        ASSERT_TRUE(FramesUntil([&] { return Builder() == nullptr; }));
        Frames(30);
    }
    // Ends the game and starts it again on the same folders and backend, at a screen size of its own.
    void Restart(int width = 1920, int height = 1080) {
        host_.reset();
        TTSManager::anyTimeOk = false;
        handover::IntroDevice::IntroDoneThisPlay = false;
        TheSave().kvdb = KVDB();
        TheSave().bestScores = BestScoreTable();
        TheSave().player = PlayerValues();
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.graphics = std::getenv("ZV_FRONT_PICTURES") != nullptr;
        options.width = width;
        options.height = height;
        std::string error;
        host_ = Host::Create(options, error);
        ASSERT_TRUE(host_) << error;
        Settings settings;
        settings.Set("serverUrl", backend_->Url());
        settings.Set("requestKey", backend_->RequestKeyHex());
        settings.Set("startLanguage", "en");
        if (auto failure = InstallGame(*host_, folders_, settings)) FAIL() << *failure;
        lastFrame_.reset();
    }

    // ---- the cells ----------------------------------------------------------------------------------------------

    // Every stored form of a key, so that any kind of change shows.
    std::string Stored(const std::string& key) {
        return fmt::format("{}|{}|{}", Prefs().GetInt(key, INT_MIN), Prefs().GetFloat(key, -1e30f),
                           Prefs().GetString(key, "<none>"));
    }
    // The control that changes a value cell, and the one that changes it back the other way; none for cells
    // that hold no value.
    struct Controls {
        std::string key;
        Object* forward = nullptr;
        Object* backward = nullptr;
    };
    static Object* ObjectOf(const Ref<Button>& button) { return button ? &button.TryGet()->GetObject() : nullptr; }
    static Controls ControlsOf(ui::Cell& cell) {
        if (auto* c = dynamic_cast<ui::SteppedSliderCell<float>*>(&cell)) {
            return {c->prefKey, ObjectOf(c->parts.raise), ObjectOf(c->parts.lower)};
        }
        if (auto* c = dynamic_cast<ui::SteppedSliderCell<int>*>(&cell)) {
            return {c->prefKey, ObjectOf(c->parts.raise), ObjectOf(c->parts.lower)};
        }
        if (auto* c = dynamic_cast<ui::NumericCellInt*>(&cell)) {
            return {c->prefKey, ObjectOf(c->parts.raise), ObjectOf(c->parts.lower)};
        }
        if (auto* c = dynamic_cast<ui::EnumCell<int>*>(&cell)) {
            return {c->prefKey, ObjectOf(c->parts.raise), ObjectOf(c->parts.lower)};
        }
        if (auto* c = dynamic_cast<ui::NumberButtonCell*>(&cell)) {
            Object* root = c->value ? c->value->GetObject().Parent() : nullptr;
            return {c->prefKey, root ? root->FindChild("RButton") : nullptr, root ? root->FindChild("LButton") : nullptr};
        }
        if (auto* c = dynamic_cast<ui::ChoiceCell<int>*>(&cell)) {
            Controls controls{c->prefKey};
            for (const auto& flag : c->choices) {
                if (!flag) continue;
                (flag->TabActive() ? controls.backward : controls.forward) = &flag->GetObject();
            }
            return controls;
        }
        return {};
    }
    // The shown value of each value cell on its tab, by key.
    std::map<std::string, std::string> ShownValues() {
        std::map<std::string, std::string> shown;
        for (size_t t = 0; t < Panel().tabs.size(); ++t) {
            for (auto& cell : Panel().tabs[t]->cells) {
                const Controls controls = ControlsOf(*cell);
                if (controls.key.empty()) continue;
                std::string text;
                if (auto* c = dynamic_cast<ui::ChoiceCell<int>*>(cell.get())) {
                    for (size_t i = 0; i < c->choices.size(); ++i) {
                        if (c->choices[i] && c->choices[i]->TabActive()) text = c->labels[i];
                    }
                } else if (Object* value = controls.forward ? controls.forward->Parent()->FindChild("Value") : nullptr) {
                    if (auto* label = value->GetComponentInChildren<Label>(true)) text = label->Text();
                }
                shown[controls.key] = text;
            }
        }
        return shown;
    }

    // Every dialog of the host that is on screen.
    static int DialogsShown() {
        ui::Dialogs* dialogs = ui::Dialogs::Instance();
        if (!dialogs) return 0;
        int shown = 0;
        for (const ui::DialogView* view :
             {&dialogs->confirm, &dialogs->yesOrNo, &dialogs->yesOrNoMigrate, &dialogs->saveConflict,
              &dialogs->privacy, &dialogs->unlockTrack, &dialogs->unlockTitle, &dialogs->unlockFrame,
              &dialogs->yesOrNoPupa, &dialogs->storySelectText, &dialogs->newSong, &dialogs->deleteAccount,
              &dialogs->username, &dialogs->gift, &dialogs->charUnlock}) {
            if (view->root && view->root->ActiveInHierarchy()) ++shown;
        }
        return shown;
    }
    Object* ActionButton(const char* caption) {
        for (auto& cell : Panel().tabs[3]->cells) {
            if (auto* row = dynamic_cast<ui::RawActionCell*>(cell.get())) {
                for (size_t i = 0; i < row->captions.size(); ++i) {
                    if (row->captions[i] == caption && row->buttons.size() > i && row->buttons[i]) {
                        return &row->buttons[i]->GetObject();
                    }
                }
            }
        }
        return nullptr;
    }
    ui::ZorvaneCommonDialog* MessageBox() {
        for (Scene* scene : GameWorld().Scenes().Loaded()) {
            for (Object* root : scene->Roots()) {
                if (auto* box = root->GetComponent<ui::ZorvaneCommonDialog>()) return box;
            }
        }
        return nullptr;
    }

    int nextFinger_ = 500000;
    bool seeded_ = false;
};

TEST_F(SettingsJourney, EverySettingChangesByTouchTakesEffectAndOutlivesARestart) {
    Restart();
    OpenSettings();
    std::map<std::string, std::string> changed;
    int cells = 0;
    for (size_t tab = 0; tab < Panel().tabs.size(); ++tab) {
        ShowTab(int(tab));
        for (auto& cell : Panel().tabs[tab]->cells) {
            const Controls controls = ControlsOf(*cell);
            if (controls.key.empty()) continue;
            ++cells;
            SCOPED_TRACE(controls.key);
            ASSERT_NE(controls.forward, nullptr);
            const std::string before = Stored(controls.key);
            Reveal(*controls.forward);
            ASSERT_TRUE(TapByTouch(*controls.forward));
            if (Stored(controls.key) == before && controls.backward) {
                // At its top already: the other way.
                Reveal(*controls.backward);
                ASSERT_TRUE(TapByTouch(*controls.backward));
            }
            EXPECT_NE(Stored(controls.key), before);
            changed[controls.key] = Stored(controls.key);
        }
    }
    EXPECT_EQ(cells, 23);
    Frames(2);

    // What the play reads when it opens, and what the display does from the next frame.
    const PlaySettings play = PlaySettings::Read(Prefs());
    EXPECT_EQ(play.noteSizeEdge, Prefs().GetInt("global_note_size_edge"));
    EXPECT_EQ(play.noteSizeSpace, Prefs().GetInt("global_note_size_space"));
    EXPECT_EQ(play.noteEffectStyle, Prefs().GetInt("global_note_effect_style"));
    EXPECT_EQ(play.noteAppearDistance, Prefs().GetInt("global_note_appear_distance"));
    EXPECT_FLOAT_EQ(play.drawOffset, Prefs().GetFloat("global_draw_ofs"));
    EXPECT_EQ(play.gameAspectRatio, Prefs().GetInt("global_game_aspect_ratio"));
    const DisplaySettings& display = GameWorld().Service<DisplaySettings>();
    const int rates[] = {30, 60, 90, 120, 144, 240};
    EXPECT_EQ(display.targetFrameRate, rates[Prefs().GetInt("global_frame_rate_limit")]);
    EXPECT_EQ(display.vsyncCount, Prefs().GetInt("global_vsync"));
    EXPECT_EQ(display.antiAliasing, Prefs().GetInt("global_anti_alias"));
    const std::map<std::string, std::string> shown = ShownValues();
    LeaveSettings();

    Restart();
    for (const auto& [key, value] : changed) EXPECT_EQ(Stored(key), value) << key;
    OpenSettings();
    for (size_t tab = 0; tab < Panel().tabs.size(); ++tab) ShowTab(int(tab));
    EXPECT_EQ(ShownValues(), shown);
    EXPECT_EQ(GameWorld().Service<DisplaySettings>().targetFrameRate,
              rates[Prefs().GetInt("global_frame_rate_limit")]);
}

TEST_F(SettingsJourney, PresetsTravelThroughTheSaveToTheBackendAndBack) {
    Restart();
    OpenSettings();
    ShowTab(1);
    Object* slot3 = SettingsObject("Slot 3");
    ASSERT_NE(slot3, nullptr);
    ASSERT_TRUE(TapByTouch(*slot3));
    Frames(40);
    EXPECT_EQ(ui::SettingsBuilderDebugger::EditingGameSettingsPresetIndex, 2);
    // The side note size one step down on slot 3.
    ui::Cell* sideSize = nullptr;
    for (auto& cell : Panel().tabs[1]->cells) {
        if (ControlsOf(*cell).key == "global_note_size_edge") sideSize = cell.get();
    }
    ASSERT_NE(sideSize, nullptr);
    Object* lower = ControlsOf(*sideSize).backward;
    Reveal(*lower);
    const int before = Prefs().GetInt("global_note_size_edge", 8);
    ASSERT_TRUE(TapByTouch(*lower));
    const int onSlot3 = Prefs().GetInt("global_note_size_edge", 8);
    EXPECT_EQ(onSlot3, before - 1);
    LeaveSettings();
    const std::string stored = DbLifetime::Service().Dict().GetSettingsPreset(2).value_or("");
    EXPECT_NE(stored.find(fmt::format("global_note_size_edge=={}", onSlot3)), std::string::npos) << stored;

    // Another device of the same account finds slot 3 and its values in the cloud save once the sync that
    // leaving started has gone up.
    online_testing::Client other(backend_->Url(), backend_->RequestKeyHex(), folders_.data);
    ASSERT_TRUE(other.SignIn());
    bool arrived = false;
    for (int attempt = 0; attempt < 20 && !arrived; ++attempt) {
        Frames(30);
        ASSERT_TRUE(other.RunToEnd(other.api.FetchRoutine()));
        arrived = DictStorage(other.save).GetSettingsPreset(2).value_or("") == stored;
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(DictStorage(other.save).GetSettingsPresetUsingIndex(), 2);

    // After a restart: slot 1 brings its own values, slot 3 the ones set on it.
    Restart();
    OpenSettings();
    ShowTab(1);
    ASSERT_TRUE(TapByTouch(*SettingsObject("Slot 1")));
    Frames(40);
    EXPECT_NE(Prefs().GetInt("global_note_size_edge", 8), onSlot3);
    ASSERT_TRUE(TapByTouch(*SettingsObject("Slot 3")));
    Frames(40);
    EXPECT_EQ(Prefs().GetInt("global_note_size_edge", 8), onSlot3);
}

TEST_F(SettingsJourney, AGiftCodeAndAnErrorReportGoToTheBackendAndBack) {
    Restart();
    OpenSettings();
    ShowTab(3);
    // The gift code: its dialog, the code typed, the confirm tapped, and the backend's answer in a dialog.
    Object* gift = ActionButton("ui_button_gift_code");
    ASSERT_NE(gift, nullptr);
    Reveal(*gift);
    ASSERT_TRUE(TapByTouch(*gift));
    ui::Dialogs* dialogs = ui::Dialogs::Instance();
    ASSERT_TRUE(FramesUntil([&] { return dialogs->gift.root->ActiveInHierarchy(); }));
    Wait(0.6);
    dialogs->gift.input->SetText("ZORVANE-ALL");  // as the keyboard types it
    Frame();
    ASSERT_TRUE(TapByTouch(dialogs->gift.buttons.at(0).button->GetObject()));
    const std::string granted = ui::UiText("dialog_title_hint") + "|" + ui::UiText("dialog_body_gift_res_ok");
    ASSERT_TRUE(FramesUntil([&] { return std::find(notices.begin(), notices.end(), granted) != notices.end(); }))
        << (notices.empty() ? std::string("no notice") : notices.back());
    Frames(60);

    // The error report: asked, confirmed, uploaded under an id the backend keeps with the archive.
    const auto reports = server::testing::OptionsFor(data_).dataDir / "reports";
    Object* report = ActionButton("click_here_to_report_error");
    ASSERT_NE(report, nullptr);
    Settle();
    Reveal(*report);
    questions.clear();
    ASSERT_TRUE(TapByTouch(*report));
    ui::ZorvaneCommonDialog* box = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        box = MessageBox();
        return box && !box->bug_id.empty();
    }));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(box->copyButton->ActiveSelf());
    EXPECT_TRUE(std::filesystem::exists(reports / (box->bug_id + ".zip"))) << box->bug_id;
    EXPECT_NE(box->textComponent->Text().find(box->bug_id), std::string::npos);
}

TEST_F(SettingsJourney, DialogsRequestedTogetherShowOneAtATimeInTheirOrder) {
    Restart();
    OpenSettings();
    std::vector<int> answered;
    ui::Dialogs::ConfirmNormally("one", "first", [&] { answered.push_back(1); });
    ui::Dialogs::YesOrNoNormally("two", "second", [&] { answered.push_back(2); }, {});
    ui::Dialogs::ConfirmNormally("three", "third", [&] { answered.push_back(3); });
    int most = 0;
    ASSERT_TRUE(FramesUntil([&] {
        most = std::max(most, DialogsShown());
        return answered.size() == 3 && DialogsShown() == 0;
    }));
    EXPECT_EQ(most, 1);
    EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));
}

TEST_F(SettingsJourney, AGuideRunsOnceAndHoldsDialogsWhileItShows) {
    Restart();
    OpenSettings();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        if (run == 2) {
            Restart();
            OpenSettings();
        }
        // Loaded at once between frames, so that the guide is set up before its first frame.
        GameWorld().Scenes().Load("GuideOverlay", LoadMode::Additive);
        Scene* scene = GameWorld().Scenes().Find("GuideOverlay");
        ASSERT_NE(scene, nullptr);
        auto* guide = scene->Roots().front()->GetComponent<ui::UserHelperScripter>();
        ASSERT_NE(guide, nullptr);
        guide->alwaysStart = false;  // the sheet shows its guide every time; a screen's guide shows once
        guide->autoStart = true;
        Wait(0.5);
        if (run > 0) {
            EXPECT_FALSE(guide->isPlaying);
        } else {
            ASSERT_TRUE(guide->isPlaying);
            bool confirmed = false;
            ui::Dialogs::ConfirmNormally("held", "behind the guide", [&] { confirmed = true; });
            Wait(0.5);
            EXPECT_EQ(DialogsShown(), 0);
            ASSERT_TRUE(FramesUntil([&] { return guide->manager->alpha->alpha >= 1.0f; }));
            // The first step goes on with a tap anywhere, the second only with one on its highlighted button.
            const int id = nextFinger_++;
            Touch(TouchPhase::Began, id, {40, 40});
            Touch(TouchPhase::Ended, id, {40, 40});
            Wait(0.2);
            EXPECT_EQ(guide->currentScriptItemIndex, 1);
            const glm::vec2 settings = CentreOf(*Deep(*scene->Roots().front(), "Settings"));
            Touch(TouchPhase::Began, nextFinger_, settings);
            Touch(TouchPhase::Ended, nextFinger_++, settings);
            ASSERT_TRUE(FramesUntil([&] { return !guide->isPlaying; }));
            ASSERT_TRUE(FramesUntil([&] { return confirmed; }));  // the held dialog once the guide has gone
        }
        GameWorld().Scenes().UnloadAsync(*scene);
        ASSERT_TRUE(FramesUntil([&] { return GameWorld().Scenes().Find("GuideOverlay") == nullptr; }));
    }
}

TEST_F(SettingsJourney, TheScreenKeepsItsControlsOnScreenFrom4By3To21By9) {
    for (const glm::ivec2 size : {glm::ivec2{1440, 1080}, glm::ivec2{1920, 1080}, glm::ivec2{2520, 1080}}) {
        SCOPED_TRACE(size.x);
        Restart(size.x, size.y);
        OpenSettings();
        std::vector<Object*> controls = {SettingsObject("Back")};
        for (int slot = 1; slot <= 5; ++slot) controls.push_back(SettingsObject(fmt::format("Slot {}", slot).c_str()));
        for (size_t tab = 0; tab < Panel().tabs.size(); ++tab) controls.push_back(Panel().tabParent->Child(tab));
        for (Object* control : controls) {
            ASSERT_NE(control, nullptr);
            glm::vec3 corners[4];
            control->GetComponent<RectTransform>()->WorldCorners(corners);
            EXPECT_GE(corners[0].x, 0.0f) << control->Name();
            EXPECT_GE(corners[0].y, 0.0f) << control->Name();
            EXPECT_LE(corners[2].x, float(size.x)) << control->Name();
            EXPECT_LE(corners[2].y, float(size.y)) << control->Name();
        }
        // Each tab by touch shows its page, its first cell at the top and its button lit, and the page stays
        // inside the screen's width. The last tab first: its page has not been shown before.
        for (const size_t tab : {size_t(3), size_t(0), size_t(1), size_t(2)}) {
            SCOPED_TRACE(tab);
            ShowTab(int(tab));
            const Object& page = *Panel().tabs[tab]->view;
            ASSERT_TRUE(page.ActiveSelf());
            EXPECT_TRUE(Panel().tabParent->Child(tab)->GetComponent<ui::TabActiveFlag>()->TabActive());
            glm::vec3 corners[4];
            page.GetComponent<RectTransform>()->WorldCorners(corners);
            EXPECT_GE(corners[0].x, 0.0f);
            EXPECT_LE(corners[2].x, float(size.x));
        }
    }
}

}  // namespace
}  // namespace zv::front_testing
