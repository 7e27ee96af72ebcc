// What a judgement tells the rest of the play: the views, effects, hit sounds and displays subscribe here, so the
// judge decides and they only show. Hit-sound slots: 0 tap, 1 link, 2 snake head, 4 snake tail.
#pragma once
#include "base/signal.h"
#include "play/judge/judge_result.h"

#include <optional>

#include <glm/vec2.hpp>

namespace zv {

class NoteEvent;
class SnakeEventGroup;
class SnakeSubEvent;

struct BattleScoreReport {
    int score = 0;
    int totalNote = 0;  // judged so far
    int nearCount = 0;  // early and late perfects
    int received = 0;
    int lost = 0;
    bool isMiss = false;
};

// Which early/late hint to show after a frame's judgements.
enum class HintSide { Early, Late };

struct JudgeEvents {
    // A tap or link judged; its view is already hidden.
    Signal<void(const NoteEvent& note, EJudgeResult result)> noteJudged;
    // A hit sound to book, `dueIn` seconds from now (0: at once).
    Signal<void(int slot, double dueIn)> hitSound;
    // The first slot of a snake judged perfect or good, at its head.
    Signal<void(const SnakeEventGroup& snake, const SnakeSubEvent& head)> snakeHeadHit;
    // A change of a snake's hold: (snake, judge time, position in the frame, result, real judgement).
    Signal<void(const SnakeEventGroup& snake, float time, glm::vec2 position, EJudgeResult result, bool real)> snakeState;
    Signal<void(bool isFc, bool isAp)> comboShine;
    // The border number: full combo and all perfect so far, and the best score still reachable when it fell.
    Signal<void(bool isFc, bool isAp, std::optional<int> bestReachable)> borderRefresh;
    Signal<void(int pool)> cornerCones;
    Signal<void()> backgroundCone;
    // (side, bold) to burst; the other side cools down.
    Signal<void(HintSide side, bool bold)> hint;
    Signal<void(EJudgeResult result, int direction)> observatoryJudge;
    Signal<void(const BattleScoreReport& report)> battleScore;
    // Every note judged and none missed.
    Signal<void()> forgotNothing;
};

}  // namespace zv
