// The standard easing curves: a shape from 0 to 1 over a normalised time, as tweens, fades and slides use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Spring,
    Count
};

// What a tween uses when no ease is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve at normalised time t. Every curve gives exactly 0 at 0 and 1 at 1; back, elastic and spring leave
// [0, 1] in between. Linear clamps t to [0, 1]; the others take t as it is, so a ratio above 1 overshoots.
[[nodiscard]] float Evaluate(Ease ease, float t);

// start + (end - start) * curve(t): the form that slides and fades call directly.
[[nodiscard]] float EaseBetween(Ease ease, float start, float end, float t);

// "OutQuad" and so on, for data and logs.
[[nodiscard]] std::string_view EaseName(Ease ease);
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace zv
