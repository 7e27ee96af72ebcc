/*
 * Works out how a note or snake looks from its own fields, the play's style switches and the chart
 * cache's answer on doubles; nothing is stored or drawn here. Edge and space notes start from an
 * ordinary template that a special style may replace, while a snake's head and body are chosen
 * separately. The cull windows turn a view's depth into the camera depths that show it.
 */
#include "content/chart/note_view_rules.h"

#include "content/catalogue/game_constants.h"
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/snake_event_group.h"

namespace zv {
namespace {

constexpr float kLinkHintBrightness = 0.4f;

// Returns the plain choice unless a special style applies, and links keep it in any case. The TSL
// test comes second so that it overwrites a CV choice. A specialTSL of 2 picks kTsl[1], TslS;
// values outside 1 to 3 must not reach the array. Both styles use specialMember, so a double tap
// loses its multi template there.
TemplateChoice WithSpecialStyles(TemplateChoice plain, const NoteEvent& note, bool tap, NoteTemplate specialMember,
                                 NoteStyleSwitches switches) {
    TemplateChoice choice = plain;
    if (switches.allowCVNotes && note.specialCV && tap) choice = {NoteStyleKind::SpecialCV, specialMember};
    if (switches.tslNotes && tap && note.specialTSL >= 1 && note.specialTSL <= 3) {
        constexpr NoteStyleKind kTsl[] = {NoteStyleKind::TslT, NoteStyleKind::TslS, NoteStyleKind::TslL};
        choice = {kTsl[note.specialTSL - 1], specialMember};
    }
    return choice;
}

}  // namespace

TemplateChoice ChooseEdgeNoteTemplate(const EdgedNoteEvent& note, NoteStyleSwitches switches) {
    const bool tap = note.kind != LINK;
    TemplateChoice plain{NoteStyleKind::Normal, NoteTemplate::Link};
    if (tap) plain.member = note.chart->chartCache.CheckDouble(note.pulse) ? NoteTemplate::TapMulti : NoteTemplate::Tap;
    return WithSpecialStyles(plain, note, tap, NoteTemplate::Tap, switches);
}

TemplateChoice ChooseSkyNoteTemplate(const SkyNoteEvent& note, NoteStyleSwitches switches) {
    const bool tap = note.kind != LINK;
    TemplateChoice plain{NoteStyleKind::Normal, NoteTemplate::SpaceLink};
    if (tap) plain.member = note.highlightForDouble() ? NoteTemplate::SpaceTapMulti : NoteTemplate::SpaceTap;
    return WithSpecialStyles(plain, note, tap, NoteTemplate::SpaceTap, switches);
}

SnakeLook ChooseSnakeLook(const SnakeEventGroup& snake, NoteStyleSwitches switches) {
    const SnakeHead head = DescribeSnakeHead(snake);
    SnakeLook look;
    if (head.isTapHead) {
        look.head = SnakeHeadView::None;
    } else {
        look.head = (switches.allowCVNotes && head.specialCV) ? SnakeHeadView::SpecialCV : SnakeHeadView::Standard;
        look.headMultiShine = snake.Head() != nullptr && snake.chart->chartCache.CheckDouble(snake.Head()->pulse);
    }
    // The CV material is tested first, so a CV snake that starts on a tap has no head view but
    // still gets the CV body. Without either case the body stays Template.
    if (switches.allowCVNotes && head.specialCV) {
        look.body = SnakeBodyMaterial::SpecialCV;
    } else if (head.isTapHead) {
        look.body = head.multi ? SnakeBodyMaterial::MultiTapHead : SnakeBodyMaterial::TapHead;
    }
    return look;
}

// The far plane gives the begin and the near plane the end, as the camera's depth grows towards
// the view. With z 100, near 1 and far 50 the window is 41 to 108.
CullWindow DepthWindow(float z, float nearPlane, float farPlane) {
    return {z - (farPlane + kCullMargin), z - (nearPlane - kCullMargin)};
}

CullWindow ShortDepthWindow(float z, float farPlane) { return {z - (farPlane + kCullMargin), z - kShortCullEnd}; }

// The nearest point opens the window and the farthest closes it, so a long view stays until its
// tail has passed. Depths 100 to 140 with near 1 and far 50 give 41 to 148.
CullWindow SpanDepthWindow(float nearestZ, float farthestZ, float nearPlane, float farPlane) {
    return {nearestZ - (farPlane + kCullMargin), farthestZ - (nearPlane - kCullMargin)};
}

float HintLineBrightness(const SkyNoteEvent& note) { return note.kind == LINK ? kLinkHintBrightness : 1.0f; }

}  // namespace zv
