/*
 * Turns a judged play into the record to be saved, in two steps. OutcomeOf copies the session's
 * counters into a PlayOutcome, and MakePlayRecord works from that alone, deriving the lost count
 * and the flags. The chart address and play time helpers also serve the pause panel when a play is
 * abandoned.
 */
#include "play/play_record.h"

#include "content/catalogue/difficulty.h"
#include "play/judge/judge_session.h"

#include <algorithm>
#include <cmath>

namespace zv {

std::string ChartAddressOf(const std::string& track, int difficulty) {
    // An out-of-range difficulty yields the bare track, and the check keeps the enum cast below
    // within range.
    if (difficulty < 0 || difficulty >= kDifficultyCount) return track;
    return track + "/" + std::string(LowerName(static_cast<EDifficulty>(difficulty)));
}

PlayOutcome OutcomeOf(const JudgeSession& judge, std::string chartAddress, bool clear) {
    const JudgeSystem& system = judge.System();
    PlayOutcome outcome;
    outcome.chartAddress = std::move(chartAddress);
    outcome.decrypted = system.SlotCount.GetCount(EJudgeResult::Decrypted);
    outcome.received = system.SlotCount.GetCount(EJudgeResult::Received);
    outcome.trueCount = system.GetTrueCount();
    outcome.score = judge.trueScore;
    outcome.combo = judge.hit;
    outcome.maxCombo = judge.maxCombo;
    outcome.decryptedEarly = system.imperfectEarly;
    outcome.decryptedLate = system.imperfectLate;
    outcome.receivedEarly = system.worseEarly;
    outcome.receivedLate = system.worseLate;
    outcome.clear = clear;
    return outcome;
}

BestScoreItem MakePlayRecord(const PlayOutcome& o) {
    BestScoreItem record;
    record.chartAddress = o.chartAddress;
    record.decrypted = o.decrypted;
    record.received = o.received;
    // Lost is the remainder, not a counter of its own: a trueCount of 100 with 90 decrypted and 7
    // received gives 3.
    record.lost = o.trueCount - o.decrypted - o.received;
    record.score = o.score;
    record.combo = o.combo;
    record.maxCombo = o.maxCombo;
    record.decryptedEarly = o.decryptedEarly;
    record.decryptedLate = o.decryptedLate;
    record.receivedEarly = o.receivedEarly;
    record.receivedLate = o.receivedLate;
    int flags = 0;
    // The flags add up: 100 decrypted of 100 sets both FLAG_FC and FLAG_AD, while 98 decrypted and
    // 2 received sets FLAG_FC alone. A trueCount of 0 with no judgements meets both equalities.
    // FLAG_CLR depends on neither.
    if (o.decrypted + o.received == o.trueCount) flags |= BestScoreItem::FLAG_FC;
    if (o.decrypted == o.trueCount) flags |= BestScoreItem::FLAG_AD;
    if (o.clear) flags |= BestScoreItem::FLAG_CLR;
    record.flags = flags;
    return record;
}

// A clock still below zero adds nothing: -1.5 gives 0 and 42.5 gives 42.5. NaN also counts as 0.
float PlaytimeToAdd(float drawClock) { return std::isnan(drawClock) ? 0.0f : std::max(0.0f, drawClock); }

}  // namespace zv
