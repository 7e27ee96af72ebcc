// Speed of a standing interface screen: 200 images and 200 labels over one atlas, a frame at a time with and
// without drawing; and a scrolling recycling list of 1,000 rows. Reports the draw calls of a frame.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/host/host.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/recycling_list.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Creates an offscreen host with a hand-driven clock, so a frame advances by the step it is given
// and not by real time. A failed creation throws, as there would be nothing to time.
std::unique_ptr<Host> MakeHost(bool graphics) {
    HostOptions options;
    options.graphics = graphics;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    auto host = Host::Create(options, error);
    if (!host) throw std::runtime_error(error);
    return host;
}

// Returns the new object and not its rectangle, so that callers can add a widget to it or nest
// further boxes inside.
Object& Box(Object& parent, glm::vec2 at, glm::vec2 size) {
    Object& box = parent.AddChild("Box");
    auto& rect = box.AddComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return box;
}

// Fills sprites only when the host has a device, since the texture needs one. Without it the
// vector stays empty and the images keep their default sprite, while the layout and labels are the
// same in both cases.
void BuildScreen(Host& host, std::vector<SpritePtr>& sprites) {
    Object& canvas = host.GetWorld().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    if (host.Device()) {
        std::vector<uint32_t> pixels(64 * 64, 0xffffffffu);
        auto atlas = std::make_shared<Texture>(64, 64, TextureFormat::Rgba8, pixels.data());
        for (int i = 0; i < 4; ++i) {
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = atlas;
            // Each sprite takes a quarter of the texture: column i % 2, row i / 2 in whole
            // numbers. Sprite 1 gets (0.5, 0) to (1, 0.5) and sprite 3 gets (0.5, 0.5) to (1, 1).
            sprite->uv = {float(i % 2) * 0.5f, float(i / 2) * 0.5f, float(i % 2) * 0.5f + 0.5f,
                          float(i / 2) * 0.5f + 0.5f};
            sprite->size = {32, 32};
            sprite->border = {8, 8, 8, 8};
            sprites.push_back(sprite);
        }
    }
    for (int i = 0; i < 200; ++i) {
        // Twenty columns by ten rows, centred on the origin: cell 0 lies at (-1140, -585) and cell
        // 199 at (1140, 585). The steps of 120 and 130 leave a gap of 10 between cells.
        Object& cell = Box(canvas, {float(i % 20) * 120 - 1140, float(i / 20) * 130 - 585}, {110, 120});
        auto& image = cell.AddComponent<Image>();
        if (!sprites.empty()) image.sprite = sprites[size_t(i) % sprites.size()];
        image.type = i % 2 ? ImageType::Sliced : ImageType::Simple;
        auto& label = Box(cell, {0, 0}, {110, 40}).AddComponent<Label>();
        label.size = 28;
        // Every third label, 67 of the 200, mixes a Japanese character with its figures, so the
        // screen needs glyphs of both scripts.
        label.SetText(i % 3 ? fmt::format("No. {}", i) : fmt::format("夜{}", i));
    }
}

void BM_StandingScreen(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    auto host = MakeHost(drawing);
    std::vector<SpritePtr> sprites;
    BuildScreen(*host, sprites);
    // The first frames do the one-off work of a new screen; they are kept out of the timing so
    // that only the standing screen is measured.
    for (int i = 0; i < 3; ++i) host->Frame(kFrame);
    for (auto _ : state) host->Frame(kFrame);
    state.counters["drawCalls"] = double(host->GetWorld().Service<RenderSystem>().LastDrawCalls());
}
BENCHMARK(BM_StandingScreen)->Arg(0)->Arg(1)->ArgNames({"drawing"})->Unit(benchmark::kMicrosecond);

void BM_ScrollingRecyclingList(benchmark::State& state) {
    auto host = MakeHost(false);
    Object& canvas = host->GetWorld().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // With rows 120 high, the 1,200 high viewport shows about ten of the 1,000 rows at a time.
    Object& viewport = Box(canvas, {0, 0}, {900, 1200});
    viewport.AddComponent<Image>();
    auto& list = viewport.AddComponent<RecyclingList>();
    list.content = &viewport.AddChild("Content").AddComponent<RectTransform>();
    list.rowHeight = 120;
    list.count = [] { return 1000; };
    // Builds the fixed parts of a row. setItem finds the label through Child(0), so this box must
    // stay the row's first child.
    list.makeRow = [](Object& row) { Box(row, {0, 0}, {800, 100}).AddComponent<Label>(); };
    // Neighbouring indices get different texts, so a row reused for an index of the other parity
    // really has its label changed.
    list.setItem = [](Object& row, int index) {
        row.Child(0)->GetComponent<Label>()->SetText(index % 2 ? "Glass Meridian" : "Paper Orbit");
    };
    list.movementType = MovementType::Unrestricted;
    for (int i = 0; i < 3; ++i) host->Frame(kFrame);
    for (auto _ : state) {
        // At 60 frames a second this moves 100 units a frame, so a new 120 high row comes in about
        // every 1.2 frames. Setting it every frame keeps any slowing down from building up.
        list.SetVelocity({0.0f, 6000.0f});  // about a row a frame
        host->Frame(kFrame);
        // Jumps back to the start shortly before the end, so that the list never runs out of rows
        // however many iterations are asked for.
        if (list.VerticalNormalizedPosition() < 0.05f) list.SetVerticalNormalizedPosition(1.0f);
    }
}
BENCHMARK(BM_ScrollingRecyclingList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv
