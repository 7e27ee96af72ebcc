// The rules by which the play's view port draws a chart's notes, kept apart from the scene so they can be
// tested: which template of which note style a note takes, how a snake's head and body look, and the depth
// window in which each view is shown.
#pragma once

#include "content/catalogue/rgba.h"

namespace zv {

class EdgedNoteEvent;
class SkyNoteEvent;
class SnakeEventGroup;

// The style a template comes from: the skin's note style, the special CV style, or one of the three TSL styles.
enum class NoteStyleKind { Normal, SpecialCV, TslT, TslS, TslL };
enum class NoteTemplate { Tap, Link, TapMulti, SpaceTap, SpaceLink, SpaceTapMulti };

struct TemplateChoice {
    NoteStyleKind style = NoteStyleKind::Normal;
    NoteTemplate member = NoteTemplate::Tap;
    friend bool operator==(const TemplateChoice&, const TemplateChoice&) = default;
};

// Decided once a play: whether special CV and TSL notes are drawn in their special styles.
struct NoteStyleSwitches {
    bool allowCVNotes = false;
    bool tslNotes = false;
};

// A link, a double tap or a tap of the note style; a CV tap in the CV style when allowed; a TSL tap in its TSL
// style when TSL notes are on, which wins over the rest.
[[nodiscard]] TemplateChoice ChooseEdgeNoteTemplate(const EdgedNoteEvent& note, NoteStyleSwitches switches);
[[nodiscard]] TemplateChoice ChooseSkyNoteTemplate(const SkyNoteEvent& note, NoteStyleSwitches switches);

enum class SnakeHeadView { None, SpecialCV, Standard };  // None: the snake starts on a tap
enum class SnakeBodyMaterial { SpecialCV, MultiTapHead, TapHead, Template };
struct SnakeLook {
    SnakeHeadView head = SnakeHeadView::Standard;
    SnakeBodyMaterial body = SnakeBodyMaterial::Template;
    bool headMultiShine = false;  // a head of its own, at a pulse with other notes
};
[[nodiscard]] SnakeLook ChooseSnakeLook(const SnakeEventGroup& snake, NoteStyleSwitches switches);

// Camera depths between which a view is shown, the end excluded.
struct CullWindow {
    float begin = 0.0f;
    float end = 0.0f;
};
inline constexpr float kCullMargin = 9.0f;      // depth units beyond the camera's planes
inline constexpr float kShortCullEnd = 6.5f;    // fakes and snake heads go half a unit before the judge line
[[nodiscard]] CullWindow DepthWindow(float z, float nearPlane, float farPlane);
[[nodiscard]] CullWindow ShortDepthWindow(float z, float farPlane);
[[nodiscard]] CullWindow SpanDepthWindow(float nearestZ, float farthestZ, float nearPlane, float farPlane);

// Hint lines of space notes: dimmer for links. A double space link's shine takes this colour (alpha 0 as
// authored).
[[nodiscard]] float HintLineBrightness(const SkyNoteEvent& note);
inline constexpr Rgba kMultiSpaceLinkShine = Rgba::FromBytes(255, 231, 68, 0);

}  // namespace zv
