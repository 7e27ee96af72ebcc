/*
 * Checks how a battle session turns the server's daily time slots into opening hours on the
 * device, counted in minutes since midnight, and how wire codes become difficulties. A helper
 * fills a session with slots and converts them for one zone offset, after which the tests read the
 * periods, their printed text and the open check.
 */
#include <gtest/gtest.h>

#include "modes/battle/battle_session.h"

namespace zv::battle {
namespace {

using Periods = std::vector<std::pair<int, int>>;

BattleSession WithSlots(std::vector<BattleSession::BattleTimeSlot> slots, int offsetMinutes) {
    BattleSession session;
    session.timeSlotsFromBackend = std::move(slots);
    session.SetLocalOpenTimes(offsetMinutes);
    return session;
}

TEST(BattleSessionTest, OpenHoursMoveFromTheServersZoneToTheDevices) {
    // The slot is written in a zone eight hours ahead of UTC. At that same offset 20:00 to 02:00
    // crosses midnight and splits into 1200-1440 and 0-120; at offset 0 it becomes 12:00 to 18:00,
    // one piece.
    const auto east = WithSlots({{"20:00", "02:00"}}, 8 * 60);
    EXPECT_EQ(east.LocalOpenTimes, (Periods{{1200, 1440}, {0, 120}}));
    EXPECT_TRUE(east.IsWithinOpenTimes(90));
    // The end minute is already closed.
    EXPECT_FALSE(east.IsWithinOpenTimes(120));

    const auto utc = WithSlots({{"20:00", "02:00"}}, 0);
    EXPECT_EQ(utc.LocalOpenTimes, (Periods{{720, 1080}}));
    EXPECT_EQ(utc._openTimes, "12:00 ~ 18:00\n");

    EXPECT_FALSE(WithSlots({{"10:00", "10:00"}}, 0).IsWithinOpenTimes(600));
    EXPECT_FALSE(BattleSession{}.IsWithinOpenTimes(600));

    // Given out of order, printed by start time.
    const auto sorted = WithSlots({{"18:00", "19:00"}, {"09:30", "10:00"}}, 8 * 60);
    EXPECT_EQ(sorted._openTimes, "09:30 ~ 10:00\n18:00 ~ 19:00\n");
}

TEST(BattleSessionTest, TheShippedTwoHalvesAreOpenAtEveryMinuteInEveryZone) {
    for (int offset : {-12 * 60, -330, 0, 60, 8 * 60, 545, 14 * 60}) {
        const auto session = WithSlots({{"00:00", "12:00"}, {"12:00", "24:00"}}, offset);
        for (int minute = 0; minute < 1440; ++minute)
            ASSERT_TRUE(session.IsWithinOpenTimes(minute)) << "offset " << offset << " minute " << minute;
    }
    // The single whole-day slot reads as empty, which is why the season sends two halves.
    EXPECT_FALSE(WithSlots({{"00:00", "24:00"}}, 8 * 60).IsWithinOpenTimes(600));
}

TEST(BattleSessionTest, WireDifficulties) {
    EXPECT_EQ(DifficultyOfWire(0), EDifficulty::Detected);
    EXPECT_EQ(DifficultyOfWire(1), EDifficulty::Invaded);
    EXPECT_EQ(DifficultyOfWire(3), EDifficulty::Chaotic);
    for (int code : {2, 5, -1}) EXPECT_EQ(DifficultyOfWire(code), EDifficulty::Massive);
}

}  // namespace
}  // namespace zv::battle
