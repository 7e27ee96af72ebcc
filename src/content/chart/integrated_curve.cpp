/*
 * Evaluates two curve shapes and their integrals from 0 to x in closed form, and maps a curve
 * object to its kind.
 */
#include "content/chart/integrated_curve.h"

#include <stdexcept>
#include <string>

namespace zv {

float ConstantIC::Evaluate(float /*x*/) const {
    return value;
}
float ConstantIC::Integrate(float x) const {
    return value * x;
}

float QuadraticIC::Evaluate(float x) const {
    return (curvature * x + (1.0f - curvature)) * x;
}
float QuadraticIC::Integrate(float x) const {
    // The antiderivative of Evaluate, zero at x = 0; curvature 0.5 gives about 0.1667 + 0.25 =
    // 0.4167 at x = 1.
    return (curvature * 0.33333334f * x + (1.0f - curvature) * 0.5f) * x * x;
}

IntegratedCurveID KindOf(const BaseIntegratedCurve* curve) {
    if (dynamic_cast<const ConstantIC*>(curve) != nullptr) return IntegratedCurveID::Constant;
    if (dynamic_cast<const QuadraticIC*>(curve) != nullptr) return IntegratedCurveID::Quadratic;
    const std::string name = curve == nullptr ? std::string("null") : std::string(curve->TypeName());
    throw std::invalid_argument("Invalid curve type " + name + "!");
}

}  // namespace zv
