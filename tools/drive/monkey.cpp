#include "monkey.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "app/game.h"
#include "base/log.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/folders.h"
#include "engine/platform/settings.h"
#include "engine/render/render_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/text_input.h"
#include "headless_game.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr auto kHungFrame = std::chrono::seconds(20);  // wall time one frame may take before the game counts as hung
constexpr int kMostFingers = 5;
constexpr int64_t kDrawEvery = 60;
constexpr int kAimColumns = 32;  // the grid on which an aimed tap looks for widgets
constexpr int kAimRows = 18;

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
    Host* host = nullptr;
    // Which screens the random touches reached, for the summary.
    std::set<std::string> reached;
    Connection seen;
    // As the game starts: the dialog host first (it keeps itself across loads), then the first screen.
    const auto begin = [&] {
        host = &game->GetHost();
        seen = host->GetWorld().Scenes().loaded.Connect(
            [&reached](Scene& scene, LoadMode) { reached.insert(scene.Name()); });
        host->GetWorld().Scenes().Load("Dialogs", LoadMode::Additive);
        host->GetWorld().Scenes().Load(FirstSceneName(), LoadMode::Single);
    };
    begin();
    int launches = 1;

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
            // Most single taps look for something that takes a press, as a player's eye would; the rest land
            // anywhere.
            const bool aimed = count == 1 && !drag && unit(random) < 0.6f;
            for (int i = 0; i < count && fingers.size() < size_t(kMostFingers); ++i) {
                glm::vec2 at{unit(random) * float(options.width), unit(random) * float(options.height)};
                if (aimed) {
                    // Every widget that takes a press, found on a grid over the screen; one of them, each as likely
                    // as the next, however large (a full-screen tap area would otherwise take every aimed tap).
                    const EventSystem& events = host->GetWorld().Service<EventSystem>();
                    std::map<const Selectable*, std::vector<glm::vec2>> targets;
                    for (int gy = 0; gy < kAimRows; ++gy) {
                        for (int gx = 0; gx < kAimColumns; ++gx) {
                            const glm::vec2 probe{(float(gx) + unit(random)) * float(options.width) / kAimColumns,
                                                  (float(gy) + unit(random)) * float(options.height) / kAimRows};
                            const Object* hit = events.Hit(probe);
                            const Selectable* target = hit ? hit->GetComponentInParent<Selectable>() : nullptr;
                            if (target && target->Interactable()) targets[target].push_back(probe);
                        }
                    }
                    if (!targets.empty()) {
                        auto it = targets.begin();
                        std::advance(it, long(unit(random) * float(targets.size() - 1) + 0.5f));
                        at = it->second[size_t(unit(random) * float(it->second.size() - 1) + 0.5f)];
                    }
                }
                Finger f{nextId++,
                         at.x,
                         at.y,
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
        // A field with the focus gets typing now and then: a short word, sometimes a key that ends or erases it.
        TextInput& keyboard = host->GetWorld().Service<TextInput>();
        if (keyboard.Focused() && unit(random) < 0.05f) {
            static constexpr const char* kWords[] = {"Ivo", "mira", "星野", "x", "Quill42", "  ", "名前ながい名前"};
            const float pick = unit(random);
            if (pick < 0.7f) {
                (void)keyboard.Forward(TextEvent{kWords[size_t(unit(random) * 6.99f)]});
            } else {
                const int key = pick < 0.85f ? '\r' : '\b';
                (void)keyboard.Forward(KeyEvent{key, true});
                (void)keyboard.Forward(KeyEvent{key, false});
            }
        }
        frameStarted.store(frame + 1);
        // Nobody looks, so most frames skip drawing; every second one still draws, so that drawing is exercised.
        host->GetWorld().Service<RenderSystem>().SetDrawing(frame % kDrawEvery == 0);
        host->Frame(kFrame);
        // A quit (declining the terms, a quit button, a fatal notice) ends this life of the game: start it again on
        // the same data, as a player would, and go on touching.
        if (host->QuitRequested()) {
            fingers.clear();
            if (!game->Relaunch()) return 1;
            begin();
            ++launches;
        }
    }
    if (!options.picture.empty()) {
        host->GetWorld().Service<RenderSystem>().SetDrawing(true);
        host->RequestScreenshot(options.picture);
        host->Frame(kFrame);
    }
    running = false;
    watchdog.join();
    const std::size_t errors = game->Report("monkey");
    const bool clean = errors == 0;
    std::printf("monkey: seed %llu, %lld frames, %zu errors\n", static_cast<unsigned long long>(options.seed),
                static_cast<long long>(frames), errors);
    std::string names;
    for (const std::string& name : reached) names += (names.empty() ? "" : ", ") + name;
    std::printf("monkey: %d launches; reached %zu screens: %s\n", launches, reached.size(), names.c_str());
    return clean ? 0 : 1;
}

}  // namespace zv
