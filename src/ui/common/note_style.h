// The play's table of note looks, one entry per note colour style and per hit-effect style that the settings
// offer, the looks of the special notes, and the few interface colours that several screens share. The play reads
// the two style indices from the preferences and asks for the matching entries.
#pragma once

#include "engine/anim/curve.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zv {
class Object;
struct Material;
}  // namespace zv

namespace zv::ui {

using Template = Ref<Object>;  // an inactive prototype that views are cloned from
using MaterialPtr = std::shared_ptr<Material>;

struct NoteStyle {
    Template tap, link, spaceTap, spaceLink, tapMulti, spaceTapMulti, snake;
    std::vector<SpritePtr> holdLights;
    MaterialPtr snakeTapMaterial, snakeMultiTapMaterial;
};

struct NoteEffectStyle {
    Curve groundCurve, spaceCurve;
    float groundDuration = 0.5f, spaceDuration = 0.5f;  // seconds
    glm::vec3 groundEffectScale{1.0f}, spaceEffectScale{1.0f};
    int groundEffectGridColumn = 1, groundEffectGridRow = 1, spaceEffectGridColumn = 1, spaceEffectGridRow = 1;
    MaterialPtr groundSingleTap, groundMultiTap, groundLink, spaceSingleTap, spaceMultiTap, spaceLink;
};

struct SpecialNoteStyle {
    Template tap, spaceTap, snakeLH;
    MaterialPtr snakeMaterial;
};

struct TSLSpecialNoteStyles {
    SpecialNoteStyle T_Style, S_Style, L_Style;
    // Kinds 1, 2 and 3; any other kind has no special look.
    [[nodiscard]] const SpecialNoteStyle* ForKind(int kind) const;
};

class Style : public ComponentOf<Style> {
public:
    std::vector<NoteStyle> noteStyles;
    std::vector<NoteEffectStyle> noteEffectStyles;
    SpecialNoteStyle specialCV;
    TSLSpecialNoteStyles specialTSL;

    static constexpr int kDefaultNoteColorStyle = 2;   // "global_note_color_style"
    static constexpr int kDefaultNoteEffectStyle = 0;  // "global_note_effect_style"

    [[nodiscard]] static Style* Instance();
    // The entries of the stored indices. An index outside the table falls back to the default entry (or the
    // first), so a damaged preference still plays; none only while no style is registered or the table is empty.
    [[nodiscard]] static const NoteStyle* Note(int globalNoteColorStyle);
    [[nodiscard]] static const NoteEffectStyle* NoteEffect(int globalNoteEffectStyle);

    // Interface colours.
    static constexpr Color ColorThemeCyan{0x15 / 255.0f, 0xA1 / 255.0f, 0xC4 / 255.0f, 1.0f};
    static constexpr Color ColorHighlightBrown{0xC3 / 255.0f, 0x78 / 255.0f, 0x46 / 255.0f, 1.0f};
    static constexpr std::array<Color, 4> ColorDiff = {
        Color{0x3F / 255.0f, 0xCB / 255.0f, 1.0f, 1.0f}, Color{1.0f, 0x6B / 255.0f, 0x6B / 255.0f, 1.0f},
        Color{0xEB / 255.0f, 0x88 / 255.0f, 1.0f, 1.0f}, Color{1.0f, 0x97 / 255.0f, 0x31 / 255.0f, 1.0f}};

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace zv::ui
