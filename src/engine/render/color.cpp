/*
 * Parses hex text into float colours, blends them, and packs them into the 32-bit form that
 * vertices carry. Text that cannot be read comes out as white, with no error raised.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::Hex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return kWhite;
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return kWhite;
        // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, or about 0.502. With six digits
        // alpha keeps its initial 1.
        channel[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

uint32_t Color::Packed() const {
    // Clamping first keeps an out-of-range channel from spilling into its neighbours' bits.
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

Color Color::Lerp(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace zv
