// The display's components on a headless world, and the play scene's one display and pause panel.
#include "i18n/csv_io.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/note_type_mask.h"
#include "dense_chart.h"
#include "engine/render/camera.h"
#include "play/judge_frame.h"
#include "content/chart/parsa_zorv.h"
#include "core/handover/global_static_info.h"
#include "engine/audio/audio_clip.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "play/audio/enhanced_audio_source.h"
#include "play/audio/song_clock.h"
#include "play/game_control.h"
#include "play/game_play.h"
#include "play/judge/one_slot_judgers.h"
#include "play/messenger.h"
#include "play/pausing_panel.h"
#include "play/views/chart_view_resources.h"
#include "play/views/note_view_helper.h"
#include "play/views/play_field.h"
#include "play/views/play_hud.h"
#include "play/views/play_views.h"
#include "ui/common/ui_text.h"
#include "ui/widgets/text_key.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include <fmt/format.h>
#include <functional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace zv {
namespace {

// One instance serves every test in this program, and the static flag makes OnEnable run on the
// first call alone. The selection therefore carries over from test to test, and each setup has to
// choose its track again.
GlobalStaticInfo& Info() {
    static GlobalStaticInfo info;
    static const bool enabled = info.OnEnable();
    (void)enabled;
    return info;
}

// Gives each test its own host and world, with texts that don't depend on the translation table.
// Tests add the components they need by hand, run a few frames and read the labels back.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options;
        options.offscreen = true;
        // Time moves only by what Frame is given, so a test can work out the exact alpha or colour
        // after n frames.
        options.manualClock = true;
        options.width = 320;
        options.height = 180;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        Info().SetSelectedTrackAndChart("s/hudtest", 0);
        // These flags are static and outlive the host, so they are set for every test instead of
        // relying on their last value.
        GlobalStaticInfo::IsBattleScene = false;
        GlobalStaticInfo::IsChallengeScene = false;
        // The texts by key read as their keys.
        ui::SetTextLookup([](std::string_view key) { return std::string(key); });
    }
    // The lookup belongs to the program and not to the world, so it is cleared before the next
    // test installs its own.
    void TearDown() override { ui::SetTextLookup(nullptr); }

    World& GetWorld() { return host->GetWorld(); }
    // Advances the world by n * dt seconds in all. A dt of 0 runs the updates without letting any
    // time pass.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) host->Frame(dt);
    }
    // The label gets its RectTransform first, because the layout checks read its position through
    // GetRect().
    Label& NewLabel(Object& parent, const char* name) {
        Object& object = parent.AddChild(name);
        object.AddComponent<RectTransform>();
        return object.AddComponent<Label>();
    }
    // Reads a number back as the player sees it. Element 0 is the lowest digit, so each further
    // one goes in front, and hidden digits add nothing: active "7" and "3" with two inactive ones
    // give "37".
    static std::string Shown(const std::array<Ref<Label>, 4>& digits) {
        std::string text;
        for (const auto& digit : digits)
            if (digit->GetObject().ActiveSelf()) text = digit->Text() + text;
        return text;
    }

    // Owns the world, so every object and component reference a test takes from it is valid only
    // as long as this is.
    std::unique_ptr<Host> host;
};

TEST_F(HudTest, TheComboShowsFromTwoAndShinesIntoTheColourOfTheRun) {
    Object& object = GetWorld().CreateObject("Combo");
    object.AddComponent<RectTransform>();
    auto& combo = object.AddComponent<GamePlayComboNumber>();
    for (auto& digit : combo.digitRenderers) digit = &NewLabel(object, "Digit");
    combo.comboTextRenderer = &NewLabel(object, "Word");
    // The references must be filled in before this first frame, and the numbers are set after it.
    Frames(1);
    // A combo of 1 hides the digits and the word alike; 2 is the first value to show them.
    combo.SetNumber(1);
    EXPECT_EQ(Shown(combo.digitRenderers), "");
    EXPECT_FALSE(combo.comboTextRenderer->GetObject().ActiveSelf());
    combo.SetNumber(2);
    EXPECT_EQ(Shown(combo.digitRenderers), "2");
    EXPECT_TRUE(combo.comboTextRenderer->GetObject().ActiveSelf());
    // There are four digit labels for five digits, so the leading 1 has no label and the four
    // zeros remain. The layout still counts five places: the middle one is index 2, which puts
    // index 0 two pitches to its right.
    combo.SetNumber(10000);
    EXPECT_EQ(Shown(combo.digitRenderers), "0000");
    // Laid out for five digits: the lowest stands right of the middle by two pitches.
    EXPECT_NEAR(combo.digitRenderers[0]->GetRect()->anchoredPosition.x, 2.0f * combo.digitPitch, 1e-3f);

    // A good ends the all-perfect run: the shine starts white and settles into green within 0.12 s.
    combo.SetNumber(5);
    combo.Shine(true, false);
    // A single step of 0.01 s catches the colour near white. The twelve steps after it bring the
    // total to 0.13 s, just past the 0.12 s of the change.
    Frames(1, 0.01);
    const Color early = combo.digitRenderers[0]->color;
    Frames(12, 0.01);
    const Color settled = combo.digitRenderers[0]->color;
    // Blue is the channel to watch: white has 1.0 and the final green 163 / 255, about 0.64, while
    // green itself ends at 1.
    EXPECT_GT(early.b, settled.b);
    EXPECT_NEAR(settled.g, 1.0f, 1e-5f);
    EXPECT_NEAR(settled.b, 163 / 255.0f, 1e-5f);
    // The run's colours come back once the combo breaks.
    combo.SetNumber(0);
    // Shine(true, false) had ended the all-perfect state; a combo of 0 starts a new run and sets
    // it again.
    EXPECT_TRUE(combo.IsAp());
}

TEST_F(HudTest, TheBottomNumberShowsTheMarginUntilTheTargetIsOutOfReach) {
    GetWorld().Service<Preferences>().SetInt("global_bottom_display", static_cast<int>(BottomDisplayMode::Infinity));
    Object& object = GetWorld().CreateObject("Border");
    object.AddComponent<RectTransform>();
    auto& border = object.AddComponent<GamePlayBorderNumber>();
    Object& number = object.AddChild("Number");
    number.AddComponent<RectTransform>();
    // The number has an object of its own below the border, so it can be hidden while the title
    // stays. The checks on the target out of reach rely on that split.
    border.numberObject = &number;
    for (auto& digit : border.digitRenderers) digit = &NewLabel(number, "Digit");
    border.borderTextRenderer = &NewLabel(object, "Title");
    border.gameSettingsBottomSideDisplay = BottomDisplayMode::Infinity;
    Frames(1);
    const auto shown = [&border] {
        std::string text;
        for (const auto& digit : border.digitRenderers)
            if (digit->GetObject().ActiveSelf()) text = digit->Text() + text;
        return text;
    };
    EXPECT_EQ(shown(), "");  // hidden until the controller's first number
    EXPECT_EQ(border.borderTextRenderer->GetObject().GetComponent<kit::TextKey>()->Key(), "play_border_infinity");
    // The label shows the given score minus the target, which is 1,000,000 in this mode: 1,010,000
    // - 1,000,000 = 10000.
    border.SetNumber(1'010'000);
    EXPECT_EQ(shown(), "10000");
    // A margin of exactly 0 still counts as within reach and is written as "0" instead of being
    // hidden.
    border.SetNumber(1'000'000);
    EXPECT_EQ(shown(), "0");
    EXPECT_TRUE(number.ActiveSelf());
    border.SetNumber(999'999);  // a margin of -1
    EXPECT_TRUE(border.OutOfReach());
    EXPECT_FALSE(number.ActiveSelf());
    EXPECT_TRUE(border.borderTextRenderer->GetObject().ActiveSelf());
    // This would be a margin of 5000 again, but once the target has been missed a higher number
    // must not bring the display back.
    border.SetNumber(1'005'000);  // gone for the rest of the play
    EXPECT_FALSE(number.ActiveSelf());

    // The target follows the stored mode on every call.
    GetWorld().Service<Preferences>().SetInt("global_bottom_display", static_cast<int>(BottomDisplayMode::MyBest));
    Object& mine = GetWorld().CreateObject("Mine");
    // This one has neither a number object nor a title, and its mode field is left alone, so
    // SetNumber must cope with the empty references and take the mode from the preferences.
    auto& best = mine.AddComponent<GamePlayBorderNumber>();
    for (auto& digit : best.digitRenderers) digit = &NewLabel(mine, "Digit");
    best.myBest = 950'000;
    Frames(1);
    // Against a best of 950,000 the margin is 1,010,000 - 950,000 = 60000.
    best.SetNumber(1'010'000);
    std::string text;
    for (const auto& digit : best.digitRenderers)
        if (digit->GetObject().ActiveSelf()) text = digit->Text() + text;
    EXPECT_EQ(text, "60000");
    // Back to mode 0, in which the play scene shows the combo; a scene test that sets no mode
    // expects that one.
    GetWorld().Service<Preferences>().SetInt("global_bottom_display", 0);
}

TEST_F(HudTest, HintsBurstAndFadeAtTheirOwnPace) {
    Object& object = GetWorld().CreateObject("Hints");
    object.AddComponent<RectTransform>();
    // Both hints are driven through the same pair of labels, text and shadow, but live for
    // different times: 20 frames of 1/60 s end the early or late hint, while 30 are only half of
    // the offset hint's life.
    auto& early = object.AddComponent<EarlyLateHint>();
    early.text = &NewLabel(object, "Text");
    early.shadow = &NewLabel(object, "Shadow");
    Object& offsetObject = GetWorld().CreateObject("Offset");
    offsetObject.AddComponent<RectTransform>();
    auto& offset = offsetObject.AddComponent<OffsetHint>();
    offset.text = &NewLabel(offsetObject, "Text");
    offset.shadow = &NewLabel(offsetObject, "Shadow");
    Frames(1);
    EXPECT_EQ(early.Alpha(), 0.0f);

    early.Burst(false);  // a perfect's hint: thin and at 0.6
    EXPECT_NEAR(early.text->color.a, 0.6f, 1e-5f);
    EXPECT_FALSE(early.shadow->GetObject().ActiveSelf());
    early.Burst(true);
    EXPECT_NEAR(early.text->color.a, 1.0f, 1e-5f);
    EXPECT_TRUE(early.shadow->GetObject().ActiveSelf());
    Frames(10, 1.0 / 60);  // a sixth of a second: half way, alpha 1 - 0.5^3
    EXPECT_NEAR(early.text->color.a, 0.875f, 1e-3f);
    // With these ten frames the full third of a second is over, and the curve reaches 1 - 1^3 = 0.
    Frames(10, 1.0 / 60);
    EXPECT_NEAR(early.text->color.a, 0.0f, 1e-4f);
    early.Burst(true);
    // CoolDown clears the hint inside the call; no frame runs before the check.
    early.CoolDown();
    EXPECT_EQ(early.text->color.a, 0.0f);

    // The offset hint takes the judger's hand-over in its next frame and clears it.
    OneSlotJudgeTouching::OffsetDisplayData = {true, 26};
    // The frame has no length, so the hint takes the data over but hasn't begun to fade, and its
    // alpha is still 1.
    Frames(1, 0.0);
    EXPECT_FALSE(OneSlotJudgeTouching::OffsetDisplayData.valid);
    // rfind with position 0 tests for a prefix. Only the first line is pinned; the text after the
    // line break is left open.
    EXPECT_EQ(offset.text->Text().rfind("LATE!\n", 0), 0u) << offset.text->Text();
    EXPECT_NEAR(offset.text->color.a, 1.0f, 1e-5f);
    // Beyond 100 ms the previous hint stays as it was.
    offset.Burst(101);
    EXPECT_EQ(offset.text->Text().rfind("LATE!\n", 0), 0u);
    Frames(30, 1.0 / 60);  // half way: alpha 1 - 0.6^2
    EXPECT_NEAR(offset.text->color.a, 1.0f - 0.36f, 1e-3f);
}

// --- the play scene ---

class HudSceneTest : public HudTest {
protected:
    // Prepares everything the scene reads when it is built, but loads nothing yet. A test can thus
    // still change the preferences before it calls Open or Load.
    void SetUp() override {
        HudTest::SetUp();
        ParsaZorv parser;
        // A short chart is enough for the display. Its two S lines are what the count of two hint
        // lines in the guide-frame test rests on.
        parser.Execute("InitBeat,120,4\nS,0,6,4.5,10080\nS,0,3,4.5,15120\nE,0,0,4.5,20160\n");
        // The parser is local to this function, so ownership of the chart moves into the shared
        // handle, which outlives it.
        Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
        // Silence of 3 s: 48000 frames a second, two samples for each frame.
        Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
            "silence", std::vector<float>(static_cast<std::size_t>(3 * 48000) * 2, 0.0f));
        // This only registers the builder under its name; BuildGamePlay runs when a test loads the
        // scene.
        GetWorld().Scenes().Define("GamePlay", BuildGamePlay);
    }

    // Loads the play scene and lets two frames pass, so that it is built and has run before a test
    // looks at it. It is loaded by its path but found by its bare name.
    Scene& Open() {
        GetWorld().Scenes().Load("Scenes/GamePlay");
        Frames(2);
        Scene* scene = GetWorld().Scenes().Find("GamePlay");
        // An EXPECT, because gtest's ASSERT macros return without a value and can't be used in a
        // function that returns a reference.
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    // Counts the components below all roots, inactive objects included. Without those, a display
    // that the current mode hides would be missed: the border number is counted as 1 although it
    // is inactive in mode 0.
    template <class T>
    static int Count(Scene& scene) {
        int count = 0;
        for (Object* root : scene.Roots()) count += static_cast<int>(root->GetComponentsInChildren<T>(true).size());
        return count;
    }
};

TEST_F(HudSceneTest, ThePlayHasOneDisplayWrittenByTheControllerAndTheJudge) {
    Scene& scene = Open();
    GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
    EXPECT_EQ(Count<GamePlayComboNumber>(scene), 1);
    EXPECT_EQ(Count<GamePlayBorderNumber>(scene), 1);
    EXPECT_EQ(Count<LifeBarDisplayManager>(scene), 1);
    EXPECT_EQ(Count<GamePlayProgressIndicator>(scene), 1);
    EXPECT_EQ(Count<MissIndicator>(scene), 1);
    // One score and one pair of pause buttons, the ones the controller writes and listens to.
    int scores = 0, pauseButtons = 0;
    for (Object* root : scene.Roots()) {
        // The comparison adds 1 for a match and 0 otherwise, so a second label with this name
        // anywhere in the scene would make the total 2.
        for (Label* label : root->GetComponentsInChildren<Label>(true)) scores += label->GetObject().Name() == "Score";
        for (Button* button : root->GetComponentsInChildren<Button>(true))
            pauseButtons += button->GetObject().Name().rfind("Pause (", 0) == 0;
    }
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(pauseButtons, 2);
    // The references are used without a further check below, so the test has to end here if one is
    // empty.
    ASSERT_TRUE(game.comboNumber && game.lifeBarDisplayManager && game.score && game.borderNumber);
    EXPECT_TRUE(game.comboNumber->GetObject().ActiveInHierarchy());  // mode 0: the combo
    EXPECT_FALSE(game.borderNumber->GetObject().ActiveInHierarchy());

    // The controller writes the judge's combo and the life into the display every frame.
    game.hit = 37;
    game._life = 420'000;
    Frames(1);
    std::string combo;
    for (const auto& digit : game.comboNumber->digitRenderers)
        if (digit->GetObject().ActiveSelf()) combo = digit->Text() + combo;
    EXPECT_EQ(combo, "37");
    // Life runs to 1,000,000: 420,000 is shown as 42 percent, and the bar's target is the same
    // share as a fraction, 0.42.
    EXPECT_EQ(game.lifeBarDisplayManager->texts[0]->Text(), "42");
    EXPECT_NEAR(game.lifeBarDisplayManager->State().Target(), 0.42f, 1e-6f);
}

TEST_F(HudSceneTest, ABottomDisplayModeShowsTheFullScoreOneFrameAfterTheStart) {
    // The mode has to be stored before the scene loads. Open isn't used here, since it would run
    // two frames before the first look at which display is active.
    GetWorld().Service<Preferences>().SetInt("global_bottom_display", static_cast<int>(BottomDisplayMode::Aaa));
    GetWorld().Scenes().Load("Scenes/GamePlay");
    Frames(1);
    Scene& scene = *GetWorld().Scenes().Find("GamePlay");
    GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
    EXPECT_FALSE(game.comboNumber->GetObject().ActiveInHierarchy());
    ASSERT_TRUE(game.borderNumber->GetObject().ActiveInHierarchy());
    // No note has been judged yet, so the number starts from the full score of 1,010,000 and not
    // from 0.
    Frames(2);
    std::string shown;
    for (const auto& digit : game.borderNumber->digitRenderers)
        if (digit->GetObject().ActiveSelf()) shown = digit->Text() + shown;
    EXPECT_EQ(shown, "30000");  // 1,010,000 over 980,000
    GetWorld().Service<Preferences>().SetInt("global_bottom_display", 0);
}

TEST_F(HudSceneTest, TheTutorialsGlitchesTakeOverTheScoreAndTheLevel) {
    Scene& scene = Open();
    GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
    Object& glitches = scene.CreateRoot("Glitches");
    auto& score = glitches.AddComponent<ScoreGlitch>();
    score.gameControl = &game;
    score.scoreLimit = 1;  // a bound of 1: only zeros
    Label& level = *scene.FindRoot("Canvas")->Find("Safe/Display/Level")->GetComponent<Label>();
    auto& levelGlitch = glitches.AddComponent<LevelGlitch>();
    levelGlitch.levelText = &level;
    // Gives the controller a real score to show, so that the zeros below can only come from the
    // glitch having taken the label over.
    game.targetScore = 500'000;
    Frames(3);
    EXPECT_TRUE(game._scoreControled);
    EXPECT_EQ(game.score->Text(), "0000000");
    // The random level always fills two characters, so a value below 10 needs a leading zero; stoi
    // reads "07" as 7.
    EXPECT_EQ(level.Text().size(), 2u);
    const int shown = std::stoi(level.Text());
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 98);
    // No frame runs between this and the check, so the level's own text must be back as soon as
    // the glitch is disabled.
    levelGlitch.SetEnabled(false);
    EXPECT_EQ(level.Text(), "20");

    // The printer: two characters and their lit forms, lit one after the other as the timeline runs.
    Object& printer = scene.CreateRoot("Printer");
    // The order of the children matters: the plain characters come first and their lit forms
    // follow in the same order, so the lit form of child 0 is child 2.
    for (const char* name : {"A", "B", "A lit", "B lit"}) printer.AddChild(name);
    auto& print = printer.AddComponent<TextPrinter>();
    print.blinkTime = 0.1f;
    print.keepTime = 1.0f;
    // At 0.05 s the first character is within its blink of 0.1 s, so its lit form shows in place
    // of the plain one.
    Frames(1, 0.05);
    EXPECT_TRUE(printer.Children()[2]->ActiveSelf());
    EXPECT_FALSE(printer.Children()[0]->ActiveSelf());
    // Ten frames make 0.5 s. Both blinks are over by 0.2 s and the 1 s of keeping hasn't run out,
    // so the plain characters stand alone.
    Frames(9, 0.05);  // half a second: both shown plain
    EXPECT_TRUE(printer.Children()[0]->ActiveSelf());
    EXPECT_TRUE(printer.Children()[1]->ActiveSelf());
    EXPECT_FALSE(printer.Children()[2]->ActiveSelf());
}

// The rows of the translation table: key to its four languages.
std::map<std::string, std::vector<std::string>> TranslationRows() {
    // A file that can't be opened yields no lines and thus an empty map, which the test of the
    // keys checks for before it uses the rows.
    std::ifstream file(ZV_ASSETS_DIR "/files/translation.csv");
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const std::vector<std::string> fields = i18n::CsvIO::SplitLine(line, ';');
        // A row needs a key and at least one text. If a key occurs twice, the later row replaces
        // the earlier one.
        if (fields.size() >= 2) rows[fields[0]] = std::vector<std::string>(fields.begin() + 1, fields.end());
    }
    return rows;
}

TEST_F(HudSceneTest, ThePausePanelAndTheDisplaySpeakThroughTranslationKeys) {
    Scene& scene = Open();
    GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
    ASSERT_TRUE(game.pausingProto);
    PausingPanel& panel = *game.pausingProto->GetComponent<PausingPanel>();
    ASSERT_TRUE(panel.retryButton && panel.resumeButton && panel.backButton);
    // Finds the key on the button's label, even when the panel is inactive, and returns an empty
    // string if there is none, so a missing key shows up as a failed comparison instead of a
    // crash.
    const auto keyOf = [](const Ref<Button>& button) {
        kit::TextKey* key = button->GetObject().GetComponentInChildren<kit::TextKey>(true);
        return key != nullptr ? key->Key() : std::string();
    };
    EXPECT_EQ(keyOf(panel.retryButton), "ui_button_retry");
    EXPECT_EQ(keyOf(panel.resumeButton), "ui_button_continue");
    EXPECT_EQ(keyOf(panel.backButton), "ui_button_back");

    // Every key of the panel and the display is in the table in all four languages, and no label there holds
    // a fixed English word.
    const auto rows = TranslationRows();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> keys;
    // Covers the whole scene and not just the panel, since the display's labels are held to the
    // same rule.
    for (Object* root : scene.Roots()) {
        for (kit::TextKey* key : root->GetComponentsInChildren<kit::TextKey>(true))
            if (!key->Key().empty()) keys.insert(key->Key());
        for (Label* label : root->GetComponentsInChildren<Label>(true)) {
            for (const char* word : {"PAUSED", "RETRY", "RESUME", "BACK"}) EXPECT_NE(label->Text(), word);
        }
    }
    // Some texts appear only in certain states, such as an early hint or another bottom mode.
    // Their keys are added by hand so that the table is checked for them whatever the scene shows
    // now.
    for (const char* key : {"play_paused", "play_combo", "play_hint_early", "play_hint_late", "play_apfc_full_combo",
                            "play_apfc_all_perfect", "play_apfc_clear", "play_judge_decrypted", "play_judge_received",
                            "play_judge_lost", "play_border_my_best", "play_border_infinity_plus",
                            "play_border_infinity", "play_border_aaa_plus", "play_border_aaa"}) {
        keys.insert(key);
    }
    for (const std::string& key : keys) {
        const auto row = rows.find(key);
        ASSERT_NE(row, rows.end()) << key;
        // The count comes first: a row cut short after two languages has no empty text, and the
        // loop below would accept it.
        ASSERT_EQ(row->second.size(), 4u) << key;
        for (const std::string& text : row->second) EXPECT_FALSE(text.empty()) << key;
    }
}

TEST_F(HudSceneTest, TheEndOfChartEffectShowsTheWordOfTheRunAndFiresItsConesOnce) {
    Scene& scene = Open();
    GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
    ASSERT_TRUE(game.apfcEffectRoot);
    auto* trigger = game.apfcEffectRoot->GetComponent<APFCEffectTrigger>();
    ASSERT_NE(trigger, nullptr);
    int bursts = 0;
    float farKey = -1.0f;
    // The effect's outputs are replaced by counters. Both capture locals of this test by
    // reference, so no frame may run once its body has ended.
    trigger->burst = [&bursts] { ++bursts; };
    trigger->ground = [&farKey](float, float far) { farKey = far; };
    // True picks the full-combo objects and leaves the all-perfect ones inactive.
    game.ActivateAPFCEffect(true);
    ASSERT_EQ(game.fcObjects.size(), 1u);
    EXPECT_TRUE(game.fcObjects[0]->ActiveSelf());
    EXPECT_FALSE(game.apObjects[0]->ActiveSelf());
    Label* word = game.fcObjects[0]->GetComponentInChildren<Label>(true);
    ASSERT_NE(word, nullptr);
    Frames(30);  // 0.5 s: past the flash, the first form
    EXPECT_EQ(word->GetObject().GetComponent<kit::TextKey>()->Key(), "play_apfc_clear");
    // The total is now 90 frames, or 1.5 s. The word has changed on the same label, which is why
    // the key is read again from the same object.
    Frames(60);  // 1.5 s: the final form, the burst fired and the ground lit
    EXPECT_EQ(word->GetObject().GetComponent<kit::TextKey>()->Key(), "play_apfc_full_combo");
    EXPECT_EQ(bursts, 1);
    EXPECT_GT(farKey, 0.0f);
    // Another second goes by, long enough to show a burst that fires on every frame or repeats.
    Frames(60);
    EXPECT_EQ(bursts, 1);
    EXPECT_GT(game.apfcEffectWaitTimestamp, 0.0);
}

TEST_F(HudSceneTest, TheEndOfChartBurstSendsTheGridsLightsOutFromItsMiddle) {
    Scene& scene = Open();
    GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
    PlayViews& views = *scene.FindRoot("PlayViews")->GetComponent<PlayViews>();
    ASSERT_NE(views.Field(), nullptr);
    Frames(10);
    // Ten frames of normal play give the number to compare with: the background's own flashes stay
    // within their limit.
    const int before = views.Field()->Background().Lights();
    EXPECT_LE(before, FieldBackgroundLook{}.maxFlashLights);
    game.ActivateAPFCEffect(false);
    // 80 frames are about 1.33 s. The trigger keeps its real outputs here, unlike in the test
    // before, so the burst reaches the field.
    Frames(80);  // past the burst time
    // The burst's lights come on top of the flash limit, so a count clearly above it can't be
    // explained by ordinary flashes.
    EXPECT_GT(views.Field()->Background().Lights(), FieldBackgroundLook{}.maxFlashLights + 4);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// A play of a dense chart through the real scene, every tap and link hit on time, seen at a few moments. With
// ZV_HUD_PNG_DIR set it writes the pictures there (hud-WxH-<moment>.png).
TEST(HudPictures, ADensePlayShowsItsDisplayAtEveryShape) {
    const auto rows = TranslationRows();
    // The lookup holds the rows by reference, so it has to be cleared at the end of the test,
    // before they go. It takes the fourth language and falls back to the key for a missing or
    // short row.
    ui::SetTextLookup([&rows](std::string_view key) {
        const auto row = rows.find(std::string(key));
        return row != rows.end() && row->second.size() >= 4 ? row->second[3] : std::string(key);
    });
    const char* dir = std::getenv("ZV_HUD_PNG_DIR");
    // Small screens keep the run short; the pictures are taken at a size worth looking at.
    const int scale = dir != nullptr ? 2 : 1;
    // One wide shape, 16:9, and one narrow, 4:3. Each gets a new host, so no state of the first
    // play's world reaches the second.
    for (const glm::ivec2 size : {glm::ivec2{640, 360} * scale, glm::ivec2{480, 360} * scale}) {
        HostOptions options;
        options.offscreen = true;
        options.manualClock = true;
        options.width = size.x;
        options.height = size.y;
        std::string error;
        auto host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        World& world = host->GetWorld();
        Info().SetSelectedTrackAndChart("s/hudtest", 2);
        ParsaZorv parser;
        parser.Execute(testing::DenseChart(28));
        Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
        // 12 s of sound, more than the 8.2 s on the judge clock at which the last picture is
        // taken.
        Messenger::AudioHandle = std::make_shared<audio::AudioClip>(
            "silence", std::vector<float>(static_cast<std::size_t>(12 * 48000) * 2, 0.0f));
        world.Scenes().Define("GamePlay", BuildGamePlay);
        world.Scenes().Load("Scenes/GamePlay");
        host->Frame(1.0 / 60);
        Scene& scene = *world.Scenes().Find("GamePlay");
        GameControl& game = *scene.FindRoot("GameControl")->GetComponent<GameControl>();
        scene.FindRoot("Canvas")->Find("Safe/Display/Title")->GetComponent<Label>()->SetText("Glass Meridian");
        const Camera& camera = *scene.FindRoot("CameraRig")->GetComponent<Camera>();
        struct Tap {
            double time;
            glm::vec2 at;
        };
        std::vector<Tap> taps;
        for (const NoteEvent* note : game.chart->noteEvents) {
            // Keeps a note if its mask has no bit besides Tap, or none besides Link. Notes that
            // mix in another type are left out, as a short touch isn't meant for them.
            const int mask = NoteTypeMask::FromNoteEvent(note);
            if (note->ShouldJudge() && ((mask & ~NoteTypeMask::Tap) == 0 || (mask & ~NoteTypeMask::Link) == 0))
                taps.push_back({note->ToTimeDouble(), {note->X(), note->Y()}});
        }
        // The loop below walks the taps with a single index and stops at the first one not yet
        // due, which works only in order of time.
        std::sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
        // Without a picture directory this does nothing, and the run still checks the play itself.
        const auto shot = [&](const char* moment) {
            if (dir == nullptr) return;
            host->RequestScreenshot(fmt::format("{}/hud-{}x{}-{}.png", dir, size.x, size.y, moment));
        };
        std::size_t next = 0;
        int id = 100;
        const double dt = 1.0 / 60;
        bool shotMiddle = false, paused = false, apfc = false, shotApfc = false;
        // The limit of 1200 frames, 20 s, ends the run if the clock never gets to the last moment;
        // the flags checked after the loop then report it.
        for (int frame = 0; frame < 60 * 20 && !shotApfc; ++frame) {
            // The time the judge clock will have after the coming frame. Taps due by then must be
            // queued now, before that frame runs.
            const double judgeNext = game.JudgeClock() + dt;
            const double inputNext = host->Manual()->Seconds() + dt;
            while (next < taps.size() && taps[next].time <= judgeNext && game.IsSongPlaying()) {
                const glm::vec2 pixel = ScreenOfJudgePoint(camera, taps[next].at, size.x, size.y);
                // The touch needs a time on the input clock, so the tap's distance from the end of
                // the frame is carried over. With judgeNext 2.000, a tap at 1.990 and inputNext
                // 5.000, the stamp is 4.990, exact to less than a frame.
                const double stamp = inputNext - (judgeNext - taps[next].time);
                // Each tap gets a new id, and the release 30 ms later repeats it so that the two
                // form one touch.
                host->Input().Inject({TouchPhase::Began, ++id, pixel.x, pixel.y, stamp});
                host->Input().Inject({TouchPhase::Ended, id, pixel.x, pixel.y, stamp + 0.03});
                ++next;
            }
            if (!shotMiddle && game.JudgeClock() > 5.0f) {
                shotMiddle = true;
                shot("middle");
                EXPECT_GT(game.trueScore, 0);
                EXPECT_TRUE(game.comboNumber->GetObject().ActiveInHierarchy());
            } else if (!paused && game.JudgeClock() > 6.0f) {
                paused = true;
                // The panel is expected only after both calls, with 0 and with 1, and in the same
                // frame, before the loop goes on.
                game.ClickPauseDelegate(0);
                game.ClickPauseDelegate(1);
                EXPECT_TRUE(game.pausingProto->ActiveSelf());
            } else if (paused && game.pausingProto->ActiveSelf()) {
                shot("paused");
                // The request is made before a frame, so the picture needs this one while the
                // panel is still up; resuming first would take the panel out of it.
                host->Frame(dt);
                game.pausingProto->GetComponent<PausingPanel>()->ResumeAudio();
            } else if (!apfc && game.JudgeClock() > 7.0f) {
                apfc = true;
                game.ActivateAPFCEffect(false);
            } else if (apfc && !shotApfc && game.JudgeClock() > 8.2f) {
                // The flag ends the loop only after the frame below has run, so the last picture
                // still gets its frame.
                shotApfc = true;
                shot("all-perfect");
            }
            host->Frame(dt);
        }
        EXPECT_TRUE(shotMiddle && paused && shotApfc);
        EXPECT_FALSE(host->LastScreenshotError());
    }
    ui::SetTextLookup(nullptr);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The guide-frame setting sets how long a space note's hint line shows before the note, over the scroll speed,
// and the line's first size; with neither stored the line shows 0.70 s at speed 1.
TEST_F(HudSceneTest, TheGuideFrameSettingSetsHowLongAHintLineShowsBeforeItsNote) {
    // An empty stored value means the key is absent, so the default of 70 has to apply: 0.70 / 0.7
    // = 1.0 s. With 150 it is 1.5 / 0.7, about 2.14 s, and with 30 at speed 1.5 it is 0.2 s.
    struct Case {
        std::optional<int> stored;
        float speed;
        float expected;  // seconds
    };
    for (const Case& c : {Case{std::nullopt, 0.7f, 1.0f}, Case{150, 0.7f, 1.5f / 0.7f}, Case{30, 1.5f, 0.2f},
                          Case{std::nullopt, 1.0f, 0.7f}}) {
        Preferences& prefs = GetWorld().Service<Preferences>();
        // All cases share one store. Without this the 30 of the third case would still be there
        // for the fourth, which tests the default.
        prefs.DeleteKey("global_sky_line_duration");
        if (c.stored) prefs.SetInt("global_sky_line_duration", *c.stored);
        // Stored in tenths: 20 means twice the size, the 2.0 checked below.
        prefs.SetInt("global_sky_line_init_size", 20);
        prefs.SetFloat("global_speed_mult", c.speed);
        // Loads the scene anew for each case, after the preferences are written, so that the hint
        // lines are built from the current values.
        Scene& scene = Open();
        PlayViews& views = *scene.FindRoot("PlayViews")->GetComponent<PlayViews>();
        ASSERT_NE(views.Field(), nullptr);
        const ChartViewResources& res = views.Field()->Resources();
        ASSERT_EQ(res.HintLines().size(), 2u);
        for (const HintLineView& hint : res.HintLines()) {
            // A line becomes visible exactly the expected time before its note and is culled at
            // the note time itself.
            EXPECT_NEAR(hint.t - hint.cull.begin, c.expected, 1e-5f) << c.speed;
            EXPECT_EQ(hint.cull.end, hint.t);
        }
        EXPECT_NEAR(res.hintInitSize, 2.0f, 1e-6f);
        // At the window's start the line has its first size, and at the note time the note's own.
        const HintLineView& first = res.HintLines().front();
        EXPECT_NEAR(HintLineAt(first.t - c.expected, first.t, res.hintDuration, res.hintInitSize, 1.0f).sizeFactor,
                    2.0f, 1e-4f);
        // The size eases from 2.0 to 1.0 over the window, so the line meets the note at the note's
        // own size.
        EXPECT_NEAR(HintLineAt(first.t, first.t, res.hintDuration, res.hintInitSize, 1.0f).sizeFactor, 1.0f, 1e-6f);
    }
}

}  // namespace
}  // namespace zv
