// Speed of text layout: 200 labels laid out afresh, the same labels standing still behind the cache, shrinking,
// and drawing new glyphs into the atlas.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <variant>

#include "engine/text/font_collection.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/layout_cache.h"
#include "engine/text/standard_fonts.h"
#include "engine/text/text_layouter.h"

namespace zv::text {
namespace {

// The sample texts cycle through five kinds, so 200 labels hold forty of each, and the item rates
// below multiply by this same number.
constexpr int kLabels = 200;

// The atlas is built from the fonts, and the layouter from both. Members are destroyed in reverse
// order, so each goes before what it was built from; keep this order when adding fields. texts[i]
// belongs with styles[i].
struct Bench {
    FontCollection fonts;
    StandardFamilies families;
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<TextLayouter> layouter;
    std::vector<std::string> texts;
    std::vector<TextStyle> styles;
};

// Builds the fonts and sample labels on the first call and hands the same object to every later
// caller. Benchmarks call it before their timed loop, so font loading isn't measured, but they
// share one atlas: glyphs drawn into it by one benchmark are still there for the next.
Bench& World() {
    static const std::unique_ptr<Bench> bench = [] {
        auto b = std::make_unique<Bench>();
        auto loaded = LoadStandardFamilies(b->fonts, SystemFontReader());
        // The result holds either the families or an error message; without fonts nothing here can
        // be measured, so the message is thrown.
        if (auto* error = std::get_if<std::string>(&loaded)) throw std::runtime_error(*error);
        b->families = std::get<StandardFamilies>(loaded);
        b->atlas = std::make_unique<GlyphAtlas>(b->fonts);
        b->layouter = std::make_unique<TextLayouter>(b->fonts, *b->atlas);
        // A screenful: spaced labels, figures, song titles, a line of prose with tags, and Japanese.
        for (int i = 0; i < kLabels; ++i) {
            switch (i % 5) {
                case 0:
                    b->texts.push_back(fmt::format("DETECTED {}", i));
                    b->styles.push_back({.family = b->families.heading, .size = 28.0f, .tracking = 0.2f});
                    break;
                case 1:
                    // Padded with zeros to seven digits: label 1 reads 0005017 and label 196, the
                    // last of this kind, 0983332.
                    b->texts.push_back(fmt::format("{:07}", i * 5017));
                    b->styles.push_back({.family = b->families.heading, .size = 96.0f});
                    break;
                case 2:
                    b->texts.push_back(fmt::format("Glass Meridian {}", i));
                    b->styles.push_back({.family = b->families.prose, .size = 44.0f, .shrinkToFit = true});
                    break;
                case 3:
                    b->texts.push_back(
                        fmt::format("The signal is <b>clear</b> today, <color=#FF9731>{}</color>. "
                                    "Shall we <link=listen>listen</link>?",
                                    i));
                    b->styles.push_back({.family = b->families.prose, .size = 32.0f});
                    break;
                default:
                    b->texts.push_back(fmt::format("信号は今日も明瞭です {}", i));
                    b->styles.push_back({.family = b->families.prose, .size = 32.0f});
                    break;
            }
        }
        return b;
    }();
    return *bench;
}

void LayOut200Labels(benchmark::State& state) {
    Bench& b = World();
    std::vector<TextLayout> layouts(kLabels);
    // An untimed pass over the same labels does the first-time work, so the loop measures repeated
    // layout only. Each label keeps its own output slot, which is refilled with the same text
    // every round.
    for (int i = 0; i < kLabels; ++i) b.layouter->Layout(b.texts[i], b.styles[i], 520.0f, 120.0f, layouts[i]);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) b.layouter->Layout(b.texts[i], b.styles[i], 520.0f, 120.0f, layouts[i]);
        benchmark::DoNotOptimize(layouts.back().quads.data());
    }
    // One item is one label, so the reported rate is labels per second.
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(LayOut200Labels)->Unit(benchmark::kMicrosecond);

void StandingLabelsThroughTheCache(benchmark::State& state) {
    Bench& b = World();
    LayoutCache cache(*b.layouter);
    // The cache is new for this run, so it is filled here with exactly the arguments the loop
    // repeats. A different size or style in the loop would measure layout instead of lookup.
    for (int i = 0; i < kLabels; ++i) cache.Get(b.texts[i], b.styles[i], 520.0f, 120.0f);
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) benchmark::DoNotOptimize(cache.Get(b.texts[i], b.styles[i], 520.0f, 120.0f));
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(StandingLabelsThroughTheCache)->Unit(benchmark::kMicrosecond);

void ShrinkTightLabels(benchmark::State& state) {
    Bench& b = World();
    TextLayout layout;
    // This one style replaces the stored ones for all 200 texts, and the 240 by 60 box is less
    // than half as wide as the 520 used above, so long texts have to shrink from 44, with 20 as
    // the lower limit.
    TextStyle style{.family = b.families.prose, .size = 44.0f, .shrinkToFit = true, .minSize = 20.0f};
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) b.layouter->Layout(b.texts[i], style, 240.0f, 60.0f, layout);
        benchmark::DoNotOptimize(layout.size);
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(ShrinkTightLabels)->Unit(benchmark::kMicrosecond);

// New glyphs: each round draws `range` first-time glyphs into a fresh atlas.
void DrawNewGlyphs(benchmark::State& state, FamilyId (*family)(const Bench&), char32_t first) {
    Bench& b = World();
    // Forty code points from U'A' run from A to h, including the six signs between Z and a; from
    // U+4E00 they run to U+4E27.
    constexpr int kGlyphs = 40;
    for (auto _ : state) {
        // Building the empty atlas is left out of the time. It has to be new each round, or from
        // the second round on the glyphs would already be in it.
        state.PauseTiming();
        GlyphAtlas atlas(b.fonts);
        state.ResumeTiming();
        for (char32_t cp = first; cp < first + kGlyphs; ++cp) {
            // Choosing the face and finding the glyph's number are inside the timed part, so the
            // figure is for the whole way from a code point to a drawn glyph.
            const FaceChoice face = b.fonts.Choose(family(b), 0, cp);
            benchmark::DoNotOptimize(
                atlas.Get(GlyphKey{face.font, face.synthetic, b.fonts.Get(face.font).GlyphFor(cp)}));
        }
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}
// The family is passed as a function because this registration runs at program start, before
// World() has loaded any fonts; it is called only once the benchmark runs.
BENCHMARK_CAPTURE(
    DrawNewGlyphs, Latin, [](const Bench& b) { return b.families.prose; }, U'A')
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    DrawNewGlyphs, Cjk, [](const Bench& b) { return b.families.prose; }, U'\u4E00')
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv::text
