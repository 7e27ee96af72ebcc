/*
 * Keeps colour and alpha keys in two separate lists and samples each by time. SetKeys() sorts
 * both, which the binary search in Sample() depends on, and Evaluate() joins the two results into
 * one colour.
 */
#include "engine/anim/gradient.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value none, Get get) {
    if (keys.empty()) return none;
    // NaN takes the first key here, as it would defeat the comparisons below.
    if (std::isnan(time) || time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // The time now lies strictly between the first and last keys, so a key before `next` exists
    // and is earlier than `time`; the division below cannot be by zero.
    auto next = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // With Fixed keys at 0, 0.5 and 1, a time of 0.2 gives the key at 0.5.
    if (mode == GradientMode::Fixed || next->time == time) return get(*next);
    const Key& prev = *(next - 1);
    const float s = (time - prev.time) / (next->time - prev.time);
    return get(prev) + (get(*next) - get(prev)) * s;
}

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas, GradientMode gradientMode)
    : mode(gradientMode) {
    SetKeys(std::move(colours), std::move(alphas));
}

Gradient Gradient::Between(const glm::vec4& a, const glm::vec4& b) {
    return Gradient({{0.0f, glm::vec3(a)}, {1.0f, glm::vec3(b)}}, {{0.0f, a.a}, {1.0f, b.a}});
}

void Gradient::SetKeys(std::vector<ColourKey> colours, std::vector<AlphaKey> alphas) {
    colours_ = std::move(colours);
    alphas_ = std::move(alphas);
    SortKeys(colours_);
    SortKeys(alphas_);
}

glm::vec4 Gradient::Evaluate(float time) const {
    const glm::vec3 rgb = Sample(colours_, time, mode, glm::vec3(1.0f), [](const ColourKey& k) { return k.colour; });
    const float alpha = Sample(alphas_, time, mode, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb, alpha};
}

}  // namespace zv
