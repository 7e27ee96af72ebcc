/*
 * Hands out references to colour tables held in function-local statics, built on first use and
 * unchanged afterwards, so callers can keep a palette without copying it. Both lookups that take a
 * number map an unknown one to a fixed entry, which spares callers a failure path.
 */
#include "play/views/note_palette.h"

#include <array>

namespace zv {
namespace {

// A row's position is its style number, so a row inserted in the middle renumbers those after it.
// The colours are positional too: tap, link, multi, snake, snakeHeld, outline.
const std::array<NoteStylePalette, kNoteColorStyles>& Palettes() {
    static const std::array<NoteStylePalette, kNoteColorStyles> kPalettes{{
        {"Signal", Color::Hex("#3FD2FF"), Color::Hex("#E58CFF"), Color::Hex("#FFE744"), Color::Hex("#FF9731"),
         Color::Hex("#FFC27A"), Color::Hex("#F4F6FF")},
        {"Ember", Color::Hex("#FF6B6B"), Color::Hex("#FFB35C"), Color::Hex("#FFF07A"), Color::Hex("#FF4FA3"),
         Color::Hex("#FF9CCB"), Color::Hex("#FFF4E8")},
        {"Station", Color::Hex("#2FC6F2"), Color::Hex("#C46BFF"), Color::Hex("#FFE744"), Color::Hex("#FF9731"),
         Color::Hex("#FFB45E"), Color::Hex("#F4F6FF")},
        {"Aurora", Color::Hex("#5CFFB8"), Color::Hex("#7A9CFF"), Color::Hex("#FFE744"), Color::Hex("#15A1C4"),
         Color::Hex("#8EF0FF"), Color::Hex("#F4FFF9")},
    }};
    return kPalettes;
}

// Indexes the table above without a check, so it must stay below kNoteColorStyles.
constexpr int kDefaultStyle = 2;

}  // namespace

const NoteStylePalette& NotePaletteOf(int noteColorStyle) {
    const auto& palettes = Palettes();
    // The test comes before the cast: -1 and 4 both give style 2, while -1 cast to size_t would
    // index far past the array.
    if (noteColorStyle < 0 || noteColorStyle >= kNoteColorStyles) return palettes[kDefaultStyle];
    return palettes[static_cast<size_t>(noteColorStyle)];
}

const NoteStylePalette& SpecialCVPalette() {
    static const NoteStylePalette kCV{"CV",
                                      Color::Hex("#FF3D6E"),
                                      Color::Hex("#FF3D6E"),
                                      Color::Hex("#FFE744"),
                                      Color::Hex("#FF3D6E"),
                                      Color::Hex("#FF8FAE"),
                                      Color::Hex("#1A0010")};
    return kCV;
}

const NoteStylePalette& SpecialTSLPalette(int kind) {
    static const std::array<NoteStylePalette, 3> kTSL{{
        {"T", Color::Hex("#FFD23F"), Color::Hex("#FFD23F"), Color::Hex("#FFF3B0"), Color::Hex("#FFD23F"),
         Color::Hex("#FFF3B0"), Color::Hex("#3A2A00")},
        {"S", Color::Hex("#9DFF5C"), Color::Hex("#9DFF5C"), Color::Hex("#E4FFC9"), Color::Hex("#9DFF5C"),
         Color::Hex("#E4FFC9"), Color::Hex("#102A00")},
        {"L", Color::Hex("#B58CFF"), Color::Hex("#B58CFF"), Color::Hex("#E8DBFF"), Color::Hex("#B58CFF"),
         Color::Hex("#E8DBFF"), Color::Hex("#1A0A3A")},
    }};
    // Kinds count from 1 and the array from 0, so 3 gives index 2 (L); 0 or 4 gives index 0 (T).
    return kTSL[static_cast<size_t>(kind < 1 || kind > 3 ? 0 : kind - 1)];
}

}  // namespace zv
