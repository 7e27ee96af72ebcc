// A colour as four float channels from 0 to 1, written from the 0 to 255 values that content is authored in.
#pragma once

namespace zv {

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    [[nodiscard]] static constexpr Rgba FromBytes(int r, int g, int b, int a) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                static_cast<float>(a) / 255.0f};
    }
    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace zv
