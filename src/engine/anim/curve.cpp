/*
 * Evaluates key frames as cubic segments. Evaluate first folds the time into the key range through
 * Wrap, then finds the two keys around it by binary search and blends them in Hermite. The search
 * relies on keys_ being sorted by time, which the constructor and AddKey ensure.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    // Infinity would turn the blend below into NaN or infinity, so a step is handled apart; the
    // jump comes when Evaluate moves on to the next key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second while s runs from 0 to 1, hence the factor span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Unlike AddKey, this keeps keys with equal times, in their given order; Evaluate starts the
    // following segment from the last of them.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

size_t Curve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
    } else {
        at = keys_.insert(at, key);
    }
    return size_t(at - keys_.begin());
}

void Curve::RemoveKey(size_t index) {
    if (index < keys_.size()) keys_.erase(keys_.begin() + std::ptrdiff_t(index));
}

void Curve::SmoothTangents(bool flatExtrema) {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            const Keyframe& prev = keys_[i - 1];
            const Keyframe& next = keys_[i + 1];
            // The product is also zero when a neighbour has the same value, so the ends of a
            // plateau count as extrema and stay flat.
            const bool extremum = (keys_[i].value - prev.value) * (next.value - keys_[i].value) <= 0.0f;
            if (!(flatExtrema && extremum) && next.time > prev.time) {
                slope = (next.value - prev.value) / (next.time - prev.time);
            }
        }
        keys_[i].inTangent = slope;
        keys_[i].outTangent = slope;
    }
}

float Curve::Wrap(float time) const {
    const float start = StartTime();
    const float end = EndTime();
    const float length = end - start;
    if (!(length > 0.0f)) return start;
    // A time exactly at the end is clamped, so a looping curve still returns its last key there.
    const WrapMode mode = time < start ? preWrap : time > end ? postWrap : WrapMode::Clamp;
    switch (mode) {
        case WrapMode::Clamp: return std::clamp(time, start, end);
        case WrapMode::Loop: {
            float local = std::fmod(time - start, length);
            // fmod keeps the sign of its first argument. For keys from 1 to 3, time 0.5 gives
            // -0.5, then 1.5, and so samples at 2.5.
            if (local < 0.0f) local += length;
            return start + local;
        }
        case WrapMode::PingPong: {
            float local = std::fmod(time - start, 2.0f * length);
            if (local < 0.0f) local += 2.0f * length;
            // The second half of the double length runs backwards: for keys from 1 to 3, time 4
            // gives local 3, folded to 1, and samples at 2.
            return start + (local <= length ? local : 2.0f * length - local);
        }
    }
    return time;
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float t = Wrap(time);
    if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;  // NaN: wrapping an infinite time
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key after t; the segment runs from the key before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // The two returns above leave t strictly between the first and last key times, so next is
    // neither begin nor end.
    return Hermite(*(next - 1), *next, t);
}

}  // namespace zv
