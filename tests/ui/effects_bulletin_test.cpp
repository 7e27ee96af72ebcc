// The bulletin board: swipes, the automatic advance on the physics step, the glide onto a page and the routes
// its pages' buttons take.
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "core/save/story_storages.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scrollbar.h"
#include "engine/widgets_fixture.h"
#include "engine/scene/scene_manager.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dialogs_layout.h"
#include "ui/effects/bulletin.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::WidgetWorld;

constexpr float kPage = 1000.0f;

struct Board {
    WidgetWorld w;
    ui::Bulletin* board = nullptr;
    RectTransform* strip = nullptr;
    explicit Board(int pages = 4) {
        const std::vector<ui::BulletinPage> list(static_cast<size_t>(pages));
        // The frame's inset of line and gap on each side leaves pages of exactly 1000 units.
        board = &ui::BuildBulletinBoard(kit::Node(*w.canvas), kit::Anchor::Centre, {0, 0}, {kPage + 22.0f, 400},
                                        list);
        strip = board->graphics.TryGet();
        w.Frame();
    }
    void Swipe(float dx) {
        PointerEvent event;
        event.delta = {dx / 1.2f, 0};
        board->OnDrag(event);
    }
    float X() const { return strip->anchoredPosition.x; }
};

TEST(EffectsBulletinTest, ASwipeMovesTheStripWithinItsEndsAndPicksTheNearestPageHalvesToEven) {
    EXPECT_EQ(ui::Bulletin::PageAt(-1500, kPage, 4), 2);
    EXPECT_EQ(ui::Bulletin::PageAt(-2500, kPage, 4), 2);
    EXPECT_EQ(ui::Bulletin::PageAt(-500, kPage, 4), 0);
    EXPECT_EQ(ui::Bulletin::PageAt(-3400, kPage, 4), 3);
    Board b;
    ASSERT_FLOAT_EQ(b.board->Unit(), kPage);
    ASSERT_EQ(b.board->Pages(), 4);
    b.board->OnBeginDrag(*std::make_unique<PointerEvent>());
    b.Swipe(-1500);
    EXPECT_FLOAT_EQ(b.X(), -1500);
    EXPECT_EQ(b.board->current, 2);
    b.Swipe(-9000);
    EXPECT_FLOAT_EQ(b.X(), -3000);
    b.Swipe(9000);
    EXPECT_FLOAT_EQ(b.X(), 0);
    EXPECT_EQ(b.board->current, 0);
}

TEST(EffectsBulletinTest, ItAdvancesEveryPeriodWrapsAtTheEndAndGlidesOntoThePage) {
    Board b;
    const float step = 0.02f;
    for (int i = 0; i < 250; ++i) b.board->Step(step);  // 5 s: not yet past the period
    EXPECT_EQ(b.board->current, 0);
    b.board->Step(step);
    EXPECT_EQ(b.board->current, 1);
    EXPECT_FLOAT_EQ(b.board->timer0, 0.0f);
    // 10 % of the way per step, then a snap within one unit.
    EXPECT_FLOAT_EQ(b.X(), -100.0f);
    b.board->Step(step);
    EXPECT_FLOAT_EQ(b.X(), -190.0f);
    for (int i = 0; i < 200 && b.X() != -kPage; ++i) b.board->Step(step);
    EXPECT_FLOAT_EQ(b.X(), -kPage);
    EXPECT_FLOAT_EQ(b.board->scrollbar->Value(), 1.0f / 3.0f);
    b.board->current = 3;
    b.strip->anchoredPosition.x = -3000.0f;
    b.board->timer0 = 5.0f;
    b.board->Step(step);
    EXPECT_EQ(b.board->current, 0);  // wrapped; the strip glides back across every page
    EXPECT_FLOAT_EQ(b.X(), -2700.0f);
}

TEST(EffectsBulletinTest, AFingerHeldStillKeepsThePageAndTheNextAdvanceCountsFromTheLastDragStep) {
    Board b;
    b.board->OnBeginDrag(*std::make_unique<PointerEvent>());
    for (int i = 0; i < 300; ++i) b.board->Step(0.02f);
    EXPECT_EQ(b.board->current, 0);
    EXPECT_LT(b.board->timer0, 1.0f);  // the period passed and the timer started again
    b.Swipe(-700);
    EXPECT_EQ(b.board->current, 1);
    PointerEvent end;
    b.board->OnEndDrag(end);
    for (int i = 0; i < 100; ++i) b.board->Step(0.02f);
    EXPECT_FLOAT_EQ(b.X(), -kPage);  // settled on the page nearest to where the swipe ended
    EXPECT_EQ(b.board->current, 1);
    for (int i = 0; i < 151; ++i) b.board->Step(0.02f);
    EXPECT_EQ(b.board->current, 2);
}

TEST(EffectsBulletinTest, ALockedChallengeChangesNoPreferenceAndAnAlbumRouteSetsTheSelectionsOpening) {
    ui::SetTextLookup([](std::string_view key) { return std::string(key); });
    Board b;
    b.w.GetWorld().Scenes().Define("Dialogs", ui::BuildDialogsScene);
    b.w.GetWorld().Scenes().Load("Dialogs", LoadMode::Additive);
    b.w.Frames(2);
    ui::Dialogs* dialogs = ui::Dialogs::Instance();
    ASSERT_NE(dialogs, nullptr);
    GlobalStaticInfo info;
    ASSERT_TRUE(info.OnEnable());
    Preferences& preferences = b.w.GetWorld().Service<Preferences>();
    b.board->EnterTargetChallenge("weekly");
    b.w.Frames(2);
    EXPECT_FALSE(preferences.HasKey("last_selected_challenge_id"));
    ASSERT_TRUE(dialogs->confirm.root);
    EXPECT_TRUE(dialogs->confirm.root->ActiveSelf());  // the locked-challenge notice
    StoryUnlockStorage(TheSave()).View("1-6");
    b.board->EnterTargetChallenge("weekly");
    EXPECT_EQ(preferences.GetString("last_selected_challenge_id"), "weekly");

    handover::SelectController::currentAlbumIndex = 3;
    handover::UIManager::startOverridePN.reset();
    info.carnivalSignal = ECarnivalSignal::UnlockNotice;
    b.board->RouteToPackByArrangedAlbumKey("single");  // no album catalogue: the index stays
    EXPECT_EQ(handover::SelectController::currentAlbumIndex, 3);
    EXPECT_EQ(handover::UIManager::startOverridePN, (std::pair{5, 2}));
    EXPECT_EQ(info.carnivalSignal, ECarnivalSignal::None);
    EXPECT_TRUE(info.useInitSort);
    EXPECT_EQ(info.initSortBy, ESortBy::Version);
    EXPECT_FALSE(info.initSortByDescending);
    b.board->RouteToShopTab(4);
    EXPECT_EQ(info.initTabInStoreScene, StoreSceneTab::Skin);
    // What the routes leave for the next scenes is process-wide: put it back for the tests that follow.
    handover::UIManager::startOverridePN.reset();
    handover::SelectController::currentAlbumIndex = -1;
    ui::SetTextLookup(nullptr);
}

}  // namespace
}  // namespace zv
