#include "content/chart/power_curve.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace zv {

float PowerCurve::Evaluate(float x) const {
    return (1.0f - alpha) * x + alpha * std::pow(x, order);
}

float PowerCurve::Integrate(float x) const {
    return alpha / (order + 1.0f) * std::pow(x, order + 1.0f) + (1.0f - alpha) * 0.5f * x * x;
}

std::string PowerCurve::ToString() const {
    return fmt::format("PowerCurve {{ order = {}, alpha = {} }}", order, alpha);
}

}  // namespace zv

std::size_t std::hash<zv::PowerCurve>::operator()(const zv::PowerCurve& curve) const noexcept {
    // Seeded with a constant of its own so that a curve and a pair of floats of equal value hash apart.
    std::size_t seed = 0x5043u;
    for (const float value : {curve.order, curve.alpha}) {
        seed ^= std::hash<float>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
    }
    return seed;
}
