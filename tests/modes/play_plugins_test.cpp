// The two in-play displays on a headless world: the course gauge with its shields and the battle indicator with
// its flash and the dropped opponent.
#include "challenge_fixture.h"
#include "rank_fixture.h"

#include "battle_fakes.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "modes/battle/battle_plugin.h"
#include "modes/challenge/challenge_gauge.h"
#include "modes/challenge/challenge_screens.h"
#include "play/game_control.h"
#include "play/views/play_hud.h"
#include "play/life_rules.h"

namespace zv {
namespace {

// Gives each test a world without graphics whose time moves only through Frames. The tests build
// just the widgets a display needs, call its Init, and then step frames to see the animated values
// settle.
class PluginWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // Course state sits in statics that outlive the fixture, so it is reset before the test as
        // well as after it.
        challenge::testing::ResetCourseState();
        HostOptions options;
        options.graphics = false;
        options.offscreen = true;
        options.manualClock = true;
        std::string error;
        host = Host::Create(options, error);
        ASSERT_TRUE(host) << error;
        info.OnEnable();
    }
    void TearDown() override {
        // The world goes first, so no component is left alive when the course state is reset.
        host.reset();
        challenge::testing::ResetCourseState();
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) host->Frame(dt);
    }
    // The returned image belongs to the new child object, so the pointers the tests keep to it are
    // good only while the world lives.
    Image& AddImage(Object& parent, const char* name) {
        Object& object = parent.AddChild(name);
        object.AddComponent<RectTransform>();
        return object.AddComponent<Image>();
    }

    GlobalStaticInfo info;
    std::unique_ptr<Host> host;
};

TEST_F(PluginWorld, TheGaugeChargesInMarksBrokenShieldsAndBreaksOneOnAMiss) {
    // The lowest HP of 580000 lies under the 600000 border but over the 300000 one, so the course
    // starts this track with the first shield broken and the second intact.
    info.challengeVariables = {.borders = {600000, 300000}, .starBorders = {}, .decrypted = 1000, .received = -10000,
                               .lost = -100000, .maxHp = 1000000, .hp = 650000, .lowestHp = 580000};
    GlobalStaticInfo::IsChallengeScene = true;
    // Only the number of entries matters here: two finished tracks make this the third.
    GlobalStaticInfo::ChallengeScores.resize(2);
    Object& root = host->GetWorld().CreateObject("Gauge");
    root.AddComponent<RectTransform>();
    auto& gauge = root.AddComponent<challenge::GameplayChallengePlugin>();
    gauge.gaugeImage = &AddImage(root, "Fill");
    gauge.gaugeDropImage = &AddImage(root, "Drop");
    Object& shields = root.AddChild("Shields");
    shields.AddComponent<RectTransform>();
    gauge.borderRoot = &shields;
    Object& trackNo = root.AddChild("TrackNo");
    trackNo.AddComponent<RectTransform>();
    gauge.trackNoText = &trackNo.AddComponent<Label>();
    Object& hp = root.AddChild("Hp");
    hp.AddComponent<RectTransform>();
    gauge.gaugeText = &hp.AddComponent<Label>();
    // Init writes the track label and fills the shield dictionary, so the widgets must be assigned
    // before it.
    gauge.Init();
    EXPECT_EQ(gauge.trackNoText->Text(), "T R A C K  3  <size=27>/ 4</size>");
    ASSERT_EQ(gauge.borderImageDict.size(), 2u);
    // A copy of the colour, not a reference, so it still shows the unbroken look after the shield
    // changes.
    const Color intact = gauge.borderImageDict[300000]->color;
    EXPECT_NE(gauge.borderImageDict[600000]->color, intact);  // broken on an earlier track
    Frames(60);
    EXPECT_FLOAT_EQ(gauge.gaugeImage->fillAmount, 0.0f);  // still waiting
    // One second was not enough to begin filling; after 190 frames, a little over three seconds,
    // the fill has reached 650000 / 1000000 = 0.65.
    Frames(130);
    EXPECT_TRUE(gauge._isChargeAnimationFinished);
    EXPECT_FLOAT_EQ(gauge.gaugeImage->fillAmount, 0.65f);
    EXPECT_EQ(gauge.gaugeText->Text(), "65");
    // A miss that falls through the intact shield breaks it.
    const int after = ApplyChallengeHp(info.challengeVariables, EJudgeResult::Lost, 1.0f, [&](int b) { gauge.OnBorderBreakAnimation(b); });
    // A miss costs 100000, so 650000 becomes 550000 and the lowest HP drops from 580000 to the
    // same value. That is still above 300000, so the second shield stands.
    info.challengeVariables.lowestHp = std::min(info.challengeVariables.lowestHp, after);
    EXPECT_EQ(after, 550000);
    // HP is put under the 300000 border by hand while the lowest HP is still 550000, which spares
    // the test a series of misses.
    info.challengeVariables.hp = 250000;
    ApplyChallengeHp(info.challengeVariables, EJudgeResult::Lost, 1.0f, [&](int b) { gauge.OnBorderBreakAnimation(b); });
    Frames(45);
    EXPECT_NE(gauge.borderImageDict[300000]->color, intact);
    EXPECT_EQ(gauge.gaugeText->Text(), challenge::GaugeNumber(info.challengeVariables.hp));
    // The main fill may be level with the dropping one but not above it; the small margin allows
    // for equal values.
    EXPECT_LT(gauge.gaugeImage->fillAmount, gauge.drop.currentFill + 1e-6f);
}

TEST_F(PluginWorld, TheIndicatorFlashesEveryOtherRefreshAndShowsADroppedOpponent) {
    // Declared before the services, which keep a pointer to it, so that it is destroyed after
    // them.
    battle::BattleSession session;
    session.opponentOnlineStatus = true;
    auto services = battle::BattleServices::Install(
        host->GetWorld(), {.serverUrl = "http://127.0.0.1:9", .key = battle::testing::TestKey(), .session = &session,
                           .socket = std::make_unique<battle::testing::ScriptedSocket>()});
    GlobalStaticInfo::IsBattleScene = true;
    Object& root = host->GetWorld().CreateObject("Indicator");
    root.AddComponent<RectTransform>();
    auto& indicator = root.AddComponent<battle::GameplayBattlePlugin>();
    indicator.services = services.get();
    for (auto& side : indicator.sides) {
        side.barA = &AddImage(root, "A");
        side.barB = &AddImage(root, "B");
        side.shine = &AddImage(root, "Shine");
        Object& text = root.AddChild("Text");
        text.AddComponent<RectTransform>();
        side.text = &text.AddComponent<Label>();
    }
    indicator.Init();
    EXPECT_EQ(indicator.sides[0].text->Text(), "+0");
    // Each refresh flips the flag, and the first one after Init turns it on.
    for (const bool flashes : {true, false, true}) {
        indicator.RefreshScore();
        EXPECT_EQ(indicator.flashOnRecord, flashes);
    }
    Frames(200);  // the intro
    EXPECT_TRUE(indicator._isAnimationFinished);
    session.enemyLost = 3;  // the opponent missed; no notes are known to this play: both reach 0
    // The indicator takes new session values only when this flag is up and lowers it afterwards,
    // so it has to be raised again for the change below.
    session.needUpdateScore = true;
    Frames(2);
    EXPECT_FALSE(session.needUpdateScore);
    EXPECT_EQ(indicator.targetScoreDiff, 0);
    session.opponentOnlineStatus = false;
    session.needUpdateScore = true;
    Frames(2);
    EXPECT_EQ(indicator.sides[1].text->Text(), "OFF");
    // With the opponent gone the target no longer comes from comparing scores: it moves from 0 to
    // 50000, which ends with the first side's bar A full and its bar B empty.
    EXPECT_EQ(indicator.targetScoreDiff, 50000);
    // Four seconds of frames let the bars travel all the way to the new target.
    Frames(240);
    EXPECT_FLOAT_EQ(indicator.sides[0].barA->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(indicator.sides[0].barB->fillAmount, 0.0f);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// The answer follows the static scene flag at the time of the call, so being the battle plugin is
// not enough to count as a battle. The test ends with the flag down, which keeps it from reaching
// later tests.
TEST(BattlePlayPlugin, AHandedOverPluginLeavesOnlyABattleOnPause) {
    GlobalStaticInfo::IsBattleScene = true;
    EXPECT_TRUE(battle::BattlePlugin().IsBattle());
    GlobalStaticInfo::IsBattleScene = false;
    EXPECT_FALSE(battle::BattlePlugin().IsBattle());
}

}  // namespace
}  // namespace zv

#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "play/game_play.h"
#include "play/messenger.h"

namespace zv {
namespace {

// The real play scene of a course track nobody touches: the gauge replaces the life bar, every miss takes HP
// and breaks the shields it falls through, and the play ends as a course play.
TEST_F(PluginWorld, AnUntouchedCourseTrackEndsOnTheGaugeWithItsShieldsBroken) {
    // The upper border lies just under full HP: a miss at its full 100000 takes 1000000 to 900000,
    // which is already below 990000.
    info.challengeVariables = {.borders = {990000, 400000}, .starBorders = {}, .decrypted = 1000, .received = -10000,
                               .lost = -100000, .maxHp = 1000000, .hp = 1000000, .lowestHp = 1000000};
    GlobalStaticInfo::IsChallengeScene = true;
    info.SetSelectedTrackAndChart("s/coursetest", 0);
    ParsaZorv parser;
    parser.Execute("InitBeat,120,4\nS,0,6,4.5,10080\nS,0,3,4.5,15120\nE,0,0,4.5,20160\n");
    // The chart is moved out of the local parser, so the play owns it through Messenger. Chart,
    // audio and plugin all pass through statics and are set before the scene loads.
    Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
    // 12 * 48000 * 2 gives 1152000 samples, all zero. The size is converted before the last
    // multiplication.
    Messenger::AudioHandle = std::make_shared<audio::AudioClip>("silence", std::vector<float>(static_cast<std::size_t>(12 * 48000) * 2, 0.0f));
    GameControl::playModePlugin = &challenge::CoursePlugin();
    host->GetWorld().Scenes().Define("GamePlay", BuildGamePlay);
    host->GetWorld().Scenes().Load("Scenes/GamePlay");
    host->Frame(1.0 / 60);
    Scene* scene = host->GetWorld().Scenes().Find("GamePlay");
    ASSERT_NE(scene, nullptr);
    GameControl* game = scene->FindRoot("GameControl")->GetComponent<GameControl>();
    // The cast is unchecked and holds because the test installed the course plugin itself a few
    // lines above.
    auto* plugin = static_cast<challenge::ChallengeCoursePlugin*>(GameControl::playModePlugin);
    ASSERT_NE(plugin->Gauge(), nullptr);
    EXPECT_FALSE(game->lifeBarDisplayManager->GetObject().ActiveSelf());
    // Stops as soon as the play has its record. The limit of 2400 frames, 40 s of play time, keeps
    // a play that never ends from hanging the test.
    for (int frame = 0; frame < 60 * 40 && !game->Record(); ++frame) host->Frame(1.0 / 60);
    ASSERT_TRUE(game->Record().has_value());
    EXPECT_EQ(GlobalStaticInfo::ChallengeScores.size(), 1u);
    EXPECT_LT(info.challengeVariables.lowestHp, 990000);
    // The play's life is the course HP, so what is left at the end is carried into the run for the
    // next track.
    EXPECT_EQ(info.challengeVariables.hp, game->_life);
    EXPECT_EQ(game->NextScene(), "Scenes/Challenge");
}

}  // namespace
}  // namespace zv
