/*
 * Turns one judgement into a change of the life gauge or of the course's HP. Both functions split
 * the multiplier into perfect, good and miss shares, of which at most one is non-zero, and add the
 * rounded terms. LifeAfter returns the sum unclamped, while ApplyChallengeHp clamps it, checks it
 * against the borders and writes the course back.
 */
#include "play/life_rules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zv {

namespace {
constexpr float kLifeScale = 1'000'000.0f;

// The miss divisor is negative, which makes its term a loss; none may be 0.
struct Divisors {
    int perfect, good, miss;
};

// Life gained per judgement at multiplier 1 is 1,000,000 / divisor.
Divisors DivisorsOf(LifeTypeEnum rule) {
    switch (rule) {
        case LifeTypeEnum::Number1: return {400, 2000, -10};
        case LifeTypeEnum::NWAD:
        case LifeTypeEnum::DDDLine:
        case LifeTypeEnum::InvertedParadise: return {400, 2000, -5};
        default: return {200, 1000, -20};
    }
}

// Nearest integer, halves to even.
int Round(float x) { return static_cast<int>(std::nearbyint(x)); }

struct Split {
    float p = 0.0f, g = 0.0f, m = 0.0f;
};

Split SplitOf(EJudgeResult result, float multiplier) {
    switch (result) {
        case EJudgeResult::Decrypted: return {multiplier, 0.0f, 0.0f};
        case EJudgeResult::Received: return {0.0f, multiplier, 0.0f};
        case EJudgeResult::Lost: return {0.0f, 0.0f, multiplier};
        default: return {};
    }
}
}  // namespace

int LifeAfter(int life, LifeTypeEnum rule, EJudgeResult result, float multiplier) {
    // Tested before the table is read, because DivisorsOf would give an unknown rule its default
    // row.
    if (static_cast<int>(rule) < 0 || static_cast<int>(rule) >= static_cast<int>(LifeTypeEnum::None)) return life;
    const Split s = SplitOf(result, multiplier);
    const Divisors d = DivisorsOf(rule);
    // Each share is rounded before the integer division. Under NWAD a Lost at multiplier 0.5 is
    // 500,000 / -5 = -100,000, and a Decrypted at 1 is 1,000,000 / 400 = 2,500.
    return life + Round(s.p * kLifeScale) / d.perfect + Round(s.g * kLifeScale) / d.good + Round(s.m * kLifeScale) / d.miss;
}

int ApplyChallengeHp(ChallengeVariables& course, EJudgeResult result, float multiplier,
                     const std::function<void(int border)>& onBorderBreak) {
    // std::clamp needs a lower bound no higher than the upper one, so a negative maximum is
    // refused before the course is changed.
    if (course.maxHp < 0) throw std::invalid_argument("the course's maximum HP is negative");
    const Split s = SplitOf(result, multiplier);
    int h = course.hp + Round(s.p * static_cast<float>(course.decrypted)) + Round(s.g * static_cast<float>(course.received)) +
            Round(s.m * static_cast<float>(course.lost));
    h = std::clamp(h, 0, course.maxHp);
    int l = std::min(course.lowestHp, h);
    const int lowestBefore = course.lowestHp;
    for (const int b : course.borders) {
        // A border catches when this judgement takes the lowest HP from at or above it to below
        // it. With border 500 and HP falling from 520 to 480, HP ends at 500. A miss then stores
        // 499 as the lowest, so the border no longer catches; another result stores 500, and it
        // can catch again.
        if (!(l < b && b <= lowestBefore)) continue;
        h = b;
        l = b;
        if (s.m > 0.0f) {
            l = b - 1;
            if (onBorderBreak) onBorderBreak(b);
        }
    }
    course.hp = h;
    course.lowestHp = l;
    return h;
}

}  // namespace zv
