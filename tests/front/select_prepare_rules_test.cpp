// The row's lock texts and the prepare panel's life rule and waiting time.
#include "front/select/prepare_controller.h"
#include "front/select/song_item.h"

#include "core/handover/play_modes.h"
#include "ui/common/ui_text.h"

#include <gtest/gtest.h>

namespace zv::front {
namespace {

// Replaces the text lookup with fixed templates, so the expected strings depend on the lock rules
// and not on a translation. A key without a template comes back as itself.
class LockTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetTextLookup([](std::string_view key) -> std::string {
            // The placeholders stand in reverse order on purpose of the check: argument 0 is
            // FF6B6BFF, 1 is IVD and 2 is AAA, which gives "AAA on IVD (FF6B6BFF)" only if they
            // are filled by number.
            if (key == "unlock_with_grade") return "{2} on {1} ({0})";
            if (key == "unlock_with_data_particle_or") return "or {0} particles";
            if (key == "unlock_with_data_particles") return "{0} particles";
            return std::string(key);
        });
        track.address = "s/a";
        track.trackType = TrackType::FreeDataParticleSingle;
        track.typeParams = {"3000"};
        track.charts = {{.difficulty = EDifficulty::Invaded, .level = 8}, {.difficulty = EDifficulty::Massive, .level = 12}};
    }
    // The lookup is global state, so it is reset here; otherwise later tests in the same process
    // would read these templates.
    void TearDown() override { ui::SetTextLookup(nullptr); }
    SongMeta::Item track;
};

TEST_F(LockTextTest, ALockedTrackShowsItsOwnRequirementThenTheSeparatorAndTheDifficultyLines) {
    // One difficulty is already open (0b010), so the track's own requirement is gone and only the
    // lines for Massive remain. With mask 0 below, the 3000 particles and the row of dashes come
    // in front of them.
    EXPECT_EQ(SongItemControllerHelper::LockText(track, 0b010, EDifficulty::Massive),
              "AAA on IVD (FF6B6BFF)\nor 5000 particles");
    const std::string locked = SongItemControllerHelper::LockText(track, 0, EDifficulty::Massive);
    EXPECT_EQ(locked, "3000 particles\n" + std::string(50, '-') + "\nAAA on IVD (FF6B6BFF)\nor 5000 particles");
    EXPECT_EQ(SongItemControllerHelper::LockText(track, 0, EDifficulty::Invaded), "3000 particles")
        << "no lock of its own on Invaded";
    // The mask is not zero here, yet the track's requirement still appears, so this address
    // overrides what the first case showed.
    track.address = "s/observatory";
    EXPECT_EQ(SongItemControllerHelper::LockText(track, 0b001, EDifficulty::Invaded), "3000 particles")
        << "the observatory shows the track's requirement for any locked difficulty";
    track.address = "s/nwad";
    EXPECT_EQ(SongItemControllerHelper::GetDifficultyUnlockRequirementTextString(track, EDifficulty::Massive),
              (std::vector<std::string>{"???"}));
    track.trackType = TrackType::PaidSingle;
    EXPECT_EQ(SongItemControllerHelper::GetTrackUnlockRequirementTextString(track), "");
    // A paid track gives an empty text, while a value outside the enumeration throws. The cast to
    // void marks the result as deliberately dropped.
    track.trackType = TrackType(42);
    EXPECT_THROW((void)SongItemControllerHelper::GetTrackUnlockRequirementTextString(track), std::out_of_range);
}

TEST(PrepareRulesTest, TheLifeRuleOfTheSpecialTracks) {
    // Two flags are needed because there are three outcomes: leave sudden death alone, force it
    // on, or force it off. When setsSuddenDeath is false, the value of suddenDeath carries no
    // instruction.
    struct Case {
        LifeRuleInputs in;
        LifeTypeEnum type;
        bool setsSuddenDeath, suddenDeath;
    };
    // The pairs sit on both sides of each limit: 99 against 100 for the first track, 98 against 99
    // for the second. The last row gives another track a low progress and an active line challenge
    // and still expects Default, so these inputs count only for their own track.
    const Case cases[] = {
        {{.track = "s/nwad", .nwadProgress = 99}, LifeTypeEnum::NWAD, false, false},
        {{.track = "s/nwad", .nwadProgress = 100}, LifeTypeEnum::Default, false, false},
        {{.track = "s/cyberneticvampire", .cvProgress = 98}, LifeTypeEnum::Default, true, true},
        {{.track = "s/cyberneticvampire", .cvProgress = 99}, LifeTypeEnum::Default, true, false},
        {{.track = "s/zankyou404ddd", .dddLineChallenge = true}, LifeTypeEnum::DDDLine, false, false},
        {{.track = "s/zankyou404ddd"}, LifeTypeEnum::Default, false, false},
        {{.track = "s/invertedparadise", .invertedParadiseChallenge = true}, LifeTypeEnum::InvertedParadise, false, false},
        {{.track = "s/other", .nwadProgress = 0, .dddLineChallenge = true}, LifeTypeEnum::Default, false, false},
    };
    for (const Case& c : cases) {
        const LifeRule rule = LifeRuleFor(c.in);
        EXPECT_EQ(rule.type, c.type) << c.in.track;
        EXPECT_EQ(rule.setsSuddenDeath, c.setsSuddenDeath) << c.in.track;
        EXPECT_EQ(rule.suddenDeath, c.suddenDeath) << c.in.track;
    }
}

// The wait is the least time minus the time already spent, with a floor of 0.1: 2.0 - 0.55 leaves
// 1.45, while 0.5 - 0.5 = 0 and 2.0 - 3.0 = -1 both become 0.1.
TEST(PrepareRulesTest, ThePanelStaysAtLeastItsLeastTime) {
    EXPECT_DOUBLE_EQ(TopUpWait(0.5, 0.5), 0.1);
    EXPECT_DOUBLE_EQ(TopUpWait(2.0, 0.55), 1.45);
    EXPECT_DOUBLE_EQ(TopUpWait(2.0, 3.0), 0.1);
}

TEST(SongItemTest, TheNewMarkFlickersOnATimerAndNeverKeepsItsState) {
    // Timer and state are static and outlive any one test, so both are reset before the steps are
    // counted.
    SongItemController::ShineTimer = 0.0f;
    SongItemController::ShineState = 0;
    SongItemController::AdvanceShine(0.02f, true);
    EXPECT_EQ(SongItemController::ShineState, 0) << "not yet a step";
    int previous = SongItemController::ShineState;
    for (int i = 0; i < 12; ++i) {
        // Unlike the 0.02 above, each call of 0.034 has to change the state, to one of 0, 1 or 2
        // and not the one just shown. The flag is false at i = 0, 3, 6 and 9, so both of its
        // values are covered.
        SongItemController::AdvanceShine(0.034f, i % 3 != 0);
        EXPECT_NE(SongItemController::ShineState, previous);
        EXPECT_GE(SongItemController::ShineState, 0);
        EXPECT_LT(SongItemController::ShineState, 3);
        previous = SongItemController::ShineState;
    }
}

}  // namespace
}  // namespace zv::front
