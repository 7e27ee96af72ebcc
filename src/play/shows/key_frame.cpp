/*
 * Finds a value at a given time by picking the two keys around it and mixing them with the later
 * key's curve. GetKeys picks the pair, and one template mixes all three kinds. Keys must be sorted
 * by time, since the search stops at the first later one.
 */
#include "play/shows/key_frame.h"

#include <algorithm>

namespace zv::shows {

float SmoothBlend(float s) { return s * s * (3.0f - 2.0f * s); }

BlendCurve DefaultBlend() { return BlendCurve(&SmoothBlend); }

void KeyFrame::GetKeys(const std::vector<float>& times, float t, int& currentKey, int& previousKey) {
    const int n = static_cast<int>(times.size());
    int p = n > 0 ? n - 1 : 0;
    for (int k = 1; k < n; ++k) {
        // Strictly later, so a key becomes the previous one at its own time: times 0, 2, 5 at t =
        // 2 give previous 1, current 2. At t = 9 both are 2.
        if (times[static_cast<std::size_t>(k)] > t) {
            p = k - 1;
            break;
        }
    }
    previousKey = p;
    currentKey = p + 1 < n ? p + 1 : p;
}

namespace {

template <class T>
T EvaluateKeys(const std::vector<KeyOf<T>>& keys, float t, T empty) {
    if (keys.empty()) return empty;
    std::vector<float> times;
    times.reserve(keys.size());
    for (const KeyOf<T>& key : keys) times.push_back(key.time);
    int c = 0;
    int p = 0;
    KeyFrame::GetKeys(times, t, c, p);
    const KeyOf<T>& prev = keys[static_cast<std::size_t>(p)];
    const KeyOf<T>& cur = keys[static_cast<std::size_t>(c)];
    float w = 0.0f;
    if (t <= prev.time) {
        w = 0.0f;
    } else if (t >= cur.time) {
        w = 1.0f;
    } else {
        // Here prev.time < t < cur.time, so the divisor is above 0 even when keys share a time.
        w = cur.blendCurve ? cur.blendCurve((t - prev.time) / (cur.time - prev.time)) : 0.0f;
    }
    // The clamp cuts off a curve that overshoots, so the result stays between the two values.
    return prev.value + std::clamp(w, 0.0f, 1.0f) * (cur.value - prev.value);
}

}  // namespace

float KeyFrame::EvaluateFloat(float t) const { return EvaluateKeys(keys, t, 0.0f); }
glm::vec4 KeyFrame::EvaluateColor(float t) const { return EvaluateKeys(keysColor, t, glm::vec4(0, 0, 0, 1)); }
glm::vec2 KeyFrame::EvaluateVector2(float t) const { return EvaluateKeys(keysVector2, t, glm::vec2(0)); }

KeyFrame KeyFrame::Floats(std::vector<Key> keys) {
    KeyFrame frame;
    frame.valueType = ValueType::Float;
    frame.keys = std::move(keys);
    return frame;
}

KeyFrame KeyFrame::Vectors(std::vector<KeyVector2> keys) {
    KeyFrame frame;
    frame.valueType = ValueType::Vector2;
    frame.keysVector2 = std::move(keys);
    return frame;
}

}  // namespace zv::shows
