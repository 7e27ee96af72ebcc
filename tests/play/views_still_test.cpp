/*
 * Renders the middle of a dense chart offscreen under a manual clock, then bounds the draw calls,
 * the active notes and the heap allocations of a warm frame. The parsed chart becomes shared and
 * goes into the play field together with a spectrum analyser that has already processed some
 * music. The field is then stepped through the last third of a second before the measured moment,
 * with judgements fed in, so that effects are under way when the counts are read. Setup has to
 * come before the first step, and the chart's system is started before the stepping and ended
 * last.
 */
#include "content/chart/chart.h"
#include "content/chart/note_event.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/snake_event_group.h"
#include "engine/host/host.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/audio/audio_filter.h"
#include "play/audio/spectrum_analyser.h"
#include "play/views/chart_view_resources.h"
#include "play/views/play_field.h"
#include "play/dense_chart.h"
#include "allocation_counter.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderable.h"
#include "play/views/note_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>
#include <fmt/format.h>
#include <string>

namespace zv {
namespace {

TEST(PlayFieldStill, TheMiddleOfADenseChartDrawsInFewBatches) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    auto host = Host::Create(options, error);
    ASSERT_TRUE(host) << error;
    World& world = host->GetWorld();

    ParsaZorv parser;
    parser.Execute(testing::DenseChart(100));
    std::shared_ptr<Chart> chart(std::move(parser.chart));
    chart->hiSpeedMultiplier = 1.0f;

    Object& cameraObject = world.CreateObject("Field camera");
    auto& field = cameraObject.AddComponent<PlayField>();
    PlayFieldOptions settings;
    settings.noteEffectStyle = 0;
    settings.clipSeconds = 42.0;
    // Music for the spectrum displays: a few partials with a falling top.
    PFBAnalyzer spectrum;
    // Two interleaved channels of 16384 frames. The loop below writes the even indices, so the
    // second channel stays at zero.
    std::vector<float> music(2 * 16384);
    for (int f = 0; f < 16384; ++f) {
        float v = 0.0f;
        // Partial h sounds at 110 * h Hz with amplitude 0.3 / h: the 24th lies at 2640 Hz and
        // 0.0125.
        for (int h = 1; h <= 24; ++h) v += std::sin(6.2831853f * 110.0f * float(h) * float(f) / 48000.0f) * 0.3f / float(h);
        music[size_t(f) * 2] = v;
    }
    audio::FilterBuffer buffer;
    buffer.samples = music;
    spectrum.Process(buffer);
    // The settings carry a plain pointer, so the analyser has to outlive the stepping below.
    settings.spectrum = &spectrum;
    field.Setup(chart, settings);
    chart->pSystem.Start();

    const float middle = 20.0f;
    // What the judge would have done by now: notes before the draw time are hidden, the snake across it held.
    for (NoteEvent* note : chart->noteEvents)
        if (note->ToTimeFloat() < middle) note->SetHidden(true);
    for (SnakeEventGroup* snake : chart->snakes) {
        const float head = (*snake->begin())->ToTimeFloat();
        const float tail = (*std::prev(snake->end()))->ToTimeFloat();
        // The start is inclusive and the end exclusive: a snake from 18 to 22 counts as held at
        // 20, one that ends at exactly 20 does not.
        snake->happy = head <= middle && middle < tail;
    }
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 20; ++i) {
        // Runs from 19.65 to about 19.97, two frames short of the measured moment.
        const float t = middle - 0.35f + float(i) * frame;
        field.Step(t, frame, true);
        for (NoteEvent* note : chart->noteEvents) {
            const float nt = note->ToTimeFloat();
            // The half-open window gives a note to a single frame. The last condition keeps out
            // notes just before 19.65, which the first frame's window would otherwise reach.
            if (nt >= t - frame && nt < t && nt >= middle - 0.35f) {
                field.OnJudged(*note, EJudgeResult::Decrypted);
            }
        }
        host->Frame(frame);
    }
    // Requested before the last frame, so that the picture shows the measured moment.
    if (const char* out = std::getenv("ZV_STILL_PNG")) host->RequestScreenshot(out);
    field.Step(middle, frame, true);
    host->Frame(frame);
    EXPECT_FALSE(host->LastScreenshotError());

    const auto& render = world.Service<RenderSystem>();
    EXPECT_LE(render.LastDrawCalls(), 40);
    if (std::getenv("ZV_STILL_PNG")) fmt::print("draw calls {}\n", render.LastDrawCalls());
    // The lower bound proves that the low draw count does not come from an empty field; the upper
    // one proves that most of the chart is culled.
    EXPECT_GT(field.Resources().CullerZ().ActiveCount(), 10u);
    EXPECT_LT(field.Resources().CullerZ().ActiveCount(), chart->noteEvents.size() / 4);

    // Once warm, a frame of the field allocates nothing: its step and its drawing.
    DrawList list;
    DrawContext context{list, *field.FieldCamera(), 1280, 720};
    // Three unmeasured rounds let the buffers grow to their working size. The measured loop goes
    // on from i = 3, so time runs forward without a jump.
    for (int i = 0; i < 3; ++i) {
        list.Clear();
        field.Step(middle + float(i) * frame, frame, true);
        field.Field()->Draw(context);
    }
    long allocations = 0;
    {
        testing_support::AllocationScope scope;
        for (int i = 3; i < 6; ++i) {
            list.Clear();
            field.Step(middle + float(i) * frame, frame, true);
            field.Field()->Draw(context);
        }
        // Read while the scope is still open; the expectation stays outside it, so the test
        // library's own allocations are not counted.
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0);
    chart->pSystem.End();
}

}  // namespace
}  // namespace zv
