/*
 * Runs the graphics applier, the in-play board, the settings screen and the ending replay in a
 * simulated world that is advanced frame by frame. Most tests follow one pattern: build the scene
 * or object, let some frames pass so that it settles, change a preference or press a button, run
 * more frames and check the outcome. Ports and several flags are static, so what a test puts there
 * outlives its world and is set anew or cleared around it.
 */
#include "settings_fixture.h"

#include "base/log.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/db_lifetime.h"
#include "core/scenes/scene_man.h"
#include "engine/render/display_settings.h"
#include "engine/widgets/button.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/settings/graphics_initializer.h"
#include "ui/settings/in_game_settings.h"
#include "ui/settings/in_game_settings_layout.h"
#include "ui/settings/settings_builder.h"
#include "ui/settings/settings_cells.h"
#include "ui/settings/settings_layout.h"
#include "ui/settings/settings_ports.h"
#include "ui/settings/settings_presets.h"

#include <climits>
#include <cmath>

namespace zv::ui {
namespace {

using testing_support::SettingsWorld;

// Errors logged while it lives: a thrown exception in a frame is one.
struct ErrorCount {
    std::vector<std::string> lines;
    // The lambda holds this, so an ErrorCount must stay where it was made and not be copied. lines
    // is declared before sink, so it exists before the first record arrives and is destroyed after
    // the handle.
    log::SinkHandle sink = log::AddSink([this](const log::Record& record) {
        if (record.level == log::Level::Error) lines.emplace_back(record.text);
    });
};

// --- the graphics applier ------------------------------------------------------------------------------------

TEST(GraphicsApplier, ResolutionChoicesKeepTheStartAspect) {
    struct Case {
        int r;
        glm::ivec2 start, target;
    };
    // In choices 2 and 3 the height is fixed and the width follows the start aspect, cut to a
    // whole number: 480 * 2400 / 1080 = 1066.67 gives 1066, and the portrait start gives 720 *
    // 1080 / 2400 = 324. Choice 9 falls back to the start size, and a 0 x 0 start yields width 0
    // with the height kept.
    const Case cases[] = {{0, {2400, 1080}, {1200, 540}},  {2, {2400, 1080}, {1066, 480}}, {4, {2400, 1080}, {2400, 1080}},
                          {6, {2400, 1080}, {3840, 1728}}, {3, {1080, 2400}, {324, 720}},  {9, {2400, 1080}, {2400, 1080}},
                          {1, {1920, 1080}, {1920, 1080}}, {5, {0, 0}, {0, 1440}}};
    for (const Case& c : cases) EXPECT_EQ(Initializer::TargetSize(c.r, c.start), c.target) << c.r;
}

TEST(GraphicsApplier, EverySettingReachesTheDisplayAndAnUnknownRateTakesTheDefault) {
    Preferences prefs;
    DisplaySettings display;
    Initializer applier;
    // Both sizes are static, so the test sets them itself; the 1066 x 480 expected below is worked
    // out from this start size.
    Initializer::defaultWH = Initializer::currentWH = {2400, 1080};
    prefs.SetInt("global_vsync", 1);
    prefs.SetInt("global_anti_alias", 8);
    prefs.SetInt("global_frame_rate_limit", 3);
    prefs.SetInt("global_resolution", 2);
    applier.Apply(prefs, display);
    EXPECT_EQ(display.vsyncCount, 1);
    EXPECT_EQ(display.antiAliasing, 8);
    EXPECT_EQ(display.targetFrameRate, 120);
    EXPECT_EQ(display.resolution, glm::ivec2(1066, 480));
    // Emptied so that a second write would show.
    display.resolution.reset();
    applier.Apply(prefs, display);
    EXPECT_FALSE(display.resolution);  // set only on a change
    // The display still holds 120 from the stored 3, so the first 60 has to be freshly written and
    // cannot be a leftover.
    for (int stored : {6, -1, INT_MAX}) {
        prefs.SetInt("global_frame_rate_limit", stored);
        applier.Apply(prefs, display);
        EXPECT_EQ(display.targetFrameRate, 60) << stored;
        EXPECT_EQ(prefs.GetInt("global_frame_rate_limit"), stored);  // left as it is
    }
    // _init is static, so its value would last beyond this test if it were not put back.
    Initializer::_init = false;
}

// --- the in-play board ---------------------------------------------------------------------------------------

struct BoardTest : ::testing::Test {
    std::unique_ptr<SettingsWorld> world;
    InGameSettings* board = nullptr;
    Object* canvas = nullptr;
    int reapplied = 0;
    float drawn = 0.0f;
    int syncs = 0;

    void Make(bool enabled, int width = 1920, int height = 1080) {
        world = std::make_unique<SettingsWorld>(width, height);
        TheSettingsPorts().startSaveSync = [this] { ++syncs; };
        // Has to be set before the first frame: the board takes the flag then, and removes itself
        // if it is false.
        handover::InGameSettings::IsEnabled = enabled;
        canvas = &world->GetWorld().CreateObject("Canvas");
        World::Batch batch(world->GetWorld());
        kit::MakeCanvas(*canvas);
        board = &BuildInGameSettingsBoard(*canvas);
        board->play.currentDrawOffset = [this] { return drawn; };
        board->play.reapply = [this] {
            ++reapplied;
            drawn = world->Prefs().GetFloat("global_draw_ofs", 0.0f);
        };
    }
    void TearDown() override {
        // The world goes first, because a board that is removed starts a save sync through the
        // port. The port is cleared afterwards, since its lambda points to this fixture.
        world.reset();
        TheSettingsPorts().startSaveSync = nullptr;
    }
};

TEST_F(BoardTest, OutsideTheCalibrationPlayTheBoardRemovesItself) {
    Make(false);
    world->Frames(1);
    EXPECT_EQ(canvas->FindChild("InGameSettings"), nullptr);
    // Even a board that removes itself without being opened starts one save sync.
    EXPECT_EQ(syncs, 1);
}

TEST_F(BoardTest, TheBoardTakesItsPermissionOnceAndAppliesOffsetsAtOnce) {
    Make(true);
    world->Frames(2);
    ASSERT_NE(canvas->FindChild("InGameSettings"), nullptr);
    // The permission is used up by this board; a further board built without setting the flag
    // again would remove itself, as in the test above.
    EXPECT_FALSE(handover::InGameSettings::IsEnabled);
    GenericSettingsPanel* panel = canvas->GetComponentInChildren<GenericSettingsPanel>(true);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->tabs.size(), 1u);
    EXPECT_EQ(panel->tabs[0]->cells.size(), 3u);
    board->ButtonClick();
    // Twenty frames are enough for the slide to end at 1, while the three frames in the next test
    // stop it midway.
    world->Frames(20);
    EXPECT_FLOAT_EQ(board->ease, 1.0f);
    EXPECT_TRUE(board->boardObject->ActiveSelf());
    EXPECT_EQ(reapplied, 0);
    world->Prefs().SetFloat("global_draw_ofs", 0.02f);  // only the video offset
    world->Frames(1);
    EXPECT_EQ(reapplied, 1);
    // reapply has set drawn to the stored 0.02, so the difference that caused the call is gone and
    // further frames add none. If the callback left drawn alone, the difference would remain.
    world->Frames(3);
    EXPECT_EQ(reapplied, 1);
    // drawn does not change with this key. The board tells the change by its own _oldSetOffset,
    // which ends at the value last applied.
    world->Prefs().SetFloat("global_ofs_set_v3", -0.01f);
    world->Frames(1);
    EXPECT_EQ(reapplied, 2);
    EXPECT_FLOAT_EQ(board->_oldSetOffset, -0.01f);
}

TEST_F(BoardTest, ATogglePairReversesMidSlideAndEaseStaysInRange) {
    Make(true);
    world->Frames(2);
    board->ButtonClick();
    world->Frames(3);
    const float midway = board->ease;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    // Pressed while ease lies between 0 and 1, so the slide has to turn round from where it is.
    board->ButtonClick();
    for (int i = 0; i < 30; ++i) {
        world->Frames(1);
        // Checked after each frame, because a step past 0 that is corrected later would not show
        // at the end.
        EXPECT_GE(board->ease, 0.0f);
        EXPECT_LE(board->ease, 1.0f);
    }
    // Ease has to land on exactly 0, not merely near it, and the board object is then switched
    // off.
    EXPECT_EQ(board->ease, 0.0f);
    EXPECT_FALSE(board->boardObject->ActiveSelf());
}

TEST_F(BoardTest, TheButtonShrinksOnNarrowScreensOnly) {
    // The expected scale is the screen aspect over 16:9, held at 1 from there on: 2048 / 1536 =
    // 1.333, and 1.333 / 1.778 = 0.75. The wider 2520 x 1080 stays at 1.
    const std::pair<glm::ivec2, float> cases[] = {{{2048, 1536}, 0.75f}, {{2520, 1080}, 1.0f}, {{1920, 1080}, 1.0f}};
    for (const auto& [size, scale] : cases) {
        Make(true, size.x, size.y);
        world->Frames(2);
        board->ButtonClick();
        world->Frames(2);
        EXPECT_NEAR(board->buttonObject->GetTransform().LocalScale().x, scale, 1e-5) << size.x;
        world.reset();
    }
}

// --- the settings screen -------------------------------------------------------------------------------------

struct ScreenTest : ::testing::Test {
    std::unique_ptr<SettingsWorld> world;
    SettingsBuilder* builder = nullptr;

    void Open(int width = 1920, int height = 1080) {
        world = std::make_unique<SettingsWorld>(width, height);
        world->GetWorld().Scenes().Define("Dialogs", BuildDialogsScene);
        world->GetWorld().Scenes().Define("Settings", BuildSettingsScene);
        world->GetWorld().Scenes().Load("Dialogs", LoadMode::Single);
        world->Frames(1);
        // Loaded additively so that the dialogs scene stays; the full check below needs its
        // yes-or-no dialog. The root is looked up only after the frames have run.
        world->GetWorld().Scenes().Load("Settings", LoadMode::Additive);
        world->Frames(3);
        Object* root = world->GetWorld().Scenes().Find("Settings")->Roots().front();
        builder = root->GetComponent<SettingsBuilder>();
    }
    void TearDown() override { world.reset(); }
    GenericSettingsPanel& Panel() { return *builder->GetObject().GetComponent<GenericSettingsPanel>(); }
    // Both the cell type and the key must match, so a null result can also mean that the key
    // exists on a cell of another type. The tab index is not checked and must be valid.
    template <class C>
    C* FindCell(int tab, const std::string& key) {
        for (auto& cell : Panel().tabs[size_t(tab)]->cells) {
            if (auto* found = dynamic_cast<C*>(cell.get()); found && found->prefKey == key) return found;
        }
        return nullptr;
    }
};

TEST_F(ScreenTest, TheScreenHasItsFourTabsOnThreePages) {
    Open();
    ASSERT_EQ(Panel().tabs.size(), 4u);
    EXPECT_EQ(Panel().tabs[0]->_title, "setting_tab_recommend");
    // Tabs 2 and 3 share page index 2, which is how four tabs fit on three pages.
    EXPECT_EQ(Panel().tabs[2]->pageIndex, 2);
    EXPECT_EQ(Panel().tabs[3]->pageIndex, 2);
    // The cast row is an empty cell while its track is locked, and the rows after it keep their order.
    auto& other = Panel().tabs[3]->cells;
    EXPECT_NE(dynamic_cast<EmptyCell*>(other[3].get()), nullptr);
    auto* gift = dynamic_cast<RawActionCell*>(other[4].get());
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->captions, (std::vector<std::string>{"Qolmbox礼包码", "修改用户名"}));
    EXPECT_EQ(other.size(), 9u + 11u);
}

TEST_F(ScreenTest, ThePlayZoneDefaultsByTheScreenShape) {
    // 1920 / 1080 = 1.778 gives 2, while 2048 / 1536 = 1.333 and 1720 / 1000 = 1.72 give 1, so the
    // change lies between 1.72 and 1.778.
    const std::pair<glm::ivec2, int> cases[] = {{{1920, 1080}, 2}, {{2048, 1536}, 1}, {{1720, 1000}, 1}};
    for (const auto& [size, expected] : cases) {
        Open(size.x, size.y);
        auto* choice = FindCell<ChoiceCell<int>>(1, "global_game_aspect_ratio");
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->defaultValue, expected) << size.x << "x" << size.y;
        world.reset();
    }
}

TEST_F(ScreenTest, EveryTabCopesWithStoredValuesOfAnyKindOrSize) {
    const char* keys[] = {"global_note_appear_duration", "global_speed_mult", "global_note_appear_distance",
                          "global_note_size_edge", "global_note_size_space", "global_sky_line_duration",
                          "global_note_effect_style", "global_game_aspect_ratio", "global_early_late_display_play",
                          "global_bottom_display", "global_early_late_display_result", "global_ofs_set_v3",
                          "global_draw_ofs", "hitSoundEffects", "hitSoundVolume", "global_resolution",
                          "global_anti_alias", "global_frame_rate_limit", "global_vsync",
                          "global_background_particle_size", "global_background_particle_alpha",
                          "global_show_player_name", "global_rating_display_way"};
    // Each filler writes one kind of value under all keys, whatever type the cell expects, so
    // number cells also meet strings. The string holds the two separators of the preset text and a
    // control character.
    const std::function<void(Preferences&, const char*)> fills[] = {
        [](Preferences& p, const char* k) { p.SetInt(k, INT_MAX); },
        [](Preferences& p, const char* k) { p.SetInt(k, INT_MIN); },
        [](Preferences& p, const char* k) { p.SetFloat(k, std::nanf("")); },
        [](Preferences& p, const char* k) { p.SetFloat(k, -1e30f); },
        [](Preferences& p, const char* k) { p.SetString(k, "|==\x01"); },
    };
    for (const auto& fill : fills) {
        Open();
        for (const char* key : keys) fill(world->Prefs(), key);
        // The remembered tab gets a plain 0, so the rounds differ only in the cell values.
        world->Prefs().SetInt(GenericSettingsPanel::kPrevTabKey, 0);
        // Made after Open and the fills, so it collects only what the tab clicks and their frames
        // log.
        ErrorCount errors;
        for (int tab = 0; tab < 4; ++tab) {
            Panel().ClickTab(tab, Panel().tabs[size_t(tab)]->pageIndex);
            world->Frames(2);
        }
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
        world.reset();
    }
}

// --- the ending replay ---------------------------------------------------------------------------------------

TEST(EndingReplay, AFailedLoadReleasesTheLockAndGoesToTheMenuInPlaceOfThePlay) {
    SettingsWorld world;
    GlobalStaticInfo info;
    info.OnEnable();
    bool playLoaded = false, menuLoaded = false;
    world.GetWorld().Scenes().Define("GamePlay", [&](Scene&) { playLoaded = true; });
    world.GetWorld().Scenes().Define("Menu", [&](Scene&) { menuLoaded = true; });
    // The manager and the worker sit in the persistent scene, so a scene change leaves them in
    // place and the worker's end has to come from the routine itself.
    Object& managerObject = world.GetWorld().CreateObject("SceneMan", &world.GetWorld().Scenes().Persistent());
    auto& manager = managerObject.AddComponent<SceneMan>();
    Object& worker = world.GetWorld().CreateObject("PWorker", &world.GetWorld().Scenes().Persistent());
    auto& host = worker.AddComponent<GenericSettingsPanel>();  // any component hosts the routine
    // Reads false once the object is destroyed, unlike a plain reference, which would dangle.
    const Ref<Object> workerAlive(&worker);
    host.StartRoutine(SettingsBuilder::_load(Ref<Object>(&worker), "s/missing", EDifficulty::Detected));
    // The lock is already held before any frame has run. The transition to GamePlay issued next is
    // therefore held back, and when the load of "s/missing" fails, the lock is released and Menu
    // is loaded instead.
    EXPECT_TRUE(manager.sceneLoadLock);
    manager.IssueTransition("GamePlay", false);
    world.Frames(120);
    EXPECT_FALSE(manager.sceneLoadLock);
    EXPECT_FALSE(workerAlive);
    EXPECT_FALSE(playLoaded);
    EXPECT_TRUE(menuLoaded);
    EXPECT_FALSE(SceneMan::IsOnTransition);
}

}  // namespace
}  // namespace zv::ui

namespace zv::ui {
namespace {

TEST_F(BoardTest, LeavingTheBoardStoresThePresetOnlyWhileThePresetToolLives) {
    using Tool = SettingsBuilderDebugger;
    Make(true);
    world->Frames(2);
    DictStorage dict = DbLifetime::Service().Dict();
    // Emptied first, so that an empty text afterwards proves that nothing was stored; "?" would
    // mean that the slot has no entry.
    dict.SetSettingsPreset("", 2);
    Tool::EditingGameSettingsPresetIndex = 2;
    world->Prefs().SetInt("global_note_size_edge", 3);
    world->GetWorld().Destroy(*canvas);  // no settings screen behind the play: only the sync
    EXPECT_EQ(dict.GetSettingsPreset(2).value_or("?"), "");
    EXPECT_EQ(syncs, 1);

    Make(true);
    Object& toolObject = world->GetWorld().CreateObject("Tool");
    toolObject.AddComponent<Tool>();
    world->Frames(2);
    // Set again after the frames, so that 2 is the slot in force when the canvas goes.
    Tool::EditingGameSettingsPresetIndex = 2;
    world->Prefs().SetInt("global_note_size_edge", 3);
    // The canvas has to go while the tool lives, as the board stores nothing without it. The tool
    // is destroyed last, because its own removal also stores a preset and would hide whether the
    // board had done so.
    world->GetWorld().Destroy(*canvas);
    EXPECT_NE(dict.GetSettingsPreset(2).value_or("").find("global_note_size_edge==3"), std::string::npos);
    EXPECT_EQ(dict.GetSettingsPresetUsingIndex(), 2);
    world->GetWorld().Destroy(toolObject);
}

TEST_F(ScreenTest, TheFullCheckStoresItsRequestBeforeTheGameQuits) {
    Open();
    int quits = 0;
    bool storedFirst = false;
    // The preference is read inside the callback to catch the order: a request stored only after
    // the quit would leave storedFirst false.
    TheSettingsPorts().quit = [&] {
        ++quits;
        storedFirst = world->Prefs().GetInt("resource_check_all", 0) == 1;
    };
    builder->FullResourceCheck();
    world->Frames(2);
    Dialogs* dialogs = Dialogs::Instance();
    ASSERT_TRUE(dialogs->yesOrNo.root->ActiveSelf());
    dialogs->yesOrNo.buttons[0].button->Press();
    world->Frames(40);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(storedFirst);
    // The lambda refers to locals of this test, so it must not stay in the port after the test
    // ends.
    TheSettingsPorts().quit = nullptr;
}

TEST(ReportArchive, NoFilesMakeAnEmptyArchiveAndAnUnreadableFileFailsIt) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("zv-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto archive = folder / "empty.zip";
    SettingsBuilder::ZipFiles({}, archive);
    EXPECT_EQ(std::filesystem::file_size(archive), 22u);  // the end record alone
    // This aims at the archive just written above, so its absence afterwards shows that a failure
    // removes the target even when an earlier file stood there.
    EXPECT_THROW(SettingsBuilder::ZipFiles({folder / "absent.log"}, archive), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(archive));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zv::ui
