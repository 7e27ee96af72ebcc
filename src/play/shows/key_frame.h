// Animated values of a stage show over song time: keys of one kind (float, colour or two-vector), each shaping
// the approach from the key before it with its own curve over 0..1.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zv::shows {

enum class ValueType { Float = 0, Color = 1, Vector2 = 2 };

// The default approach: an ease in and out with flat ends, 3s^2 - 2s^3.
[[nodiscard]] float SmoothBlend(float s);
using BlendCurve = std::function<float(float)>;
[[nodiscard]] BlendCurve DefaultBlend();

template <class T>
struct KeyOf {
    KeyOf(float atTime = 0.0f, T keyValue = T{}, BlendCurve curve = DefaultBlend())
        : time(atTime), value(keyValue), blendCurve(std::move(curve)) {}
    float time;
    T value;
    BlendCurve blendCurve;  // empty: hold the previous value until this key's time
};
using Key = KeyOf<float>;
using KeyColor = KeyOf<glm::vec4>;
using KeyVector2 = KeyOf<glm::vec2>;

struct KeyFrame {
    ValueType valueType = ValueType::Float;
    std::vector<Key> keys;
    std::vector<KeyColor> keysColor;
    std::vector<KeyVector2> keysVector2;

    [[nodiscard]] float EvaluateFloat(float t) const;
    [[nodiscard]] glm::vec4 EvaluateColor(float t) const;
    [[nodiscard]] glm::vec2 EvaluateVector2(float t) const;

    // The value of the key frame's own kind as T; another T than the kind throws std::logic_error, a kind outside
    // the three gives T's default.
    template <class T>
    [[nodiscard]] T Evaluate(float t) const {
        switch (valueType) {
        case ValueType::Float:
            if constexpr (std::is_same_v<T, float>) return EvaluateFloat(t);
            break;
        case ValueType::Color:
            if constexpr (std::is_same_v<T, glm::vec4>) return EvaluateColor(t);
            break;
        case ValueType::Vector2:
            if constexpr (std::is_same_v<T, glm::vec2>) return EvaluateVector2(t);
            break;
        default:
            return T{};
        }
        throw std::logic_error("a key frame asked for a value of another kind than its keys");
    }

    // The pair of keys around t among n keys: previous p and current c (both 0 when n is 0 or 1).
    static void GetKeys(const std::vector<float>& times, float t, int& currentKey, int& previousKey);

    // Helpers to author curves in code.
    static KeyFrame Floats(std::vector<Key> keys);
    static KeyFrame Vectors(std::vector<KeyVector2> keys);
};

}  // namespace zv::shows
