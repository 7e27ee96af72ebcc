/*
 * Turns a normalised time into eased progress and translates between curves and their names.
 * Evaluate() pins the two end points and hands everything else to Shape(), which holds one formula
 * per curve; EaseBetween() spreads the result over a range of values. The name functions share one
 * table indexed by the enum's value. Nothing here keeps state, so calls may come in any order.
 */
#include "engine/anim/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zv {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the back curves: about 10 %
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot over each half
// Radians for each unit of the scaled time inside the sine. With 10 * t there, a full swing takes
// 3 units, or 0.3 of the duration.
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;
constexpr float kBounceScale = 7.5625f;  // the parabola that reaches 1 at 1 / 2.75
constexpr float kBounceSpan = 2.75f;

// Four parabolas of equal steepness, each shifted to its own low point, meet at height 1 where one
// bounce ends and the next begins. At t = 1.5 / 2.75 the second is at its lowest, 0.75.
float OutBounce(float t) {
    if (t < 1.0f / kBounceSpan) return kBounceScale * t * t;
    if (t < 2.0f / kBounceSpan) {
        t -= 1.5f / kBounceSpan;
        return kBounceScale * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSpan) {
        t -= 2.25f / kBounceSpan;
        return kBounceScale * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSpan;
    return kBounceScale * t * t + 0.984375f;
}

float Shape(Ease ease, float t) {
    using std::cos, std::pow, std::sin, std::sqrt;
    // The distance from the end, negative before it. Out curves are In curves mirrored through it,
    // so even powers are subtracted from 1 and odd powers added: OutCubic at 0.5 is -0.125 + 1 =
    // 0.875.
    const float u = t - 1.0f;
    switch (ease) {
        case Ease::Linear: return std::clamp(t, 0.0f, 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return u * u * u + 1.0f;
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 4.0f * u * u * u + 1.0f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - u * u * u * u;
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.0f + u * u * u * u * u;
        case Ease::InOutQuint: return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f + 16.0f * u * u * u * u * u;
        case Ease::InSine: return 1.0f - cos(t * kPi / 2.0f);
        case Ease::OutSine: return sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InExpo: return pow(2.0f, 10.0f * u);
        case Ease::OutExpo: return 1.0f - pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // Past t = 1 the root's argument turns negative; holding it at 0 keeps the curve at 1
        // instead of giving NaN.
        case Ease::InCirc: return 1.0f - sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: return sqrt(std::max(0.0f, 1.0f - u * u));
        case Ease::InOutCirc: {
            if (t < 0.5f) return (1.0f - sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f;
            const float v = -2.0f * t + 2.0f;
            return (sqrt(std::max(0.0f, 1.0f - v * v)) + 1.0f) / 2.0f;
        }
        // The factors differ by one, so the curve ends at 1. It stays below 0 until t = kBack /
        // (kBack + 1), about 0.63.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        case Ease::InOutBack: {
            const float v = 2.0f * t;
            if (t < 0.5f) return v * v * ((kBackInOut + 1.0f) * v - kBackInOut) / 2.0f;
            const float w = v - 2.0f;
            return (w * w * ((kBackInOut + 1.0f) * w + kBackInOut) + 2.0f) / 2.0f;
        }
        // The phase offset puts the sine at -1 for t = 1, where the power is 1, so the curve lands
        // on 1.
        case Ease::InElastic: return -pow(2.0f, 10.0f * t - 10.0f) * sin((10.0f * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic: return pow(2.0f, -10.0f * t) * sin((10.0f * t - 0.75f) * kElasticPeriod) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(pow(2.0f, 20.0f * t - 10.0f) * sin((20.0f * t - 11.125f) * kElasticInOutPeriod)) / 2.0f
                       : pow(2.0f, -20.0f * t + 10.0f) * sin((20.0f * t - 11.125f) * kElasticInOutPeriod) / 2.0f + 1.0f;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Spring: {
            // A damped swing that settles on 1, overshooting on the way.
            const float v = std::clamp(t, 0.0f, 1.0f);
            return (sin(v * kPi * (0.2f + 2.5f * v * v * v)) * pow(1.0f - v, 2.2f) + v) * (1.0f + 1.2f * (1.0f - v));
        }
        case Ease::Count: break;
    }
    // Reached for Count or a value outside the enum, which behave as an unclamped linear curve.
    return t;
}

// Must follow the order of the Ease enum, as both name functions rely on the index. A missing
// entry still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, size_t(Ease::Count)> kNames = {
    "Linear",    "InQuad",     "OutQuad",    "InOutQuad",    "InCubic",    "OutCubic",  "InOutCubic",  "InQuart",
    "OutQuart",  "InOutQuart", "InQuint",    "OutQuint",     "InOutQuint", "InSine",    "OutSine",     "InOutSine",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce", "Spring"};

}  // namespace

// The formulas alone miss the ends: InExpo gives 2^-10, about 0.001, at 0, and OutExpo stops as
// far short of 1. Only exact 0 and 1 are caught here.
float Evaluate(Ease ease, float t) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return Shape(ease, t);
}

float EaseBetween(Ease ease, float start, float end, float t) {
    return start + (end - start) * Evaluate(ease, t);
}

std::string_view EaseName(Ease ease) {
    return ease < Ease::Count ? kNames[size_t(ease)] : std::string_view("?");
}

// Matches exactly, case included; "Count" and the "?" of EaseName() give nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return Ease(i);
    }
    return std::nullopt;
}

}  // namespace zv
