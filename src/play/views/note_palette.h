// The colours and shapes of the note styles that the settings offer, and the special CV and TSL styles. Every
// style keeps the kinds apart by shape as well as colour: taps are solid bars and diamonds, links hollow and
// thinner, simultaneous notes double-edged in the multi colour, snakes lit bands.
#pragma once

#include "engine/render/color.h"

namespace zv {

enum class NoteLook : int { Tap = 0, Link = 1, TapMulti = 2, SnakeHead = 3 };

struct NoteStylePalette {
    const char* name;
    Color tap;
    Color link;
    Color multi;
    Color snake;
    Color snakeHeld;
    Color outline;
};

inline constexpr int kNoteColorStyles = 4;

// An index outside the styles falls back to the default style (2).
[[nodiscard]] const NoteStylePalette& NotePaletteOf(int noteColorStyle);

// The special styles: CV, and TSL kinds 1 (T), 2 (S), 3 (L).
[[nodiscard]] const NoteStylePalette& SpecialCVPalette();
[[nodiscard]] const NoteStylePalette& SpecialTSLPalette(int kind);

}  // namespace zv
