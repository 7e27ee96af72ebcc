/*
 * Builds view resources from short chart texts and checks what the views would draw: when each
 * note is inside its culling window, and which look and palette it gets. Place parses the text,
 * connects chart and resources and starts the chart; the tests then read the views or move the
 * cull position by hand. In these charts 10080 pulses are one second, which is 90 depth units.
 * Each test ends the chart while the resources it points to still exist.
 */
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/snake_event_group.h"
#include "play/views/chart_view_resources.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Both objects live on the heap, so moving a Placed leaves the addresses they hold of each other
// valid. Members are destroyed in reverse order: the resources go before the chart they were built
// from.
struct Placed {
    std::unique_ptr<Chart> chart;
    std::unique_ptr<ChartViewResources> resources;
};

Placed Place(const std::string& text, SpecialNoteSwitches switches = {}) {
    ParsaZorv parser;
    parser.Execute(text);
    Placed placed{std::move(parser.chart), nullptr};
    placed.resources = std::make_unique<ChartViewResources>(*placed.chart, switches, 2);
    // Camera, clip length and viewPort are set before Start, so anything that runs from Start
    // finds them filled in.
    placed.resources->camera = {0.3f, 90.0f};
    placed.resources->clipSeconds = 10.0;
    placed.chart->viewPort = placed.resources.get();
    placed.chart->pSystem.Start();
    return placed;
}

// Shown needs two things, an active window and a note that is not hidden. The notes lie at z 90
// and 180, and the cull position is moved in and out of their windows to prove that entering one
// does not clear the hidden state.
TEST(ChartViewResources, AJudgedNoteStaysHiddenWheneverItsWindowIsEntered) {
    auto placed = Place("InitBeat,120,4\nE,0,3,6,10080\nE,0,3,3,20160\n");
    auto& res = *placed.resources;
    ASSERT_EQ(res.EdgeNotes().size(), 2u);
    const float z = res.EdgeNotes()[0].z;  // one second: 90 units
    res.BeginFrame(0.0f);
    res.Cull(z - 10.0f);
    EXPECT_TRUE(res.EdgeNotes()[0].cull.Shown());
    // The view only has a const pointer to the note. Hiding it takes effect at once, without
    // another Cull.
    const_cast<NoteEvent*>(res.EdgeNotes()[0].note)->SetHidden(true);
    EXPECT_FALSE(res.EdgeNotes()[0].cull.Shown());
    res.Cull(z + 200.0f);  // left its window
    res.Cull(z - 10.0f);   // and back: the draw time moved back
    EXPECT_FALSE(res.EdgeNotes()[0].cull.Shown());
    // Hidden while outside its window, it stays hidden on entering.
    const_cast<NoteEvent*>(res.EdgeNotes()[1].note)->SetHidden(true);
    res.Cull(res.EdgeNotes()[1].z - 10.0f);
    EXPECT_TRUE(res.EdgeNotes()[1].cull.Active());
    EXPECT_FALSE(res.EdgeNotes()[1].cull.Shown());
    placed.chart->pSystem.End();
    for (const auto& view : res.EdgeNotes()) EXPECT_FALSE(view.cull.Shown());  // hidden at once
    res.Cull(z);
    EXPECT_EQ(res.CullerZ().Count(), 0u);  // and out of the cullers at the next cull, all in one pass
    EXPECT_EQ(res.CullerTime().Count(), 0u);
}

TEST(ChartViewResources, WindowsOfNotesFakesHeadsAndHintLines) {
    auto placed = Place("InitBeat,120,4\nE,0,3,6,10080\nEFAKE,0,3,6,20160\nS,1,6,4.5,10080\n"
                        "BeginSnake\nSQ,6,4.5,0,30240\nSQ,7,5,0,40320\nEndSnake\n");
    auto& res = *placed.resources;
    const auto& tap = res.EdgeNotes()[0];
    // A real tap stays until 8.7 units past its depth, while a fake and a snake's head leave 6.5
    // units before theirs.
    EXPECT_FLOAT_EQ(tap.cull.begin, tap.z - 99.0f);
    EXPECT_FLOAT_EQ(tap.cull.end, tap.z + 8.7f);
    const auto& fake = res.EdgeNotes()[1];
    EXPECT_FLOAT_EQ(fake.cull.end, fake.z - 6.5f);
    ASSERT_EQ(res.SnakeHeads().size(), 1u);
    EXPECT_FLOAT_EQ(res.SnakeHeads()[0].cull.end, res.SnakeHeads()[0].z - 6.5f);
    ASSERT_EQ(res.HintLines().size(), 1u);
    // This window is in seconds, not depth: pulse 10080, where the E and S notes meet, is at 1.0.
    // The snake's light window below is in seconds too, from pulse 30240 to 40320.
    EXPECT_FLOAT_EQ(res.HintLines()[0].cull.end, 1.0f);
    EXPECT_FLOAT_EQ(res.HintLines()[0].brightness, 0.4f);  // a link's line
    const auto& snake = res.Snakes()[0];
    EXPECT_FLOAT_EQ(snake.light.begin, 3.0f);
    EXPECT_FLOAT_EQ(snake.light.end, 4.0f);
    EXPECT_FALSE(snake.mesh.empty());
    // Bar lines every 2 s up to 10 s past the clip's end.
    int bars = 0;
    // A negative type marks a bar line. The clip is set to 10 s, so the lines cover 20 s, and one
    // every 2 s makes 10.
    for (const auto& bar : res.BarLines()) bars += bar.type < 0;
    EXPECT_EQ(bars, 10);
    placed.chart->pSystem.End();
}

TEST(ChartViewResources, SpecialStylesOnlyWhereTheSwitchesAllow) {
    const std::string text = "InitBeat,120,4\nECV,0,3,6,10080\nETSL_S,0,3,3,20160\nE,0,3,9,30240\n";
    {
        auto placed = Place(text, {false, false, false});
        // Palettes are compared by address, so each palette function must keep returning the same
        // object for the same skin.
        for (const auto& view : placed.resources->EdgeNotes()) EXPECT_EQ(view.palette, &NotePaletteOf(2));
        placed.chart->pSystem.End();
    }
    {
        auto placed = Place(text, {true, true, false});
        const auto& views = placed.resources->EdgeNotes();
        EXPECT_EQ(views[0].palette, &SpecialCVPalette());
        EXPECT_EQ(views[1].palette, &SpecialTSLPalette(2));
        EXPECT_EQ(views[2].palette, &NotePaletteOf(2));
        placed.chart->pSystem.End();
    }
    // A special style has no double member: a CV tap at a pulse with another note takes the CV style's tap when
    // CV notes are allowed, and the skin's double tap when they are not.
    const std::string doubled = "InitBeat,120,4\nECV,0,3,6,10080\nE,0,3,3,10080\n";
    for (const bool allowed : {false, true}) {
        auto placed = Place(doubled, {allowed, false, false});
        const auto& cv = placed.resources->EdgeNotes()[0];
        EXPECT_EQ(cv.look, allowed ? NoteLook::Tap : NoteLook::TapMulti) << allowed;
        EXPECT_EQ(cv.palette, allowed ? &SpecialCVPalette() : &NotePaletteOf(2)) << allowed;
        // The plain note is a double in both rounds; the switch changes only its CV partner.
        EXPECT_EQ(placed.resources->EdgeNotes()[1].look, NoteLook::TapMulti);
        placed.chart->pSystem.End();
    }
}

// The S note shares pulse and position with the snake's first section, so the tap serves as the
// head: tapHead is set and no separate head view is made.
TEST(ChartViewResources, ASimultaneousPairIsDrawnAsMultiAndASnakeOnATapHasNoHead) {
    auto placed = Place("InitBeat,120,4\nE,0,0,4.5,10080\nE,0,1,4.5,10080\nS,0,6,4.5,20160\n"
                        "BeginSnake\nSQ,6,4.5,0,20160\nSQ,7,5,0,30240\nEndSnake\n");
    auto& res = *placed.resources;
    EXPECT_EQ(res.EdgeNotes()[0].look, NoteLook::TapMulti);
    EXPECT_EQ(res.EdgeNotes()[1].look, NoteLook::TapMulti);
    EXPECT_TRUE(res.SnakeHeads().empty());
    ASSERT_EQ(res.Snakes().size(), 1u);
    EXPECT_TRUE(res.Snakes()[0].tapHead);
    placed.chart->pSystem.End();
}

}  // namespace
}  // namespace zv
