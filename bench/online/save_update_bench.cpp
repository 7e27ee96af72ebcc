// The client's side of one save update costs what the stash holds, not what the save holds: ten changed keys
// take the same time to send and confirm whether 50 or 5,000 keys are stored.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/save/kvdb.h"

namespace zv {
namespace {

constexpr int kChanged = 10;

void BM_SaveUpdate(benchmark::State& state) {
    KVDB kvdb;
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    for (int i = 0; i < state.range(0); ++i) stored["/stored/" + std::to_string(i)] = i;
    kvdb.ResolveServerCopy(stored);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < kChanged; ++i) kvdb.Upsert("/stored/" + std::to_string(i * 7), round * 100 + i);
        PendingUpload upload = kvdb.TakeUpload(false);
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        body["update_data"] = SaveMapToJson(upload.entries);
        body["eco_operation"] = {{"dp", 0}, {"navi", 0}};
        benchmark::DoNotOptimize(body.dump());
        kvdb.ConfirmUpload(upload);
    }
}
BENCHMARK(BM_SaveUpdate)->Arg(50)->Arg(5000);

}  // namespace
}  // namespace zv
