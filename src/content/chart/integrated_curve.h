// A second family of speed-change shapes with the same two operations as PowerCurve. Speed changes use
// PowerCurve; these are kept for tools that describe shapes by kind.
#pragma once

#include <string_view>

namespace zv {

class BaseIntegratedCurve {
public:
    virtual ~BaseIntegratedCurve() = default;
    [[nodiscard]] virtual float Evaluate(float x) const = 0;
    [[nodiscard]] virtual float Integrate(float x) const = 0;
    [[nodiscard]] virtual std::string_view TypeName() const = 0;
    [[nodiscard]] float TotalShape() const { return Integrate(1.0f); }
};

class ConstantIC final : public BaseIntegratedCurve {
public:
    explicit ConstantIC(float value) : value(value) {}
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] float Integrate(float x) const override;
    [[nodiscard]] std::string_view TypeName() const override { return "ConstantIC"; }
    float value;
};

// The same values as PowerCurve{2, curvature}.
class QuadraticIC final : public BaseIntegratedCurve {
public:
    explicit QuadraticIC(float curvature) : curvature(curvature) {}
    [[nodiscard]] float Evaluate(float x) const override;
    [[nodiscard]] float Integrate(float x) const override;
    [[nodiscard]] std::string_view TypeName() const override { return "QuadraticIC"; }
    float curvature;
};

enum class IntegratedCurveID { Constant = 0, Quadratic = 1 };

// The kind of a curve; throws std::invalid_argument "Invalid curve type X!" for any other curve, or none.
[[nodiscard]] IntegratedCurveID KindOf(const BaseIntegratedCurve* curve);

}  // namespace zv
