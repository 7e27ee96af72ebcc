// The record of one play, made from the judge's counters when the play ends, and the play time it adds.
#pragma once
#include "core/save/best_score.h"

#include <string>

namespace zv {

class JudgeSession;

struct PlayOutcome {
    std::string chartAddress;
    int decrypted = 0;
    int received = 0;
    int trueCount = 0;  // slots to judge; those never reached count as lost
    int score = 0;
    int combo = 0;
    int maxCombo = 0;
    int decryptedEarly = 0;
    int decryptedLate = 0;
    int receivedEarly = 0;
    int receivedLate = 0;
    bool clear = false;  // in an online battle: life never reached 0
};

// Track address + "/" + the difficulty's lower-case name; a difficulty out of range names the track alone.
[[nodiscard]] std::string ChartAddressOf(const std::string& track, int difficulty);

[[nodiscard]] PlayOutcome OutcomeOf(const JudgeSession& judge, std::string chartAddress, bool clear);
[[nodiscard]] BestScoreItem MakePlayRecord(const PlayOutcome& outcome);

// Seconds a play adds to the chart's stored play time: the draw clock, never less than 0 (a play left in its
// lead-in reads a negative clock).
[[nodiscard]] float PlaytimeToAdd(float drawClock);

}  // namespace zv
