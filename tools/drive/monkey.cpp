#include "monkey.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "app/game.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "headless_game.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr auto kHungFrame = std::chrono::seconds(20);  // wall time one frame may take before the game counts as hung
constexpr int kMostFingers = 5;
constexpr int64_t kDrawEvery = 60;

struct Finger {
    int32_t id;
    float x, y;
    int framesLeft;
    float dx, dy;
};

}  // namespace

int RunMonkey(const MonkeyOptions& options) {
    auto game = HeadlessGame::Start(options.width, options.height, "en");
    if (!game) return 1;
    Host* host = &game->GetHost();
    // As the game starts: the dialog host first (it keeps itself across loads), then the first screen.
    host->GetWorld().Scenes().Load("Dialogs", LoadMode::Additive);
    host->GetWorld().Scenes().Load(FirstSceneName(), LoadMode::Single);

    // A frame that does not finish means the game hangs: nothing in the game can say so itself.
    std::atomic<int64_t> frameStarted{0};
    std::atomic<bool> running{true};
    std::thread watchdog([&] {
        int64_t seen = -1;
        auto since = std::chrono::steady_clock::now();
        while (running.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int64_t now = frameStarted.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > kHungFrame) {
                std::fprintf(stderr, "monkey: frame %lld did not finish: the game hangs\n",
                             static_cast<long long>(now));
                std::fflush(stderr);
                ::_exit(3);
            }
        }
    });

    std::mt19937_64 random(options.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Finger> fingers;
    int32_t nextId = 1;
    const auto frames = int64_t(options.minutes * 60.0 / kFrame);
    for (int64_t frame = 0; frame < frames; ++frame) {
        const double now = host->Manual()->Seconds();
        // Start a gesture now and then: a tap, a drag, or several fingers at once.
        if (fingers.size() < size_t(kMostFingers) && unit(random) < 0.08f) {
            const int count = unit(random) < 0.15f ? 2 + int(unit(random) * 3) : 1;
            const bool drag = unit(random) < 0.3f;
            for (int i = 0; i < count && fingers.size() < size_t(kMostFingers); ++i) {
                Finger f{nextId++,
                         unit(random) * float(options.width),
                         unit(random) * float(options.height),
                         drag ? 5 + int(unit(random) * 40) : 1 + int(unit(random) * 4),
                         drag ? (unit(random) - 0.5f) * 60.0f : 0.0f,
                         drag ? (unit(random) - 0.5f) * 60.0f : 0.0f};
                host->Input().Inject({TouchPhase::Began, f.id, f.x, f.y, now});
                fingers.push_back(f);
            }
        }
        for (size_t i = 0; i < fingers.size();) {
            Finger& f = fingers[i];
            if (--f.framesLeft <= 0) {
                host->Input().Inject({TouchPhase::Ended, f.id, f.x, f.y, now});
                fingers.erase(fingers.begin() + long(i));
                continue;
            }
            if (f.dx != 0.0f || f.dy != 0.0f) {
                f.x += f.dx;
                f.y += f.dy;
                host->Input().Inject({TouchPhase::Moved, f.id, f.x, f.y, now});
            }
            ++i;
        }
        frameStarted.store(frame + 1);
        // Nobody looks, so most frames skip drawing; every second one still draws, so that drawing is exercised.
        host->GetWorld().Service<RenderSystem>().SetDrawing(frame % kDrawEvery == 0);
        host->Frame(kFrame);
    }
    running = false;
    watchdog.join();
    const bool clean = game->Report("monkey");
    std::printf("monkey: seed %llu, %lld frames, %zu errors\n", static_cast<unsigned long long>(options.seed),
                static_cast<long long>(frames), game->Errors().size());
    return clean ? 0 : 1;
}

}  // namespace zv
