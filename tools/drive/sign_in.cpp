#include "sign_in.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "app/game.h"
#include "engine/host/host.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/toggle.h"
#include "front/title/tts_manager.h"
#include "player.h"

namespace zv {
namespace {

constexpr int kTitleFrames = 10;  // the title's consent toggle is laid out by then
constexpr double kQuietSeconds = 1.0;  // no dialog for this long: the menu's greetings are over

TTSManager* Title(World& world) {
    const Scene* scene = world.Scenes().Active();
    if (!scene || scene->Name() != "TapToStart") return nullptr;
    for (Object* root : scene->Roots()) {
        if (root->Name() == "TapToStart") return root->GetComponent<TTSManager>();
    }
    return nullptr;
}

}  // namespace

bool SignInFromTitle(Host& host, const std::string& name, std::chrono::seconds bound) {
    World& world = host.GetWorld();
    // Nobody looks on the way: frames skip drawing, so the game keeps up with the backend's real time.
    RenderSystem& render = world.Service<RenderSystem>();
    render.SetDrawing(false);
    struct DrawAgain {
        RenderSystem& render;
        ~DrawAgain() { render.SetDrawing(true); }
    } drawAgain{render};
    DialogAnswers answers;
    answers.nameToEnter = name;
    std::optional<std::chrono::steady_clock::time_point> last;
    const auto until = std::chrono::steady_clock::now() + bound;
    const auto framesUntil = [&](const std::function<bool()>& done) {
        while (!done() && std::chrono::steady_clock::now() < until) {
            host.Frame(WallPacedStep(last, kPlayerFrame));
            AnswerDialogs(answers, Answering::AtOnce, PressAtOnce);
            std::this_thread::yield();
        }
        return done();
    };
    world.Scenes().Load("Dialogs", LoadMode::Additive);
    world.Scenes().Load(FirstSceneName(), LoadMode::Single);
    if (!framesUntil([&] { return Title(world) != nullptr; })) {
        std::fprintf(stderr, "sign-in: the title did not open\n");
        return false;
    }
    int settle = 0;
    framesUntil([&] { return ++settle > kTitleFrames; });
    TTSManager* title = Title(world);
    Object* area = TitleTapArea(world);
    if (!title || !area) {
        std::fprintf(stderr, "sign-in: the title has no tap area\n");
        return false;
    }
    if (title->privacyToggle && !title->privacyToggle->IsOn()) title->privacyToggle->Press();
    area->GetComponent<Button>()->Press();
    if (!framesUntil([&] { return TTSManager::anyTimeOk && Title(world) == nullptr; })) {
        std::fprintf(stderr, "sign-in: not signed in (%s)\n",
                     answers.notices.empty() ? "no notice" : answers.notices.back().c_str());
        return false;
    }
    // The title's own scene change runs to its end first: a scene loaded under it would keep its cover up.
    if (!framesUntil([] { return !SceneChangeRunning(); })) {
        std::fprintf(stderr, "sign-in: the scene change after the title never ended\n");
        return false;
    }
    // A new account's first greetings (a character joining, say) wait for the menu: seen and closed there now.
    world.Scenes().Load("Menu");
    double quiet = 0.0;
    if (!framesUntil([&] {
            quiet = AnyDialogShown() ? 0.0 : quiet + world.Time().unscaledDeltaTime;
            return world.Scenes().Active() && world.Scenes().Active()->Name() == "Menu" && quiet >= kQuietSeconds;
        })) {
        std::fprintf(stderr, "sign-in: the menu's greetings never ended\n");
        return false;
    }
    return true;
}

}  // namespace zv
