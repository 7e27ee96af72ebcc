// The life gauge after one judgement, by the play's life rule, and the challenge course's shared HP with the
// border markers that catch a falling HP. Links and snakes count half, through `multiplier`.
#pragma once
#include "core/handover/play_modes.h"
#include "play/judge/judge_result.h"

#include <functional>

namespace zv {

// Not clamped: the controller clamps life at its next frame. None (and any unknown rule) changes nothing.
[[nodiscard]] int LifeAfter(int life, LifeTypeEnum rule, EJudgeResult result, float multiplier);

// Applies one judgement to the course's HP and returns the new HP. A miss that stops at a border breaks it
// (reported through `onBorderBreak`); any other drop leaves it standing. Throws std::invalid_argument for a
// negative maxHp.
int ApplyChallengeHp(ChallengeVariables& course, EJudgeResult result, float multiplier,
                     const std::function<void(int border)>& onBorderBreak);

}  // namespace zv
