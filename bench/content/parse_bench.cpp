// Parsing speed: a chart of 2,000 notes and one of 20,000 of the same mix and density. Parsing grows linearly,
// so the second should take about ten times the first.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"

namespace {

// Eight notes a second at 120 BPM, cycling through edge taps and links, space notes and a two-point snake, with
// a speed change every few bars; positions vary so the duplicate check has neighbours to look at.
std::string MakeChart(int notes) {
    std::string text = "Offset,0.05\nInitBeat,120,4\n";
    int written = 0;
    for (int i = 0; written < notes; ++i) {
        const int tick = i * 1260;  // a sixteenth
        const float pos = static_cast<float>((i * 7) % 90) / 10.0f;
        switch (i % 6) {
            case 0: text += fmt::format("E,0,{},{},{}\n", i % 4, pos, tick); break;
            case 1: text += fmt::format("E,1,{},{},{}\n", (i + 1) % 4, pos, tick); break;
            case 2: text += fmt::format("S,0,{},{},{}\n", pos + 1.0f, pos, tick); break;
            case 3: text += fmt::format("S,1,{},{},{}\n", 11.0f - pos, pos, tick); break;
            case 4:
                text += fmt::format("BeginSnake\nSQ,{},{},0,{}\nSQ,{},{},0,{}\nEndSnake\n", pos, pos, tick, pos + 1.0f,
                                    pos, tick + 630);
                break;
            default: text += fmt::format("SpeedChangeQ,{},0.5,1,1.5,0.3\n", tick / 10080.0 + 0.01); break;
        }
        if (i % 6 != 5) ++written;
    }
    return text;
}

void BM_ParseChart(benchmark::State& state) {
    const std::string text = MakeChart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zv::ParsaZorv parser;
        parser.Execute(text);
        // The double-note cache is built when first asked, as the play does when it places the notes.
        benchmark::DoNotOptimize(parser.chart->chartCache.CheckDouble(0));
        benchmark::DoNotOptimize(parser.chart->noteEvents.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseChart)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
