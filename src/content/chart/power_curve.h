// The shape of a scroll-speed change: how much of the speed difference is reached at a given progress through the
// change (Evaluate), and the area under that shape from the start (Integrate), which gives the depth travelled.
// Progress runs from 0 at the change's start to 1 at its end. All arithmetic is single precision.
#pragma once

#include <cstddef>
#include <string>

namespace zv {

struct PowerCurve {
    float order = 2.0f;  // exponent of the curved part
    float alpha = 0.0f;  // weight of the curved part: 0 a straight line, 1 a pure power curve

    [[nodiscard]] float Evaluate(float x) const;
    [[nodiscard]] float Integrate(float x) const;
    [[nodiscard]] std::string ToString() const;  // "PowerCurve { order = 2, alpha = 0.5 }"

    friend bool operator==(const PowerCurve&, const PowerCurve&) = default;
};

}  // namespace zv

template <>
struct std::hash<zv::PowerCurve> {
    std::size_t operator()(const zv::PowerCurve& curve) const noexcept;
};
