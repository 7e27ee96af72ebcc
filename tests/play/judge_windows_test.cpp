/*
 * Pins down when and where a touch counts for a note. The timing tests feed a play time and a note
 * time to the shared NoteTimer and to two other timings, and check that result, priority and
 * judgability agree at the edges of the windows. The positioning test takes the rectangle that JR
 * computes for a note and probes a positioner built from the same note at its borders, so the two
 * must keep using the same numbers.
 */
#include "play/judge/judge_positioning.h"
#include "play/judge/judge_timing.h"

#include "base/game_exception.h"
#include "content/chart/note_event.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(NoteTimerTest, WindowsAreInclusiveInSinglePrecision) {
    const NoteTimer& timer = NoteTimer::Shared();
    struct Case {
        float play;
        EJudgeResult result;
        bool judgable;
    };
    // Both sides of each limit are covered. Near 10 a float moves in steps of about 0.000001, and
    // 10.0f + 0.12f lands slightly less than 0.12 away from 10, so that row needs no tolerance.
    const Case cases[] = {
        {10.0f, EJudgeResult::Decrypted, true},         {10.0f + 0.059f, EJudgeResult::Decrypted, true},
        {10.0f - 0.059f, EJudgeResult::Decrypted, true}, {10.0f + 0.061f, EJudgeResult::Received, true},
        {10.0f + 0.12f, EJudgeResult::Received, true},  {10.0f - 0.12f, EJudgeResult::Received, true},
        {10.0f + 0.121f, EJudgeResult::None, false},    {10.0f - 0.2f, EJudgeResult::None, false},
    };
    for (const Case& c : cases) {
        const TimingAnswer answer = timer.TimeToResultWithPriority(c.play, 10.0f);
        EXPECT_EQ(answer.result, c.result) << c.play;
        EXPECT_EQ(timer.IsJudgable(c.play, 10.0f), c.judgable) << c.play;
        // Perfect and good share priority 0; only a time outside both windows drops to the lowest.
        EXPECT_EQ(answer.priority, c.judgable ? 0 : JudgeSystemConstants::LowestPriority);
    }
    // Exactly 0.06 off in float arithmetic is still perfect; the next float beyond is good.
    EXPECT_EQ(timer.TimeToResultWithPriority(0.06f, 0.0f).result, EJudgeResult::Decrypted);
    EXPECT_EQ(timer.TimeToResultWithPriority(std::nextafter(0.06f, 1.0f), 0.0f).result, EJudgeResult::Received);
}

TEST(StaticListJudgeTimingTest, AnEntryWithoutResultAnswersButIsNotJudgable) {
    StaticListJudgeTiming timing;
    // The condition matches at any time, so what makes the entry unjudgable is its result None,
    // not a missing match. Its priority 7 is still handed back.
    timing.Add([](float, float) { return true; }, EJudgeResult::None, 7);
    EXPECT_EQ(timing.TimeToResultWithPriority(0, 0).priority, 7);
    EXPECT_FALSE(timing.IsJudgable(0, 0));
    ExtraConditionJudgeTiming never(NoteTimer::Shared(), [](float, float) { return false; });
    EXPECT_FALSE(never.IsJudgable(0, 0));
    EXPECT_EQ(never.TimeToResultWithPriority(0, 0).result, EJudgeResult::None);
}

TEST(NotePositionerTest, RectangleIsClosedLowAndOpenHigh) {
    SkyNoteEvent note;
    note.x = 6.0f;
    note.y = 4.5f;
    const NotePositioner positioner(note);
    const JudgeRect r = NotePositioner::JR(note);
    EXPECT_FLOAT_EQ(r.width, 5.415f);
    EXPECT_TRUE(positioner.Contains({r.xMin, r.yMin}));
    // y stays at the note's own 4.5, so only the x border can cause the refusal.
    EXPECT_FALSE(positioner.Contains({r.xMin + r.width, 4.5f}));
    EXPECT_FALSE(positioner.Contains({6.0f, r.yMin + r.height}));
    EXPECT_FLOAT_EQ(positioner.Weight({6.0f, 4.5f}), 1.0f);
    EXPECT_FLOAT_EQ(positioner.Weight({0.0f, 4.5f}), 0.0f);

    EdgedNoteEvent edge;
    edge.edge = 0;
    edge.position = 4.5f;
    EXPECT_FLOAT_EQ(NotePositioner::JR(edge).width, 7.125f);

    SkyNoteEvent fake;
    fake.AddFlag(NoteFlags::NoJudge);
    const NotePositioner ignored(fake);
    EXPECT_FALSE(ignored.Contains({0.0f, 0.0f}));
    EXPECT_EQ(ignored.Weight({0.0f, 0.0f}), 0.0f);

    SnakeSubEvent point;
    // An event type without a rectangle throws rather than giving an empty one. The cast drops a
    // return value that the check has no use for.
    EXPECT_THROW((void)NotePositioner::JR(point), GameSystemException);
}

}  // namespace
}  // namespace zv
