/*
 * Turns scores, times and settings into the texts, colours, places and alphas that the play's
 * display shows. Each function works from its arguments and the constants here and keeps nothing
 * between calls, so they can be called in any order and tested alone. An empty optional means that
 * there is nothing to show or, for the ground keys, nothing to rewrite.
 */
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
    // s runs from 1 down to 0 with the shine. At 1 each tint reaches white (119 + 136 = 255) at
    // alpha 0.62; at 0 it rests on its own colour at 0.25. isAp is tested first, so it wins when
    // both flags are set.
    const float s = std::max(0.0f, shineSecond) / kShineSeconds;
    const float a = 0.37f * s + 0.25f;
    if (isAp) return {(119 + 136 * s) / 255.0f, (232 + 23 * s) / 255.0f, (248 + 7 * s) / 255.0f, a};
    if (isFc) return {(166 + 89 * s) / 255.0f, 1.0f, (163 + 92 * s) / 255.0f, a};
    return {1.0f, 1.0f, 1.0f, a};
}

std::optional<std::string> ComboText(int combo) {
    if (combo < 2) return std::nullopt;
    // Padding keeps four places once digits are cut off: 10005 shows as 0005, while 123 stays 123.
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
    // A score of 985000 gives 5000 in Aaa and -5000 in AaaPlus.
    return score - *target;
}

// Digits come off the low end, but their places use the full length n. 123 with three renderers
// puts 3 at 2.1, 2 at 0 and 1 at -2.1; with two renderers the 1 is dropped and the others keep
// their places.
DigitLayout LayoutDigits(int number, int renderers) {
    DigitLayout layout;
    if (number < 0) return layout;
    // Keeps the writes below inside the fixed arrays of DigitLayout.
    renderers = std::clamp(renderers, 0, kMaxDigitRenderers);
    int n = 1;
    for (int v = number; v >= 10; v /= 10) ++n;
    layout.count = n;
    layout.shown = std::min(n, renderers);
    int v = number;
    for (int k = 0; k < layout.shown; ++k) {
        layout.digits[k] = v % 10;
        v /= 10;
        layout.x[k] = 1.05f * static_cast<float>(n - 1 - 2 * k);
    }
    return layout;
}

// The phases meet at equal values, so nothing jumps. With the default timing near and far rise to
// 0.56 and 0.8, then near drops to 0 while far eases to 0.56, and last far alone falls to 0 with
// near left unwritten.
std::optional<GroundKeys> JudgeGroundKeysAt(float t, const GroundTiming& g) {
    // The start is excluded, so u is above 0 and a rise of length 0 falls through to the next
    // branch instead of dividing by it.
    if (!(g.w < t && t <= g.w + g.x + g.y + g.z)) return std::nullopt;
    const float u = t - g.w;
    const auto clamp01 = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    GroundKeys keys;
    if (u <= g.x) {
        const float p = clamp01(u / g.x);
        keys.nearKey = p * g.nearV * g.multiplier;
        keys.farKey = p * g.multiplier;
    } else if (u <= g.x + g.y) {
        const float q = clamp01((u - g.x) / g.y);
        keys.nearKey = g.multiplier * clamp01(g.nearV - q);
        keys.farKey = g.multiplier * clamp01(1.0f - q * (1.0f - g.nearV));
    } else {
        const float r = clamp01((u - g.x - g.y) / g.z);
        keys.farKey = g.multiplier * g.nearV * (1.0f - r);
    }
    return keys;
}

// With the defaults, t = 1.03 gives a = 0.5 and f = 12, so the first cell is 12 (column 2, row 2)
// with a blend of 0. Cells run along each row from the top, and at a = 1 the first cell is the
// last one, 24.
std::optional<FlipbookFrame> ApFcGlowAt(float t, int rows, int cols, float from, float to) {
    const float a = (t - from) / (to - from);
    if (a < 0.0f || a > 1.0f || rows <= 0 || cols <= 0) return std::nullopt;
    const float f = a * static_cast<float>(rows * cols - 1);
    const int c = static_cast<int>(std::floor(f));
    FlipbookFrame frame{};
    frame.interpolate = std::clamp(f - static_cast<float>(c), 0.0f, 1.0f);
    const auto fill = [rows, cols](int cell, float* rect) {
        rect[0] = static_cast<float>(cell % cols) / static_cast<float>(cols);
        rect[1] = 1.0f - static_cast<float>(cell / cols) / static_cast<float>(rows) - 1.0f / static_cast<float>(cols);
        rect[2] = 1.0f / static_cast<float>(rows);
        rect[3] = 1.0f / static_cast<float>(cols);
    };
    fill(c, frame.rect1);
    fill(c + 1, frame.rect2);
    return frame;
}

std::optional<int> ApFcTextForm(float t, float appearTime, float switchTime, float disappearTime) {
    if (t < appearTime || t > disappearTime) return std::nullopt;
    // b counts steps of 1/30 s since the word appeared, out those left until it goes. The word
    // flickers at both ends: steps 1, 3 and 5 are hidden, 0 and 2 show the flash form, and the
    // gaps near the end win over everything else.
    const int b = static_cast<int>(std::floor((t - appearTime) * 30.0f));
    const int out = static_cast<int>(std::floor((disappearTime - t) * 30.0f));
    if (out == 0 || out == 3) return std::nullopt;
    if (b == 1 || b == 3 || b == 5) return std::nullopt;
    if (b == 0 || b == 2) return 0;
    return t < switchTime ? 1 : 2;
}

// With n = 3, b = 0.1 and k = 2, item 1 is highlighted in 0.1..0.2, 0.4..0.5, 2.1..2.2 and
// 2.4..2.5. Its plain form shows from 0.5 to 2.1, and in between neither child shows.
bool PrinterChildShown(int child, int n, float timeline, float b, float k) {
    if (n <= 0 || child < 0 || child >= 2 * n) return false;
    const int i = child % n;
    const auto in = [timeline](float lo, float hi) { return lo <= timeline && timeline < hi; };
    const float fi = static_cast<float>(i), fn = static_cast<float>(n);
    const bool highlighted = in(b * fi, b * (fi + 1)) || in(b * fi + k, b * (fi + 1) + k) ||
                             in(b * (fn + fi), b * (fn + fi + 1)) || in(k + b * (fn + fi), k + b * (fn + fi + 1));
    if (highlighted) return child >= n;
    return child < n && in(b * (fn + fi), b * fi + k);
}

int ScoreGlitchBound(int scoreLimit) {
    const double m = std::floor(std::pow(10.0, 7.0 * static_cast<double>(scoreLimit) / 10'000'000.0));
    // Limited before the cast, since a larger double might not fit an int. A limit of 1000000
    // gives 10 to the 0.7, so 5.
    const int bound = static_cast<int>(std::min(10'000'000.0, m));
    return bound < 2 ? 1 : bound;
}

float RulerStep(float timer, float dt, float speed) {
    const float v = timer - dt * speed;
    // Subtracting the floor wraps negative values too: -0.05 becomes 0.95.
    return std::clamp(v - std::floor(v), 0.0f, 1.0f);
}

// -8 reads OK! with the number in the early colour, 18 reads LATE and -40 reads EARLY!.
std::optional<OffsetHintLook> OffsetHintOf(int offsetMs) {
    const int m = std::abs(offsetMs);
    if (m > 100) return std::nullopt;
    const std::string sign = offsetMs > 0 ? "<size=5>+</size> " : offsetMs < 0 ? "<size=5>-</size> " : "<size=5> </size>";
    const bool late = offsetMs > 0;
    if (m == 0) return OffsetHintLook{fmt::format("OK!\n{} <size=3>ms</size>", m), kOk};
    if (m <= 10) {
        // The two hex tags spell out the same colours as kLate and kEarly, so they must change
        // together with them.
        return OffsetHintLook{fmt::format("OK!\n<color={}>{}{} <size=3>ms</size></color>",
                                          late ? "#FF6B6B" : "#3FCBFF", sign, m),
                              kOk};
    }
    const char* word = m <= 25 ? (late ? "LATE" : "EARLY") : (late ? "LATE!" : "EARLY!");
    return OffsetHintLook{fmt::format("{}\n{}{} <size=3>ms</size>", word, sign, m), late ? kLate : kEarly};
}

// Halfway through, this still leaves 0.875 of fromAlpha, where the square in OffsetHintAlpha
// leaves 0.75.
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
    // The clamp keeps the bar full while songTime is negative and empty once the clip is over.
    return static_cast<float>(std::clamp(1.0 - songTime / length, 0.0, 1.0));
}

float BeatPulse(float drawTime, float bpm) {
    if (drawTime <= 0.0f) return 0.0f;
    // At 120 bpm, 0.75 s is 1.5 beats, so the pulse is 0.5.
    const float beats = drawTime * bpm / 60.0f;
    return 1.0f - (beats - std::floor(beats));
}

std::string ScoreText(int score) { return fmt::format("{:07d}", std::clamp(score, 0, 9999999)); }

Color DotFlashColor(float u) {
    // The fade in ends at u = 0.12 and the fade out begins at u = 0.5, so alpha holds at 0.55
    // between them.
    const float in = std::clamp(u / 0.12f, 0.0f, 1.0f);
    const float out = std::clamp((1.0f - u) / 0.5f, 0.0f, 1.0f);
    return Color{0.62f, 0.94f, 1.0f, 0.55f * in * out};
}

std::optional<DotFlash> DotFlashAt(float t, ColorCurve curve, float start, float duration) {
    if (duration <= 0.0f) return std::nullopt;
    const float u = (t - start) / duration;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const Color color = curve(u);
    if (color.a <= 0.001f) return std::nullopt;
    // The zoom falls from 10 at u = 0 to 0.2 at u = 1.
    return DotFlash{1.0f / (0.1f + 4.9f * u), color};
}

}  // namespace zv
