/*
 * Fills the handover state and the save with values unlike their starting ones, calls
 * ResetShikaData once and checks that each is back at its start.
 */
#include "story/player/side_event_reset.h"

#include "core/handover/global_static_info.h"
#include "core/save/dict_storage.h"
#include "core/save/save_state.h"

#include <gtest/gtest.h>

namespace zv::story {
namespace {

TEST(ResetShikaData, EverySideEventValueGoesBackToItsStart) {
    GlobalStaticInfo state;
    SaveState save;
    // Writes through to save, so the same object can read the values again after the reset.
    DictStorage dict(save);
    state._shikaEnum = 3;
    // None of these equals its starting value, so a field the reset skips would fail below.
    state.shikaTrackCache = {5, 6, 7, true, 12};
    dict.SetShikaRound(4);
    dict.SetShikaSpeed(2);
    dict.SetShikaCore(9);
    dict.SetShikaSoothing(8);
    dict.SetShikaMystery(7);
    dict.SetShikaHp(20);
    dict.SetShikaLastTrack("s/somewhere");
    dict.SetShikaTrackRepeat(3);
    ResetShikaData(state, save);
    EXPECT_EQ(state._shikaEnum, -1);
    EXPECT_EQ(state.shikaTrackCache.Core, 0);
    EXPECT_EQ(state.shikaTrackCache.Soft, 0);
    EXPECT_EQ(state.shikaTrackCache.Mystery, 0);
    EXPECT_FALSE(state.shikaTrackCache.ADorFC);
    // Not every start is zero: this score, the 100 hit points and the two -1 values have to be set
    // explicitly.
    EXPECT_EQ(state.shikaTrackCache.LastTrackScore, 850001);
    EXPECT_EQ(dict.shikaRound(), -1);
    EXPECT_EQ(dict.shikaSpeed(), 0);
    EXPECT_EQ(dict.shikaCore(), 0);
    EXPECT_EQ(dict.shikaSoothing(), 0);
    EXPECT_EQ(dict.shikaMystery(), 0);
    EXPECT_EQ(dict.shikaHp(), 100);
    EXPECT_EQ(dict.shikaLastTrack(), std::optional<std::string>(""));
    EXPECT_EQ(dict.shikaTrackRepeat(), 0);
}

}  // namespace
}  // namespace zv::story
