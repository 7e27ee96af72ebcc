// The game's fixed interface colours: accents, neutrals, difficulties and judgements.
#pragma once

#include "engine/render/color.h"

#include <cstdint>
#include <string>

namespace zv::story {

// A 24-bit RGB value as an opaque colour.
[[nodiscard]] constexpr Color ColorFromRgb24(std::uint32_t v) {
    return Color{static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
                 static_cast<float>(v & 255) / 255.0f, 1.0f};
}

// "RRGGBBAA", each channel times 255 rounded half to even, as rich text wants it.
[[nodiscard]] std::string RichTextHex(const Color& color);

namespace DesignLang {
struct Color {
    static constexpr zv::Color orange = ColorFromRgb24(0xFF9731);
    static constexpr zv::Color blue = ColorFromRgb24(0x00CCFF);
    static constexpr zv::Color grey = ColorFromRgb24(0x8F8F8F);
    static constexpr zv::Color deepGrey = ColorFromRgb24(0x595959);
    static constexpr zv::Color discover = ColorFromRgb24(0x3FCBFF);
    static constexpr zv::Color invaded = ColorFromRgb24(0xFF6B6B);
    static constexpr zv::Color massive = ColorFromRgb24(0xEB88FF);
    static constexpr zv::Color zorvane = orange;
    static constexpr zv::Color decrypted = ColorFromRgb24(0xFFFFFF);
    static constexpr zv::Color received = ColorFromRgb24(0x85FF5A);
    static constexpr zv::Color lost = invaded;
};
}  // namespace DesignLang

}  // namespace zv::story
