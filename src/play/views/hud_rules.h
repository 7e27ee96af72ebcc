// What the play's display shows, as plain rules: the combo and bottom numbers with their shine, the offset and
// early/late hints, the progress bar and the beat pulse. The display components only apply these.
#pragma once

#include "engine/render/color.h"

#include <optional>
#include <string>

namespace zv {

enum class BottomDisplayMode;

// Colour of the digits while they shine (`shineSecond` counts down from 0.12 s): all perfect so far glows blue,
// full combo green, otherwise white; the alpha falls with the shine.
[[nodiscard]] Color ShineColor(float shineSecond, bool isFc, bool isAp);
inline constexpr float kShineSeconds = 0.12f;

// The combo shows from 2 on, its lowest four digits.
[[nodiscard]] std::optional<std::string> ComboText(int combo);

// The bottom number: the score's margin over the mode's target (negative once the target is out of reach), or
// nothing in a mode with no target. `myBest` is the target of MyBest.
[[nodiscard]] std::optional<int> BorderMargin(BottomDisplayMode mode, int score, int myBest);

// Where the digits of a number go: digit k (least significant first) of n shown digits sits at x = 1.05 (n - 1 -
// 2k), so the number is centred; a number longer than the renderers shows its lowest digits at the places of its
// full length. A negative number shows nothing.
inline constexpr int kMaxDigitRenderers = 8;
struct DigitLayout {
    int count = 0;  // digits of the number (n)
    int shown = 0;  // renderers in use, min(n, renderers)
    int digits[kMaxDigitRenderers] = {};
    float x[kMaxDigitRenderers] = {};
};
[[nodiscard]] DigitLayout LayoutDigits(int number, int renderers);

struct OffsetHintLook {
    std::string text;  // rich text
    Color color;
};
// The hint of one ranked hit, `offsetMs` positive when late; nothing beyond 100 ms.
[[nodiscard]] std::optional<OffsetHintLook> OffsetHintOf(int offsetMs);

// A hint's alpha at `progress` (0 at its burst, 1 gone): early/late fades by the cube, the offset by the square.
[[nodiscard]] float EarlyLateAlpha(float progress, float fromAlpha);
[[nodiscard]] float OffsetHintAlpha(float progress, float fromAlpha);

// The progress bar's length: what is left of the song. A song without a clip runs over 2048 s.
[[nodiscard]] float ProgressScale(double songTime, std::optional<double> clipLength);

// The judge lines' beat pulse: 1 on the beat, fading to 0 before the next.
[[nodiscard]] float BeatPulse(float drawTime, float bpm);

inline constexpr float kApFcBurstTime = 1.1f;     // when the corner and background cones fire
inline constexpr float kApFcSwitchTime = 0.93f;   // when the word turns to its final form
inline constexpr float kApFcDisappearTime = 4.2f;
inline constexpr float kApFcAppearTime = 0.3f;

// The judge-ground lines' grey levels while the end-of-chart effect runs, at effect time t: (near, far); a key
// that is not rewritten at this moment is nothing. Outside the effect's window nothing changes.
struct GroundKeys {
    std::optional<float> nearKey;
    std::optional<float> farKey;
};
struct GroundTiming {
    float w = 1.1f, x = 0.5f, y = 0.5f, z = 0.5f;  // start, rise, turn, fall
    float nearV = 0.7f;
    float multiplier = 0.8f;
};
[[nodiscard]] std::optional<GroundKeys> JudgeGroundKeysAt(float t, const GroundTiming& timing = {});

// The glow's flipbook at effect time t over `timeRange`: none outside it; else the two frames' rectangles (x, y,
// width, height in texture fractions) and the blend between them.
// The end effect's dot flash at particle time `t`: shown while its u = (t - start) / duration lies in 0..1 and
// its colour there has any alpha; the dots' zoom is 1 / (0.1 + 4.9 u), from large dots to a fine mesh.
struct DotFlash {
    float zoom;
    Color color;
};
using ColorCurve = Color (*)(float u);
[[nodiscard]] Color DotFlashColor(float u);  // the scene's curve: in quickly, held, out
[[nodiscard]] std::optional<DotFlash> DotFlashAt(float t, ColorCurve curve = DotFlashColor, float start = 1.3f,
                                                 float duration = 1.3f);

struct FlipbookFrame {
    float interpolate;
    float rect1[4];
    float rect2[4];
};
[[nodiscard]] std::optional<FlipbookFrame> ApFcGlowAt(float t, int rows = 5, int cols = 5, float from = 0.43f,
                                                     float to = 1.63f);

// The end-of-chart word at effect time t: hidden, its flash form (0), its first form (1) or its final form (2).
[[nodiscard]] std::optional<int> ApFcTextForm(float t, float appearTime, float switchTime, float disappearTime);

// The text printer: whether child `child` of 2n shows at `timeline` (children n.. are the highlighted forms).
[[nodiscard]] bool PrinterChildShown(int child, int n, float timeline, float blinkTime, float keepTime);

// The tutorial's score glitch: the bound of its random numbers for a score limit.
[[nodiscard]] int ScoreGlitchBound(int scoreLimit);

// The scrolling ruler's texture offset after one frame.
[[nodiscard]] float RulerStep(float timer, float dt, float speed);

// The score as the display writes it: seven digits.
[[nodiscard]] std::string ScoreText(int score);

}  // namespace zv
