// Colour gradients: colour keys and alpha keys along 0..1, blended or held, as life gauges and particle trails use.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace zv {

struct ColourKey {
    float time = 0.0f;
    glm::vec3 colour{1.0f};
};

struct AlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // each key's value holds from the key before it up to the key itself
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas, GradientMode mode = GradientMode::Blend);

    // From `a` at 0 to `b` at 1, alpha included.
    [[nodiscard]] static Gradient Between(const glm::vec4& a, const glm::vec4& b);

    // Outside the keys the nearest key holds. No colour keys is white; no alpha keys is opaque.
    [[nodiscard]] glm::vec4 Evaluate(float time) const;

    void SetKeys(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas);
    [[nodiscard]] const std::vector<ColourKey>& ColourKeys() const { return colours_; }
    [[nodiscard]] const std::vector<AlphaKey>& AlphaKeys() const { return alphas_; }

    GradientMode mode = GradientMode::Blend;

private:
    std::vector<ColourKey> colours_;
    std::vector<AlphaKey> alphas_;
};

}  // namespace zv
