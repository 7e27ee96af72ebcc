// Animation curves: key frames with tangents, evaluated as cubic Hermite segments, with wrap modes at both ends.
#pragma once

#include <cstddef>
#include <vector>

namespace zv {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes in value per second. An infinite tangent makes the segment a step: the value holds, then jumps.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What the curve does before its first key and after its last.
enum class WrapMode { Clamp, Loop, PingPong };

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: 3s^2 - 2s^3 between the two keys.
    [[nodiscard]] static Curve EaseInOut(float t0, float v0, float t1, float v1);
    [[nodiscard]] static Curve Constant(float t0, float t1, float value);

    // Keys stay sorted by time; a key at the time of another replaces it. Returns the key's index.
    size_t AddKey(Keyframe key);
    size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void RemoveKey(size_t index);
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return keys_; }
    [[nodiscard]] size_t Size() const { return keys_.size(); }
    // Sets both tangents of every key to the slope through its neighbours (flat at the ends), as an editor's
    // "auto" keys do; `flatExtrema` keeps peaks and valleys flat so the curve never overshoots them.
    void SmoothTangents(bool flatExtrema = true);

    [[nodiscard]] float Evaluate(float time) const;

    // An empty curve has length 0 and evaluates to 0.
    [[nodiscard]] float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    [[nodiscard]] float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;

private:
    [[nodiscard]] float Wrap(float time) const;
    std::vector<Keyframe> keys_;
};

}  // namespace zv
