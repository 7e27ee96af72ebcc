/*
 * Checks how parsed notes and snakes are turned into a choice of look, and how depth windows are
 * worked out. Short chart texts go through Parse, the first note or snake is taken from the
 * resulting chart, and a Choose function combines it with style switches into a plain value that
 * is compared. The window functions need no chart and are checked on bare numbers.
 */
#include "chart_test_support.h"
#include "content/chart/note_event.h"
#include "content/chart/note_view_rules.h"
#include "content/chart/snake_event_group.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

using testing::Parse;

struct TemplateCase {
    const char* note;
    NoteStyleSwitches switches;
    TemplateChoice expected;
};

TEST(NoteViewRules, TemplatesByKindDoublesAndSpecialStyles) {
    const NoteStyleSwitches none{}, cv{true, false}, tsl{false, true}, both{true, true};
    // Two-line rows put both notes at pulse 0, so the second one turns the first into a double: a
    // lone E gives Tap, a pair gives TapMulti. A special style needs its own switch, and ECV with
    // kind 1 stays Normal even with cv on.
    const TemplateCase cases[] = {
        {"E,0,0,1,0", none, {NoteStyleKind::Normal, NoteTemplate::Tap}},
        {"E,1,0,1,0", none, {NoteStyleKind::Normal, NoteTemplate::Link}},
        {"E,0,0,1,0\nE,0,1,1,0", none, {NoteStyleKind::Normal, NoteTemplate::TapMulti}},
        {"ECV,0,0,1,0", none, {NoteStyleKind::Normal, NoteTemplate::Tap}},
        {"ECV,0,0,1,0", cv, {NoteStyleKind::SpecialCV, NoteTemplate::Tap}},
        {"ECV,1,0,1,0", cv, {NoteStyleKind::Normal, NoteTemplate::Link}},
        {"ETSL_S,0,0,1,0", tsl, {NoteStyleKind::TslS, NoteTemplate::Tap}},
        {"ETSL_L,0,0,1,0", both, {NoteStyleKind::TslL, NoteTemplate::Tap}},
        {"S,0,5,5,0", none, {NoteStyleKind::Normal, NoteTemplate::SpaceTap}},
        {"S,1,5,5,0", none, {NoteStyleKind::Normal, NoteTemplate::SpaceLink}},
        {"S,0,5,5,0\nE,0,1,1,0", none, {NoteStyleKind::Normal, NoteTemplate::SpaceTapMulti}},
        {"STSL_T,0,5,5,0", tsl, {NoteStyleKind::TslT, NoteTemplate::SpaceTap}},
        {"SCV,0,5,5,0", cv, {NoteStyleKind::SpecialCV, NoteTemplate::SpaceTap}},
    };
    for (const TemplateCase& c : cases) {
        const auto parser = Parse(std::string("InitBeat,120,4\n") + c.note + "\n");
        const NoteEvent* first = *parser->chart->noteEvents.begin();
        // The cast to SkyNoteEvent is unchecked, so each row must start with an E or S family
        // note.
        const TemplateChoice choice = dynamic_cast<const EdgedNoteEvent*>(first) != nullptr
                                          ? ChooseEdgeNoteTemplate(static_cast<const EdgedNoteEvent&>(*first), c.switches)
                                          : ChooseSkyNoteTemplate(static_cast<const SkyNoteEvent&>(*first), c.switches);
        EXPECT_EQ(choice, c.expected) << c.note;
    }
}

TEST(NoteViewRules, SnakesOnATapTakeTheTapHeadMaterial) {
    const auto onTap = Parse("InitBeat,120,4\nS,0,6,4,0\nBeginSnake\nSQ,6,4,0,0\nSQ,7,4,0,5000\nEndSnake\n");
    // The tap shares place (6,4) and pulse 0 with the first snake point, so the snake shows no
    // head of its own.
    const SnakeLook look = ChooseSnakeLook(**onTap->chart->snakes.begin(), {});
    EXPECT_EQ(look.head, SnakeHeadView::None);
    EXPECT_EQ(look.body, SnakeBodyMaterial::TapHead);

    // The E note at pulse 0 makes the tap under the snake a double.
    const auto multi =
        Parse("InitBeat,120,4\nS,0,6,4,0\nE,0,0,2,0\nBeginSnake\nSQ,6,4,0,0\nSQ,7,4,0,5000\nEndSnake\n");
    EXPECT_EQ(ChooseSnakeLook(**multi->chart->snakes.begin(), {}).body, SnakeBodyMaterial::MultiTapHead);

    const auto alone = Parse("InitBeat,120,4\nBeginSnake\nSQCV,6,4,0,0\nSQ,7,4,0,5000\nEndSnake\n");
    // With no tap beneath, the first point's SQCV style decides head and body, but only while the
    // CV switch is on.
    const SnakeLook own = ChooseSnakeLook(**alone->chart->snakes.begin(), {true, false});
    EXPECT_EQ(own.head, SnakeHeadView::SpecialCV);
    EXPECT_EQ(own.body, SnakeBodyMaterial::SpecialCV);
    EXPECT_EQ(ChooseSnakeLook(**alone->chart->snakes.begin(), {}).body, SnakeBodyMaterial::Template);
}

TEST(NoteViewRules, DepthWindows) {
    const CullWindow normal = DepthWindow(100.0f, 0.3f, 200.0f);
    EXPECT_FLOAT_EQ(normal.begin, 100.0f - 209.0f);
    EXPECT_FLOAT_EQ(normal.end, 100.0f + 8.7f);
    // This window closes 6.5 before the given position, while the normal one reaches 8.7 beyond
    // it.
    EXPECT_FLOAT_EQ(ShortDepthWindow(100.0f, 200.0f).end, 93.5f);
    const CullWindow span = SpanDepthWindow(10.0f, 50.0f, 0.3f, 200.0f);
    // A span uses the same margins, one at each end: 10 - 209 = -199 and 50 + 8.7 = 58.7.
    EXPECT_FLOAT_EQ(span.begin, -199.0f);
    EXPECT_FLOAT_EQ(span.end, 58.7f);
}

}  // namespace
}  // namespace zv
