// The axis that a slider or a scroll bar slides along, and how a finger on it maps to a value.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

namespace zv {

class RectTransform;

enum class SlideDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

namespace slide_axis {

[[nodiscard]] inline bool Vertical(SlideDirection d) {
    return d == SlideDirection::BottomToTop || d == SlideDirection::TopToBottom;
}
[[nodiscard]] inline bool Reversed(SlideDirection d) {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}
[[nodiscard]] inline int Axis(SlideDirection d) {
    return Vertical(d) ? 1 : 0;
}

// A press on the handle keeps the handle where the finger took it: the offset along the axis from the handle's
// centre. A press elsewhere (or with no handle) gives nothing, and the value jumps to the finger.
[[nodiscard]] std::optional<float> GrabOffset(const RectTransform* handle, glm::vec2 screen, SlideDirection direction);

// Where the finger lies along `area`, 0 to 1 from the direction's start, for a handle that covers `handleShare`
// of the area (0 for a slider's point-like handle) and was taken `grabOffset` from its centre. Nothing when the
// finger cannot be placed or the area has no span left.
[[nodiscard]] std::optional<float> Fraction(const RectTransform& area, glm::vec2 screen, SlideDirection direction,
                                            float grabOffset, float handleShare);

}  // namespace slide_axis
}  // namespace zv
