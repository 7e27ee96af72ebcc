// The song list's ordering of a long catalogue.
#include "front/select/select_rules.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zv::front {
namespace {

std::vector<SongMeta::Item> Catalogue(int tracks) {
    std::vector<SongMeta::Item> items(static_cast<size_t>(tracks));
    for (int i = 0; i < tracks; ++i) {
        SongMeta::Item& item = items[size_t(i)];
        item.address = "s/track" + std::to_string(i);
        item.title = "Track " + std::to_string((i * 7919) % tracks);
        item.charts = {{.difficulty = EDifficulty::Massive, .level = 1 + (i * 31) % 16}};
        item.updateVersion = {1 + i % 4, i % 7, 0};
    }
    return items;
}

void BM_OrderByDifficulty(benchmark::State& state) {
    const std::vector<SongMeta::Item> items = Catalogue(int(state.range(0)));
    std::vector<Entry> entries;
    MaskMap masks;
    for (const SongMeta::Item& item : items) {
        entries.push_back(&item);
        if (item.address.size() % 2 == 0) masks[item.address] = 0b111;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(OrderEntries(entries, {ESortBy::Difficulty, true, EDifficulty::Massive, &masks, nullptr}));
    }
}
BENCHMARK(BM_OrderByDifficulty)->Arg(30)->Arg(1000);

}  // namespace
}  // namespace zv::front
