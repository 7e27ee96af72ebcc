// What a frame costs with many objects that are switched off: it should not grow with them.
#include <benchmark/benchmark.h>

#include "base/clock.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

class Spinner : public Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 0.01f; }
};

// A frame of 100 live components beside `range(0)` inactive objects that each carry one.
void BM_FrameWithInactiveObjects(benchmark::State& state) {
    ManualClock clock;
    World world(clock);
    for (int i = 0; i < 100; ++i) world.CreateObject("live").AddComponent<Spinner>();
    Object& parked = world.CreateObject("parked");
    parked.SetActive(false);
    for (int64_t i = 0; i < state.range(0); ++i) parked.AddChild("off").AddComponent<Spinner>();
    world.Step(1.0 / 60);
    for (auto _ : state) {
        world.Step(1.0 / 60);
    }
    state.counters["inactive"] = double(state.range(0));
}
BENCHMARK(BM_FrameWithInactiveObjects)->Arg(0)->Arg(10000);

}  // namespace
}  // namespace zv
