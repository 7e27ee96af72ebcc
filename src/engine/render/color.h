// Colours as four floats, and the packed form that vertices carry.
#pragma once

#include <cstdint>
#include <string_view>

namespace zv {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    // "#RRGGBB" or "#RRGGBBAA"; white when the text is not a colour.
    static Color Hex(std::string_view hex);
    [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] uint32_t Packed() const;  // RGBA8, red in the lowest byte
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static Color Lerp(const Color& x, const Color& y, float t);
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kBlack{0, 0, 0, 1};

}  // namespace zv
