// A culling step costs what lies in its window and what it switches, not what it holds: the same sliding window
// over lists of 1,000 to 1,000,000 items takes about the same time per step, and at a fixed list the time follows
// the window. (A step re-asserts every item inside the window, so an item its owner switched off comes back.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/util/dimensional_culler.h"

namespace zv {
namespace {

struct Note {
    Segment dimension;
    bool active = false;
    [[nodiscard]] Segment Dimension() const { return dimension; }
    [[nodiscard]] bool Active() const { return active; }
    void SetActive(bool on) { active = on; }
};

// Items one hundredth of a second apart, each visible for two seconds: about 200 inside at any point.
constexpr float kSpacing = 0.01f;
constexpr float kVisible = 2.0f;
constexpr float kFrame = 1.0f / 60.0f;

void BM_CullStep(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Note> notes(count);
    DimensionalCuller<Note> culler;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * kSpacing;
        notes[i].dimension = {t, t + kVisible};
        culler.Add(notes[i]);
    }
    culler.Cull(0.0f);
    float point = 0.0f;
    const float span = static_cast<float>(count) * kSpacing;
    for (auto _ : state) {
        point += kFrame;
        if (point > span) point = 0.0f;
        culler.Cull(point);
        benchmark::DoNotOptimize(culler.ActiveCount());
    }
    state.counters["active"] = static_cast<double>(culler.ActiveCount());
}
BENCHMARK(BM_CullStep)->RangeMultiplier(10)->Range(1'000, 1'000'000);

void BM_CullStepByWindow(benchmark::State& state) {
    constexpr std::size_t kCount = 100'000;
    const float visible = static_cast<float>(state.range(0)) * kSpacing;
    std::vector<Note> notes(kCount);
    DimensionalCuller<Note> culler;
    for (std::size_t i = 0; i < kCount; ++i) {
        const float t = static_cast<float>(i) * kSpacing;
        notes[i].dimension = {t, t + visible};
        culler.Add(notes[i]);
    }
    culler.Cull(0.0f);
    float point = 0.0f;
    for (auto _ : state) {
        point += kFrame;
        if (point > static_cast<float>(kCount) * kSpacing) point = 0.0f;
        culler.Cull(point);
        benchmark::DoNotOptimize(culler.ActiveCount());
    }
    state.counters["active"] = static_cast<double>(culler.ActiveCount());
}
BENCHMARK(BM_CullStepByWindow)->RangeMultiplier(10)->Range(10, 10'000);

void BM_Rebuild(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<Note> notes(count);
    DimensionalCuller<Note> culler;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * kSpacing;
        notes[i].dimension = {t, t + kVisible};
        culler.Add(notes[i]);
    }
    for (auto _ : state) {
        culler.SetDirty();
        culler.Cull(1.0f);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Rebuild)->RangeMultiplier(10)->Range(1'000, 100'000)->Complexity();

}  // namespace
}  // namespace zv
