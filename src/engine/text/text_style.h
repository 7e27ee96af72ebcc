// How a piece of text is to be set: family, size, colour, alignment, spacing and what to do when it is too long.
#pragma once

#include <cstdint>
#include <limits>

namespace zv::text {

// Straight (not premultiplied) 8-bit colour.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

enum class HAlign : std::uint8_t { Left, Centre, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// What tags (or the style) did to a run of characters; glyph quads carry them too.
enum SpanFlags : std::uint16_t {
    kSpanBold = 1 << 0,
    kSpanItalic = 1 << 1,
    kSpanStrike = 1 << 2,
    kSpanSuperscript = 1 << 3,
    kSpanLink = 1 << 4,
};

// Index of a family in a FontCollection.
using FamilyId = std::uint16_t;

// The smallest size that stays legible on the 2560 x 1440 canvas; shrink-to-fit never goes below it by default.
inline constexpr float kMinimumReadableSize = 28.0f;

// A box side with no limit: the text never wraps (width) or never shrinks for height.
inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

struct TextStyle {
    FamilyId family = 0;
    float size = 40.0f;  // em size in canvas units
    Rgba8 color{};
    bool bold = false;  // as if the whole text were inside <b>
    bool italic = false;
    HAlign align = HAlign::Left;
    VAlign verticalAlign = VAlign::Top;
    float lineSpacing = 1.0f;  // multiplies the family's natural line height
    float tracking = 0.0f;     // extra space after each glyph, in em (the spaced capitals of labels use ~0.2)
    bool wrap = true;          // break lines to the box's width
    bool shrinkToFit = false;  // the largest size not above `size` (and not below `minSize`) that fits the box
    float minSize = kMinimumReadableSize;
    bool richText = true;         // read tags; when false every character shows as typed
    bool tabularFigures = false;  // digits of one width, so that a running score does not jitter
    bool carets = false;          // fill TextLayout::carets, for text being edited
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace zv::text
