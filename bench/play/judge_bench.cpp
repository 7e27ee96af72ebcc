// The cost of a judging frame (touch pump, judging, lapses, score) with ten fingers down, for a short and a long
// chart of equal density: the judge visits only what is near the judge clock, so the two should cost alike.
#include <benchmark/benchmark.h>

#include <string>

#include "content/chart/chart.h"
#include "content/chart/parsa_zorv.h"
#include "play/judge/judge_session.h"

namespace zv {
namespace {

constexpr int kTicksPerNote = 840;  // 120 a minute: 12 notes a second, with a snake every 40 notes

std::unique_ptr<Chart> DenseChart(int notes) {
    std::string text = "InitBeat,120,4\n";
    for (int i = 0; i < notes; ++i) {
        const int tick = 5040 + i * kTicksPerNote;
        text += (i % 3 == 0 ? "S,1," : "S,0,") + std::to_string(1 + i % 10) + ",4.5," + std::to_string(tick) + "\n";
        if (i % 40 == 0) {
            text += "BeginSnake\nSQ,6,3,0," + std::to_string(tick) + "\nSQ,7,3,0," + std::to_string(tick + 5040) +
                    "\nEndSnake\n";
        }
    }
    ParsaZorv parser;
    parser.Execute(text);
    return std::move(parser.chart);
}

struct Clocks final : JudgeClocks {
    float song = 0.0f;
    [[nodiscard]] float JudgeTime() const override { return song; }
    [[nodiscard]] double InputNow() const override { return song; }
};

struct Host final : JudgeHost {
    int life = 1'000'000;
    void AddHP(EJudgeResult, float) override {}
    void AddHPSpecial(int) override {}
    void ActivateAPFCEffect(bool) override {}
    [[nodiscard]] bool IsSongPlaying() const override { return true; }
};

void BM_JudgeFrame(benchmark::State& state) {
    auto chart = DenseChart(static_cast<int>(state.range(0)));
    Clocks clocks;
    Host host;
    JudgeSession session(*chart, clocks, host, [](glm::vec2 p) { return p; }, {});
    std::vector<TouchEvent> downs;
    for (int id = 1; id <= 10; ++id) downs.push_back({TouchPhase::Began, id, static_cast<float>(id), 4.5f, 20.0});
    clocks.song = 20.0f;
    session.Pump(downs);
    // Judge the middle of the chart, going round the same second so the long chart is not run out.
    const float start = 20.0f;
    float t = start;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        if (t > start + 1.0f) t = start;
        clocks.song = t;
        session.Pump({});
    }
}
BENCHMARK(BM_JudgeFrame)->Arg(500)->Arg(20000);

}  // namespace
}  // namespace zv
