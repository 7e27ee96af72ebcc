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

// The bottom number: the score's margin over the mode's target, hidden (nullopt) below it or in a mode with no
// target. `myBest` is the target of MyBest.
[[nodiscard]] std::optional<int> BorderMargin(BottomDisplayMode mode, int score, int myBest);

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

// The end-of-chart word's blink: it flickers in from `appearTime` and flickers out before `disappearTime`, at 30
// steps a second, on the effect's own clock `t`.
[[nodiscard]] bool ApFcTextVisible(float t, float appearTime, float disappearTime);
inline constexpr float kApFcBurstTime = 1.1f;     // when the corner and background cones fire
inline constexpr float kApFcSwitchTime = 0.93f;   // when the word turns to its final form
inline constexpr float kApFcDisappearTime = 4.2f;
inline constexpr float kApFcAppearTime = 0.3f;

// The score as the display writes it: seven digits.
[[nodiscard]] std::string ScoreText(int score);

}  // namespace zv
