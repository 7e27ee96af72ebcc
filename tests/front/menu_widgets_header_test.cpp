// The user header, the quick navigation board and the small menu widgets, in a headless world.
#include "front/menu/carnival_button.h"
#include "front/menu_widgets/quick_nav.h"
#include "front/menu_widgets/small_widgets.h"
#include "front/menu_widgets/user_header.h"
#include "menu_widgets_fixture.h"

#include "content/catalogue/level_reward_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/dict_storage.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "online/signin/platform_user.h"
#include "ui/common/ui_manager.h"

namespace zv::menu_testing {
namespace {

// Drives the user header, the quick navigation board, the review prompt and the carnival signal in
// a headless world and checks their texts, fades and flags. The fixtures build a widget with ports
// that count or record calls, then step the frames by hand; the clock is manual, so an animation
// moves only as far as a test runs it. Closed is a routine that ends at once, which lets the
// yes/no port answer without a dialog. Flags such as IsChallengeScene and startOverridePN are
// static, so the tests that set those two put them back before they end.
Routine Closed() { co_return; }

class HeaderTest : public ::testing::Test {
protected:
    // Whatever the header should show from the start has to be in the save before this call,
    // because the single frame run here lets it start. Each call adds one more header to the same
    // canvas.
    CommonUserInfo& Make() {
        UserHeaderPorts ports;
        ports.save = &world.save;
        ports.preferences = &prefs;
        // Borders run from best to worst, and the band is the index of the first one the rating
        // reaches: 155000 gives 0, 135000 gives 1 and 100000 gives 3. The closing 0 catches every
        // lower rating.
        ports.ratingBorders = {150000, 130000, 110000, 90000, 0};
        ports.openCollection = [this] { ++collectionOpened; };
        // Texts come back as their own keys, so no translation table is needed.
        ports.text = [](std::string_view key) { return std::string(key); };
        CommonUserInfo& header = BuildUserHeader(world.Canvas(), std::move(ports));
        world.Frame();
        return header;
    }
    MenuWorld world;
    Preferences prefs;
    int collectionOpened = 0;
};

// The rating is shown in ten-thousandths and cut, not rounded: 123456 is 12.3456, so the main
// label has "12.34" and the small one the remaining "56". The 700 case checks that leading and
// trailing zeros are kept.
TEST_F(HeaderTest, RatingSplitsIntoItsTwoLabels) {
    EXPECT_EQ(CommonUserInfo::RatingMain(123456), "12.34");
    EXPECT_EQ(CommonUserInfo::RatingSmall(123456), "56");
    EXPECT_EQ(CommonUserInfo::RatingMain(700), "0.07");
    EXPECT_EQ(CommonUserInfo::RatingSmall(700), "00");
}

TEST_F(HeaderTest, BurstCountsTheCounterUpToTheNewBalance) {
    DictStorage dict(world.save);
    // The save already holds the balance after the gain. The burst therefore starts its count at
    // 1120 - 120 = 1000.
    dict.SetDataParticle(1120);
    CommonUserInfo& header = Make();
    header.BurstDataParticle(120);
    // A frame this short leaves the counter on its start value, where it can still be read.
    world.Frame(0.001);
    EXPECT_EQ(header.dataParticleText->Text(), "1,000");
    EXPECT_EQ(header.burstDataParticleText->Text(), "+120");
    world.Frames(200, 0.02);  // a burst lasts about 1.9 s
    EXPECT_FLOAT_EQ(header.burstDataParticleText->color.a, 0.0f);
    EXPECT_EQ(header.dataParticleText->Text(), "1,120");
    // Zero is shown without a plus sign, unlike the "+120" above.
    header.BurstNavidata(0);
    world.Frame();
    EXPECT_EQ(header.burstNavidataText->Text(), "0");
}

// In the default display way the small digits begin hidden, and each accepted tap slides them in
// or out. If the second tap had counted, the digits would be on their way back and the 0.65 alpha
// below would fail.
TEST_F(HeaderTest, TapsSlideTheSmallDigitsOnlyInTheFirstDisplayWay) {
    DictStorage(world.save).SetRating(123456);
    CommonUserInfo& header = Make();
    EXPECT_EQ(header.ratingText->Text(), "12.34");
    EXPECT_FLOAT_EQ(header.ratingSmallText->color.a, 0.0f);
    header.OnClickRankAndRating();
    header.OnClickRankAndRating();  // ignored while the slide runs
    world.Frames(30, 0.02);
    EXPECT_FLOAT_EQ(header.ratingSmallText->color.a, 0.65f);
    EXPECT_FLOAT_EQ(header.ratingSmallText->GetRect()->anchoredPosition.x, CommonUserInfo::kSmallShownX);
    header.OnClickRankAndRating();
    world.Frames(30, 0.02);
    EXPECT_FLOAT_EQ(header.ratingSmallText->color.a, 0.0f);
    EXPECT_FLOAT_EQ(header.ratingSmallText->GetRect()->anchoredPosition.x, CommonUserInfo::kSmallHiddenX);
    // The digits are hidden at this point. With way 1 set and reread they must stand at full
    // strength after the tap, with no click left pending.
    prefs.SetInt("global_rating_display_way", 1);
    header.Reread();
    header.OnClickRankAndRating();
    world.Frames(30, 0.02);
    EXPECT_FLOAT_EQ(header.ratingSmallText->color.a, 0.65f);
    EXPECT_FALSE(header.isClickRankAndRating);
}

// A boost has two results with different timing: savedRating changes inside the call, while the
// label and the plate band arrive over the following frames.
TEST_F(HeaderTest, BoostRollsToTheNewRatingAndABetterBandCrossFades) {
    DictStorage(world.save).SetRating(100000);
    CommonUserInfo& header = Make();
    EXPECT_EQ(header.plateBand, 3);
    header.TryBoostRatingDisplay(100000);  // the rating shown: nothing
    header.TryBoostRatingDisplay(135000);
    EXPECT_EQ(header.savedRating, 135000);
    world.Frames(400, 0.02);
    EXPECT_EQ(header.ratingText->Text(), "13.50");
    EXPECT_EQ(header.plateBand, 1);
    // The gain is (135000 - 100000) / 10000 = 3.50. A find result of 0 means the text begins with
    // this part, so whatever follows it is left open.
    EXPECT_EQ(header.ratingAddedText->Text().find("<size=24>+</size>3.50"), 0u);
    // The third display way: no boost, but the band still moves.
    prefs.SetInt("global_rating_display_way", 2);
    // Here the label must stay at 13.50 although savedRating and the band go on to 155000, so the
    // shown number and the stored one may differ in this way.
    header.TryBoostRatingDisplay(155000);
    EXPECT_EQ(header.savedRating, 155000);
    world.Frames(200, 0.02);
    EXPECT_EQ(header.plateBand, 0);
    EXPECT_EQ(header.ratingText->Text(), "13.50");
}

// The name is checked for three preference states: unset takes the platform name, 2 a fixed
// placeholder and 1 the backend name. A changed preference shows after one frame, without a call
// to Reread.
TEST_F(HeaderTest, NameFollowsThePreference) {
    CommonUserInfo& header = Make();
    EXPECT_EQ(header.usernameText->Text(), "TESTER");  // no platform record
    prefs.SetInt("global_show_player_name", 2);
    world.Frame();
    EXPECT_EQ(header.usernameText->Text(), "[Player]");
    prefs.SetInt("global_show_player_name", 1);
    world.Frame();
    EXPECT_EQ(header.usernameText->Text(), "");  // no backend name
    header.OpenCollectionScenes();
    // In a challenge scene the call must not reach the port, so two calls leave the counter at 1.
    GlobalStaticInfo::IsChallengeScene = true;
    header.OpenCollectionScenes();
    GlobalStaticInfo::IsChallengeScene = false;
    EXPECT_EQ(collectionOpened, 1);
}

// LiveUserHeaders is given no header, yet it must reach both. The texts are read without a frame
// in between, so the burst has to set them during the call.
TEST_F(HeaderTest, EveryLiveHeaderHearsTheWallet) {
    CommonUserInfo& a = Make();
    CommonUserInfo& b = Make();
    LiveUserHeaders live;
    live.BurstNavidata(-50);
    EXPECT_EQ(a.burstNavidataText->Text(), "-50");
    EXPECT_EQ(b.burstNavidataText->Text(), "-50");
}

class QuickNavTest : public ::testing::Test {
protected:
    // Rewards sit at levels 3 and 8, and chapter c1 gains a level every 10 points, so 40 points
    // mean level 4. The clock is fixed, with a one-digit month, day, hour and minute to show which
    // of them are padded.
    void SetUp() override {
        meta = std::make_unique<LevelRewardMeta>(std::vector<LevelRewardMeta::Item>{{3, "s/a"}, {8, "s/b"}});
        meta->Start();
        world.chapters.cumsums["c1"] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
        Object& root = world.GetWorld().CreateObject("QuickNav");
        nav = &BuildQuickNav(root, world.save, "1.2.3", true, [this](const std::string& s) { went.push_back(s); });
        nav->clock = [] { return LocalClockReading{2025, 3, 7, 9, 5}; };
        world.Frame();
    }
    // Two frames follow the load, so that the scene change and the board's reaction to it are over
    // before a test looks.
    void Go(const char* scene) {
        world.GetWorld().Scenes().Load(scene);
        world.Frames(2);
    }
    MenuWorld world;
    std::unique_ptr<LevelRewardMeta> meta;
    QuickNav* nav = nullptr;
    std::vector<std::string> went;
};

TEST_F(QuickNavTest, ShowsTheClockVersionAndLevels) {
    world.Explore("c1", 40);
    nav->ButtonClick();
    nav->RefreshGlobalExplorationReward();
    world.Frames(30);
    EXPECT_FLOAT_EQ(nav->ease, 1.0f);
    EXPECT_EQ(nav->date->Text(), "2025.3.7");
    // The minute is padded to two digits, while the hour, like the month and day above, is not.
    EXPECT_EQ(nav->time->Text(), "9:05");
    EXPECT_EQ(nav->version->Text(), "v1.2.3");
    EXPECT_EQ(nav->currentLevel->Text(), "4");
    // Level 4 has passed the reward at 3, so the next one is at 8. At 90 points the level is 9,
    // past the last reward, and the label turns to "MAX".
    EXPECT_EQ(nav->nextLevel->Text(), "8");
    world.Explore("c1", 90);
    nav->RefreshGlobalExplorationReward();
    EXPECT_EQ(nav->nextLevel->Text(), "MAX");
}

TEST_F(QuickNavTest, SceneChangesCloseTheBoardAndHideItOutsideItsScenes) {
    world.GetWorld().Scenes().Define("Menu", [](Scene&) {});
    world.GetWorld().Scenes().Define("UI", [](Scene&) {});
    Go("Menu");
    EXPECT_TRUE(nav->Available());
    nav->ButtonClick();
    world.Frames(30);
    EXPECT_FLOAT_EQ(nav->ease, 1.0f);
    Go("Menu");  // an allowed scene closes with the animation
    EXPECT_FLOAT_EQ(nav->easeTarget, 0.0f);
    EXPECT_GT(nav->ease, 0.0f);
    // The board is opened again so that the next scene change meets an open board and has
    // something to shut.
    nav->ButtonClick();
    world.Frames(30);
    Go("UI");  // not in the set: shut at once and deaf
    EXPECT_FLOAT_EQ(nav->ease, 0.0f);
    EXPECT_FALSE(nav->Available());
    EXPECT_FALSE(nav->canvas->Enabled());
    // In the song selection: the track list shows it, the prepare panel hides it, a forced Carnival play too.
    ui::UIManager::OnTransition().Emit(6, 2);
    EXPECT_TRUE(nav->Available());
    // The second number is the panel being entered: 2 is the track list and 4 the prepare panel.
    ui::UIManager::OnTransition().Emit(2, 4);
    EXPECT_FALSE(nav->Available());
    GlobalStaticInfo::Current().carnivalSignal = ECarnivalSignal::FirstForcePlay;
    // This enters the same panel 2 that made the board available above, so only the forced play
    // can account for the different result.
    ui::UIManager::OnTransition().Emit(4, 2);
    EXPECT_FALSE(nav->Available());
    GlobalStaticInfo::Current().carnivalSignal = ECarnivalSignal::None;
}

// The shortcuts load no scene themselves here; they leave values for the next screen to pick up.
// The album index starts at 3 so that the change to -1 is visible.
TEST_F(QuickNavTest, AllTracksShortcutSetsTheSelectionToOpenOnTheList) {
    handover::SelectController::currentAlbumIndex = 3;
    QuickPageSetup::SetAllTracks();
    EXPECT_EQ(handover::SelectController::currentAlbumIndex, -1);
    ASSERT_TRUE(handover::UIManager::startOverridePN);
    EXPECT_EQ(*handover::UIManager::startOverridePN, (std::pair{1, 2}));
    // The override is static and would otherwise reach the next test that opens the selection.
    handover::UIManager::startOverridePN.reset();
    QuickPageSetup::SetCharacter();
    EXPECT_EQ(GlobalStaticInfo::Current().initTabInCollectionScene, CollectionSceneTab::Character);
    RoutineHandle helper = nav->StartRoutine(nav->WaitThenOpenHelper());
    // 40 frames are about 0.67 s, enough for the helper's wait. Opening it also stores nav_opened
    // in the save.
    world.Frames(40);
    EXPECT_TRUE(nav->navHelper->ActiveSelf());
    EXPECT_TRUE(world.save.kvdb.Query<bool>("nav_opened", false));
}

class ReviewPromptTest : public ::testing::Test {
protected:
    // Builds a prompt with a fixed answer and runs 90 frames of 0.02 s, or 1.8 s, so that it has
    // decided before the caller checks the counters. The answer is captured by value because the
    // port outlives this call.
    AskForReviewController& Make(bool answer) {
        ReviewPromptPorts ports;
        ports.save = &world.save;
        ports.text = [](const std::string& key) { return key; };
        ports.askYesNo = [this, answer](std::string, std::string, bool* yes) {
            ++asked;
            *yes = answer;
            return Closed();
        };
        ports.openStorePage = [this] { ++storeOpened; };
        AskForReviewController& prompt = BuildReviewPrompt(world.Canvas(), std::move(ports));
        world.Frames(90, 0.02);
        return prompt;
    }
    void TearDown() override { GlobalStaticInfo::Current().playFromScene.clear(); }
    MenuWorld world;
    int asked = 0;
    int storeOpened = 0;
};

// A refusal is stored just like a yes. The second prompt shares the save and still sees "ED" as
// the scene left, so only the stored key can keep it quiet.
TEST_F(ReviewPromptTest, AsksOnceAfterTheEndingWhateverTheAnswer) {
    GlobalStaticInfo::Current().playFromScene = "ED";
    EXPECT_TRUE(Make(false).Done());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(storeOpened, 0);
    EXPECT_TRUE(DictStorage(world.save).HasKey(AskForReviewController::kAnsweredKey));
    Make(true);
    EXPECT_EQ(asked, 1);  // answered before: never again
}

// A return from another scene must not write the answered key, or the later return from the ending
// would no longer ask.
TEST_F(ReviewPromptTest, AcceptingOpensTheStoreAndOtherReturnsAskNothing) {
    GlobalStaticInfo::Current().playFromScene = "Scenes/Settings";
    Make(true);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(DictStorage(world.save).HasKey(AskForReviewController::kAnsweredKey));
    GlobalStaticInfo::Current().playFromScene = "ED";
    Make(true);
    EXPECT_EQ(storeOpened, 1);
}

// A carnival re-entrance lasts until the player leaves for a screen outside the carnival's road, in every life
// of the game in one process: the listener that ends it belongs to its world, not to the process.
TEST(CarnivalSignal, LeavingTheCarnivalsRoadEndsTheReentranceInEachLifeOfTheGame) {
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        // The world is built inside the loop, so the first life is torn down completely before the
        // second begins. A listener registered once per process would pass the first round and
        // fail the second.
        MenuWorld world;
        World& w = world.GetWorld();
        // The button exists only in Menu, yet the signal must end on the later step from UI to
        // Store. Its listener therefore has to outlast the scene that created it.
        w.Scenes().Define("Menu", [](Scene& scene) { scene.CreateRoot("Carnival").AddComponent<CarnivalButton>(); });
        w.Scenes().Define("UI", [](Scene&) {});
        w.Scenes().Define("Store", [](Scene&) {});
        w.Scenes().Load("Menu");
        world.Frames(2);
        GlobalStaticInfo::Current().carnivalSignal = ECarnivalSignal::Reentrance;
        w.Scenes().Load("UI");  // the carnival's own track list
        world.Frames(2);
        EXPECT_EQ(GlobalStaticInfo::Current().carnivalSignal, ECarnivalSignal::Reentrance);
        w.Scenes().Load("Store");
        world.Frames(2);
        EXPECT_EQ(GlobalStaticInfo::Current().carnivalSignal, ECarnivalSignal::None);
    }
}

}  // namespace
}  // namespace zv::menu_testing
