// The score of a play from its judge counters, and the best score still reachable after its flaws. A plain
// perfect is worth 1,010,000 / notes, an early or late one 1,000,000 / notes, a good 500,000 / notes.
#pragma once

namespace zv {

struct JudgeTally {
    int decrypted = 0;
    int received = 0;
    int lost = 0;
    int imperfect = 0;  // early plus late perfects
};

// 0 when the chart has nothing to judge.
[[nodiscard]] int ScoreOf(const JudgeTally& tally, int all);
// Every flaw so far is final, every note to come a plain perfect.
[[nodiscard]] int BestReachableScore(const JudgeTally& tally, int all);

}  // namespace zv
