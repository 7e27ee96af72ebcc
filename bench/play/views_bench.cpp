// A frame of the note field (cull, snakes, shine, and the whole field drawn into a draw list) in the middle of a
// short and of a long chart of the same density: the two should cost about the same.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "engine/host/host.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderable.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "play/views/note_field.h"
#include "play/views/play_field.h"

namespace zv {
namespace {

// Notes every sixteenth at 150 BPM (10 a second) of all kinds, and a snake every four bars.
std::string EvenChart(int notes) {
    std::string text = "InitBeat,150,4\n";
    for (int i = 0; i < notes; ++i) {
        const int tick = i * 1260;
        switch (i % 8) {
            case 0: text += fmt::format("E,0,3,{},{}\n", 2 + i % 9, tick); break;
            case 1: text += fmt::format("S,0,{},{},{}\n", 2 + i % 8, 2 + i % 5, tick); break;
            case 2: text += fmt::format("E,1,{},{},{}\n", i % 2, 1 + i % 7, tick); break;
            case 3: text += fmt::format("S,1,{},{},{}\n", 3 + i % 6, 3 + i % 4, tick); break;
            case 4: text += fmt::format("E,0,0,4.5,{}\nE,0,1,4.5,{}\n", tick, tick); break;
            case 5:
                if (i % 64 == 5) {
                    text += fmt::format("BeginSnake\nSQ,4,3,0,{}\nSQ,6,5,0,{}\nSQ,8,4,0,{}\nEndSnake\n", tick,
                                        tick + 5040, tick + 10080);
                }
                break;
            default: text += fmt::format("E,0,2,{},{}\n", 2 + i % 9, tick); break;
        }
    }
    return text;
}

void FieldFrame(benchmark::State& state) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 320;
    options.height = 180;
    std::string error;
    auto host = Host::Create(options, error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    ParsaZorv parser;
    parser.Execute(EvenChart(static_cast<int>(state.range(0))));
    std::shared_ptr<Chart> chart(std::move(parser.chart));
    auto& field = host->GetWorld().CreateObject("Field").AddComponent<PlayField>();
    field.Setup(chart, {});
    chart->pSystem.Start();
    const float middle = static_cast<float>(state.range(0)) / 20.0f;  // half way through, 10 notes a second
    DrawList list;
    DrawContext context{list, *field.FieldCamera(), 1280, 720};
    float t = middle;
    for (auto _ : state) {
        list.Clear();
        field.Step(t, 1.0f / 60.0f, true);
        field.Field()->Draw(context);
        benchmark::DoNotOptimize(list.Vertices().data());
        t += 1.0f / 60.0f;
        if (t > middle + 5.0f) t = middle;
    }
    chart->pSystem.End();
}
BENCHMARK(FieldFrame)->Arg(500)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
