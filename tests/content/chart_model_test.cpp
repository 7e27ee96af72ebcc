/*
 * Parses short chart texts and checks what the chart then holds and does: which notes count as
 * doubles, where notes stand, how components are numbered, and how undo and redo replay a change.
 * Views are watched through RecordingPort, which writes a line to its log whenever a view is
 * placed, switched or dropped, so a test compares plain strings. A test sets the port on the chart
 * before components are started or restored. The port must outlive the views, since their
 * destructors still write to it.
 */
#include "chart_test_support.h"
#include "content/catalogue/difficulty.h"
#include "content/chart/chart_view_port.h"
#include "content/chart/line_components.h"
#include "content/chart/note_event.h"
#include "content/chart/beat_shift_event.h"
#include "content/chart/p_component_undo.h"
#include "content/chart/snake_event_group.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zv {
namespace {

using testing::Parse;

// The double dereference goes through the iterator and then through the stored note pointer.
// Nothing checks the range, so the index must be below the number of notes.
const NoteEvent& NoteAt(const Chart& chart, std::size_t index) {
    return **std::next(chart.noteEvents.begin(), static_cast<std::ptrdiff_t>(index));
}

struct DoubleCase {
    const char* notes;
    std::vector<std::pair<int, bool>> expected;  // pulse, CheckDouble
};

// E lines give edge notes and S lines sky notes; their first number picks tap (0) or link (1) and
// their last is the pulse. With taps at 100 and 102, pulse 101 counts as together although no note
// stands there, because it is one pulse from both, while 100 and 102 are too far from each other.
TEST(ChartCache, NotesCountTogetherOnlyBesideATap) {
    const DoubleCase cases[] = {
        // a tap and a link at one pulse, apart: both count, whichever came first
        {"E,0,0,2,100\nE,1,1,6,100\n", {{100, true}}},
        {"E,1,1,6,100\nE,0,0,2,100\n", {{100, true}}},
        // a tap and a link on one place: the tap alone
        {"S,0,6,4.5,100\nS,1,6,4.5,100\n", {{100, false}}},
        {"S,1,6,4.5,100\nS,0,6,4.5,100\n", {{100, false}}},
        // two links and no tap
        {"E,1,0,2,100\nE,1,1,6,100\n", {{100, false}}},
        // two taps one pulse apart, and two pulses apart
        {"E,0,0,2,100\nE,0,1,6,101\n", {{100, true}, {101, true}}},
        {"E,0,0,2,100\nE,0,1,6,102\n", {{100, false}, {101, true}, {102, false}}},
        // a snake head counts beside a tap
        {"E,0,0,2,100\nBeginSnake\nSQ,6,4,0,100\nSQ,7,4,0,900\nEndSnake\n", {{100, true}}},
    };
    for (const DoubleCase& c : cases) {
        const auto parser = Parse(std::string("InitBeat,120,4\n") + c.notes);
        for (const auto& [pulse, together] : c.expected) {
            EXPECT_EQ(parser->chart->chartCache.CheckDouble(pulse), together) << c.notes << " at " << pulse;
        }
        // A pulse far from every note answers false instead of failing.
        EXPECT_FALSE(parser->chart->chartCache.CheckDouble(5000));
    }
}

TEST(ChartCache, TheExemptChartDrawsNoDoubles) {
    // Track and difficulty must both match; either one alone exempts nothing.
    EXPECT_TRUE(IsDoubleHighlightExempt("s/wintercube", EDifficulty::Chaotic));
    EXPECT_FALSE(IsDoubleHighlightExempt("s/wintercube", EDifficulty::Massive));
    EXPECT_FALSE(IsDoubleHighlightExempt("s/other", EDifficulty::Chaotic));
    const auto parser = Parse("InitBeat,120,4\nE,0,0,2,100\nE,0,1,6,100\n");
    // The flag is set after parsing, when both taps are already counted, so it has to act when
    // CheckDouble is asked.
    parser->chart->chartCache.suppressDoubles = true;
    EXPECT_FALSE(parser->chart->chartCache.CheckDouble(100));
}

TEST(ChartModel, DepthOfAPulseScalesWithTheSpeedFactor) {
    const auto parser = Parse("InitBeat,120,4\n");
    parser->chart->hiSpeedMultiplier = 0.7f;
    // The 2.0 is the time of pulse 20160 in seconds: four beats of 5040 pulses at half a second
    // each. Without speed changes the unscaled depth equals that time.
    EXPECT_FLOAT_EQ(parser->chart->PulseToZ(20160), 2.0f * 90.0f * 0.7f);
}

TEST(ChartModel, EdgeNotesStandOnTheirEdge) {
    // The second number of an E line picks the edge and the third the place along it. The field is
    // 12 wide and 9 high, so 4.5 on edge 0 is halfway up and 6 on edge 2 halfway across.
    const auto parser = Parse("InitBeat,120,4\nE,0,0,4.5,0\nE,0,2,6,10\nE,0,1,3,20\nE,0,3,3,30\n");
    const Chart& chart = *parser->chart;
    EXPECT_FLOAT_EQ(NoteAt(chart, 0).X(), 0.0f);
    EXPECT_FLOAT_EQ(NoteAt(chart, 0).NormalizedY(), 0.5f);
    EXPECT_FLOAT_EQ(NoteAt(chart, 1).NormalizedX(), 0.5f);
    EXPECT_FLOAT_EQ(NoteAt(chart, 1).NormalizedY(), 1.0f);
    EXPECT_FLOAT_EQ(NoteAt(chart, 2).X(), 12.0f);
    EXPECT_FLOAT_EQ(NoteAt(chart, 3).Y(), 0.0f);
}

// Records what the components ask of the scene.
class RecordingPort final : public ChartViewPort {
public:
    // Holds its own text, because the lines for switching and dropping are written long after the
    // call that placed the view.
    struct Views final : PlacedViews {
        Views(RecordingPort& port, std::string what) : port(port), what(std::move(what)) {}
        ~Views() override { port.log.push_back("drop " + what); }
        void SetExtraActive(bool active) override { port.log.push_back(what + (active ? " shown" : " hidden")); }
        RecordingPort& port;
        std::string what;
    };
    std::unique_ptr<PlacedViews> Make(std::string what) {
        // Logged before the move, since a moved-from string has no content to rely on.
        log.push_back("place " + what);
        return std::make_unique<Views>(*this, std::move(what));
    }
    std::unique_ptr<PlacedViews> PlaceEdgeNote(const EdgedNoteEvent& n) override { return Make(fmt::format("edge {}", n.pulse)); }
    std::unique_ptr<PlacedViews> PlaceSkyNote(const SkyNoteEvent& n) override { return Make(fmt::format("sky {}", n.pulse)); }
    std::unique_ptr<PlacedViews> PlaceSnake(const SnakeEventGroup& s) override {
        return Make(fmt::format("snake {}{}", s.Head()->pulse, s.isTapHead ? " on a tap" : ""));
    }
    std::unique_ptr<PlacedViews> PlaceBars(const BarsComponent&) override { return Make("bars"); }
    std::unique_ptr<PlacedViews> PlaceBeatLines(BeatLinesComponent&) override { return Make("beat lines"); }
    std::vector<std::string> log;
};

TEST(ChartModel, StartPlacesEveryViewInOrderAndEndRemovesThemAndTheIndexes) {
    // The snake starts at 6,4 on pulse 10, exactly where the sky tap stands, which is why its view
    // is placed as "on a tap".
    const auto parser =
        Parse("InitBeat,120,4\nE,0,0,2,0\nS,0,6,4,10\nBeginSnake\nSQ,6,4,0,10\nSQ,7,4,0,900\nEndSnake\n");
    Chart& chart = *parser->chart;
    RecordingPort port;
    chart.viewPort = &port;
    chart.pSystem.Start();
    EXPECT_EQ(port.log, (std::vector<std::string>{"place bars", "place edge 0", "place sky 10", "place snake 10 on a tap"}));

    port.log.clear();
    // The second note is the sky tap. Hiding it must switch its existing view off, neither
    // dropping it nor placing another.
    NoteEvent& sky = **std::next(chart.noteEvents.begin());
    sky.SetHidden(true);
    EXPECT_TRUE(sky.Hidden());
    EXPECT_EQ(port.log, std::vector<std::string>{"sky 10 hidden"});

    port.log.clear();
    chart.pSystem.End();
    EXPECT_EQ(port.log, (std::vector<std::string>{"drop bars", "drop edge 0", "drop sky 10", "drop snake 10 on a tap"}));
    // These lists hold pointers to components, so their entries have to go when the components
    // end.
    EXPECT_TRUE(chart.noteEvents.empty());
    EXPECT_TRUE(chart.snakes.empty());
    EXPECT_TRUE(chart.musicTimeZ.BeatShifts().empty());
    EXPECT_FALSE(chart.chartCache.CheckDouble(0));
}

TEST(ChartModel, ComponentsAreNumberedInTheOrderTheyCame) {
    const auto parser = Parse("InitBeat,120,4\nE,0,0,2,0\nE,0,1,2,0\n");
    std::vector<int> ids;
    for (const auto& [id, component] : parser->chart->pSystem.components()) ids.push_back(id);
    // The InitBeat line takes the first two numbers, the second for its beat shift, so notes begin
    // at 3. The history test below depends on this numbering. nid is the last number given out,
    // not the next one.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(parser->chart->pSystem.nid, 4);
}

TEST(ChartHistory, UndoAndRedoReplayThroughTheSteps) {
    RecordingPort port;  // outlives the chart, whose components still hold views at the end
    const auto parser = Parse("InitBeat,120,4\nE,0,0,2,0\n");
    Chart& chart = *parser->chart;
    chart.viewPort = &port;
    PComponentUndo history;
    history.pSystem = &chart.pSystem;

    // Deleting component 3, the note.
    history.EnterRecording("delete", 3);
    // Recordings do not nest. The refused call must leave the first one open, because the deletion
    // that follows is still recorded in it.
    EXPECT_THROW(history.EnterRecording("again", 3), GameSystemException);
    chart.pSystem.Take(3)->OnDisable();
    history.ExitRecording();
    EXPECT_EQ(chart.pSystem.Find(3), nullptr);

    port.log.clear();
    history.Undo();
    // Undo must enable the restored note as well as store it again; the logged placing proves that
    // it did.
    ASSERT_NE(chart.pSystem.Find(3), nullptr);
    EXPECT_EQ(port.log, std::vector<std::string>{"place edge 0"});
    port.log.clear();
    history.Redo();
    EXPECT_EQ(chart.pSystem.Find(3), nullptr);
    EXPECT_EQ(port.log, std::vector<std::string>{"drop edge 0"});

    // Editing component 2 in place: undo swaps in the copy from before, redo the edited one.
    history.Undo();
    history.EnterRecording("retempo", 2);
    // The cast is unchecked and holds only because component 2 is the beat shift made by InitBeat.
    static_cast<BeatShiftEvent*>(chart.pSystem.Find(2))->bpm = 60;
    history.ExitRecording();
    // Undoing the deletion just before left a step to redo, so the list is empty here only because
    // recording cleared it.
    EXPECT_TRUE(history.redo.empty());  // a new record ends the redo history
    history.Undo();
    // Looked up anew after each step, since undo and redo swap in another copy and an earlier
    // pointer would not show it.
    EXPECT_DOUBLE_EQ(static_cast<BeatShiftEvent*>(chart.pSystem.Find(2))->bpm, 120);
    history.Redo();
    EXPECT_DOUBLE_EQ(static_cast<BeatShiftEvent*>(chart.pSystem.Find(2))->bpm, 60);

    // An unknown component number gives out_of_range, while using the history out of turn gives
    // GameSystemException.
    EXPECT_THROW(history.EnterRecording("missing", 99), std::out_of_range);
    PComponentUndo empty;
    EXPECT_THROW(empty.Undo(), GameSystemException);
}

}  // namespace
}  // namespace zv
