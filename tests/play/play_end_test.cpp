/*
 * Fixes how a play ends and what is kept of it. PlayEndLatch is asked with a snapshot of the play,
 * answers with at most one ending and then stays silent, so one latch belongs to one play.
 * MakePlayRecord turns the final counts into the stored record, PlaytimeToAdd filters the clock
 * before it is added up, and CourseClearUnlocksMassive decides whether a course clear opens
 * another difficulty.
 */
#include "play/play_end.h"
#include "play/play_record.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zv {
namespace {

// A running play in which nothing but the life can cause an ending; the tests switch single fields
// from here.
EndCheck Playing(int life) {
    EndCheck f;
    f.life = life;
    f.logicallyPlaying = true;
    f.sourcePlaying = true;
    return f;
}

TEST(PlayEndTest, TheEndStartsOnceWhetherThePlayFailsTheSongEndsOrBoth) {
    PlayEndLatch latch;
    EXPECT_EQ(latch.Check(Playing(1)), EndAction::None);
    EXPECT_EQ(latch.Check(Playing(0)), EndAction::Fail);
    EXPECT_EQ(latch.Check(Playing(0)), EndAction::None);
    EndCheck ended = Playing(0);
    // Song over and life at 0 together, after the failure has been reported: the second cause must
    // not start a second ending.
    ended.sourcePlaying = false;
    EXPECT_EQ(latch.Check(ended), EndAction::None);

    PlayEndLatch song;
    ended.life = 10;
    EXPECT_EQ(song.Check(ended), EndAction::End);
    EXPECT_EQ(song.Check(ended), EndAction::None);
    // Latch draws on the same state as Check, so once Check has reported an end it has nothing
    // left to take.
    EXPECT_FALSE(song.Latch());
}

TEST(PlayEndTest, LifeZeroInABattleOrOnASpecialTrackDoesNotFail) {
    PlayEndLatch battle;
    EndCheck f = Playing(0);
    f.battle = true;
    EXPECT_EQ(battle.Check(f), EndAction::None);
    // The defeat is remembered even though Check answered None, and the battle runs on until the
    // song stops.
    EXPECT_TRUE(battle.BattleLost());
    f.sourcePlaying = false;
    // Life is still 0 here, but in a battle the end of the song gives End, not Fail.
    EXPECT_EQ(battle.Check(f), EndAction::End);

    PlayEndLatch special;
    EndCheck s = Playing(0);
    s.specialLifebar = true;
    EXPECT_EQ(special.Check(s), EndAction::None);
    EndCheck shown = Playing(0);
    shown.lifeIgnored = true;
    EXPECT_EQ(special.Check(shown), EndAction::None);
}

TEST(PlayEndTest, ASongWithoutClipEndsUncleared) {
    for (const bool battle : {false, true}) {
        PlayEndLatch latch;
        // Life is full, so the uncleared ending can only come from the absent clip.
        EndCheck f = Playing(1'000'000);
        f.battle = battle;
        f.sourcePlaying = false;
        f.sourceHasClip = false;
        EXPECT_EQ(latch.Check(f), EndAction::EndUncleared);
        // This holds outside a battle too, as the loop runs both ways.
        EXPECT_TRUE(latch.BattleLost());
    }
    // While the background still loads the song has not ended.
    PlayEndLatch loading;
    EndCheck f = Playing(1);
    // The source is silent just as at a real end; only loadingBackground tells the two apart.
    f.sourcePlaying = false;
    f.loadingBackground = true;
    EXPECT_EQ(loading.Check(f), EndAction::None);
}

TEST(PlayRecordTest, FlagsAndLostFromTheCounts) {
    struct Case {
        int decrypted, received, trueCount;
        bool clear;
        int lost, flags;
    };
    // Lost is whatever the other two counts leave of trueCount: 10 - 8 - 1 = 1. In the flags, 4
    // goes with a clear, 1 with nothing lost and 2 with everything perfect, so a full combo is 4 +
    // 1 = 5.
    const Case cases[] = {
        {10, 0, 10, true, 0, 7},   // all perfect
        {8, 2, 10, true, 0, 5},    // full combo
        {8, 1, 10, true, 1, 4},    // a miss
        {0, 0, 10, false, 10, 0},  // failed at once: unreached notes are lost
        {0, 0, 0, true, 0, 7},     // nothing to judge
    };
    for (const Case& c : cases) {
        PlayOutcome o;
        o.decrypted = c.decrypted;
        o.received = c.received;
        o.trueCount = c.trueCount;
        o.clear = c.clear;
        const BestScoreItem record = MakePlayRecord(o);
        EXPECT_EQ(record.lost, c.lost);
        EXPECT_EQ(record.flags, c.flags) << c.decrypted << " " << c.received;
    }
}

TEST(PlayRecordTest, ANegativeDrawClockAddsNoPlayTime) {
    EXPECT_EQ(PlaytimeToAdd(-1.2f), 0.0f);
    // NaN fails every ordered comparison and, once added, would turn a running total into NaN for
    // good, so it has to become 0 here.
    EXPECT_EQ(PlaytimeToAdd(std::nanf("")), 0.0f);
    EXPECT_EQ(PlaytimeToAdd(83.5f), 83.5f);
}

}  // namespace
}  // namespace zv

#include "play/play_unlocks.h"

namespace zv {
namespace {

TEST(PlayUnlocksTest, AnInvadedCourseClearOpensMassiveFrom980000) {
    // This play unlocks at exactly the lowest score. Each copy below changes one field, so each
    // refusal is down to that field alone.
    const CoursePlay open{"s/song", 1, 980'000, true, false};
    EXPECT_TRUE(CourseClearUnlocksMassive(open));
    CoursePlay low = open;
    low.trueScore = 979'999;
    EXPECT_FALSE(CourseClearUnlocksMassive(low));
    CoursePlay locked = open;
    locked.anyUnlocked = false;
    EXPECT_FALSE(CourseClearUnlocksMassive(locked));
    CoursePlay already = open;
    already.massiveUnlocked = true;
    EXPECT_FALSE(CourseClearUnlocksMassive(already));
    CoursePlay massive = open;
    massive.difficulty = 2;
    EXPECT_FALSE(CourseClearUnlocksMassive(massive));
    CoursePlay story = open;
    // The track address alone refuses this one; score and unlock state are those of the play that
    // passes.
    story.track = "s/observatory";
    EXPECT_FALSE(CourseClearUnlocksMassive(story));
}

}  // namespace
}  // namespace zv
