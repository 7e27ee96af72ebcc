#include "play/views/hud_rules.h"

#include "play/play_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace zv {
namespace {
constexpr int kComboDigits = 10000;  // four digits show
constexpr double kNoClipSeconds = 2048.0;
const Color kEarly{63 / 255.0f, 203 / 255.0f, 1.0f, 1.0f};
const Color kLate{1.0f, 107 / 255.0f, 107 / 255.0f, 1.0f};
const Color kOk{0.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

Color ShineColor(float shineSecond, bool isFc, bool isAp) {
    const float s = std::max(0.0f, shineSecond) / kShineSeconds;
    const float a = 0.37f * s + 0.25f;
    if (isAp) return {(119 + 136 * s) / 255.0f, (232 + 23 * s) / 255.0f, (248 + 7 * s) / 255.0f, a};
    if (isFc) return {(166 + 89 * s) / 255.0f, 1.0f, (163 + 92 * s) / 255.0f, a};
    return {1.0f, 1.0f, 1.0f, a};
}

std::optional<std::string> ComboText(int combo) {
    if (combo < 2) return std::nullopt;
    if (combo >= kComboDigits) return fmt::format("{:04d}", combo % kComboDigits);
    return std::to_string(combo);
}

std::optional<int> BorderMargin(BottomDisplayMode mode, int score, int myBest) {
    std::optional<int> target;
    switch (mode) {
        case BottomDisplayMode::MyBest: target = myBest; break;
        case BottomDisplayMode::InfinityPlus: target = 1009000; break;
        case BottomDisplayMode::Infinity: target = 1000000; break;
        case BottomDisplayMode::AaaPlus: target = 990000; break;
        case BottomDisplayMode::Aaa: target = 980000; break;
        default: return std::nullopt;
    }
    const int margin = score - *target;
    if (margin < 0) return std::nullopt;
    return margin;
}

std::optional<OffsetHintLook> OffsetHintOf(int offsetMs) {
    const int m = std::abs(offsetMs);
    if (m > 100) return std::nullopt;
    const std::string sign = offsetMs > 0 ? "<size=5>+</size> " : offsetMs < 0 ? "<size=5>-</size> " : "<size=5> </size>";
    const bool late = offsetMs > 0;
    if (m == 0) return OffsetHintLook{fmt::format("OK!\n{} <size=3>ms</size>", m), kOk};
    if (m <= 10) {
        return OffsetHintLook{fmt::format("OK!\n<color={}>{}{} <size=3>ms</size></color>",
                                          late ? "#FF6B6B" : "#3FCBFF", sign, m),
                              kOk};
    }
    const char* word = m <= 25 ? (late ? "LATE" : "EARLY") : (late ? "LATE!" : "EARLY!");
    return OffsetHintLook{fmt::format("{}\n{}{} <size=3>ms</size>", word, sign, m), late ? kLate : kEarly};
}

float EarlyLateAlpha(float progress, float fromAlpha) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    return (1.0f - p * p * p) * fromAlpha;
}

float OffsetHintAlpha(float progress, float fromAlpha) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    return (1.0f - p * p) * fromAlpha;
}

float ProgressScale(double songTime, std::optional<double> clipLength) {
    const double length = clipLength.value_or(kNoClipSeconds);
    if (length <= 0.0) return 0.0f;
    return static_cast<float>(std::clamp(1.0 - songTime / length, 0.0, 1.0));
}

float BeatPulse(float drawTime, float bpm) {
    if (drawTime <= 0.0f) return 0.0f;
    const float beats = drawTime * bpm / 60.0f;
    return 1.0f - (beats - std::floor(beats));
}

bool ApFcTextVisible(float t, float appearTime, float disappearTime) {
    if (t < appearTime || t > disappearTime) return false;
    const int b = static_cast<int>(std::floor((t - appearTime) * 30.0f));
    bool shown = b == 0 || b == 2 || b == 4 || b > 5;
    const int out = static_cast<int>(std::floor((disappearTime - t) * 30.0f));
    if (out == 0 || out == 3) shown = false;
    return shown;
}

std::string ScoreText(int score) { return fmt::format("{:07d}", std::clamp(score, 0, 9999999)); }

}  // namespace zv
