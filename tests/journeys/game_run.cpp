/*
 * Runs the game in this process frame by frame and plays its title as a player would. Start builds
 * the host and installs the game on the given folders; after that the caller advances it through
 * Frame, which also records the title's progress line and answers dialogs. FramesUntil repeats
 * Frame until a condition holds or time runs out, and SignInFromTitle builds on both to load the
 * scenes, tap and wait for each attempt to end.
 */
#include "journeys/game_run.h"

#include <cstdlib>
#include <thread>

#include "app/game.h"
#include "engine/widgets/toggle.h"
#include "front/boot/front_services.h"
#include "front/whole_game.h"
#include "online/client/online_client.h"

namespace zv::journeys {

using front_testing::FindOnRoot;
using front_testing::kFrame;

std::unique_ptr<GameRun> GameRun::Start(const std::filesystem::path& root, const Settings& settings,
                                        std::string& error) {
    std::unique_ptr<GameRun> run(new GameRun());
    // Nothing is drawn unless pictures are asked for ($ZV_JOURNEY_PICTURES names their folder).
    const char* pictures = std::getenv("ZV_JOURNEY_PICTURES");
    if (pictures) run->pictures_ = pictures;
    run->host_ = front_testing::MakeGameHost(pictures != nullptr, error);
    // From here on an early return destroys the partly built run along with its host, so the
    // caller gets either an installed game or null.
    if (!run->host_) return nullptr;
    run->folders_ = Folders::Under(root);
    if (!run->folders_.Create()) {
        error = "the folders cannot be made";
        return nullptr;
    }
    if (auto failure = InstallGame(*run->host_, run->folders_, settings)) {
        error = *failure;
        return nullptr;
    }
    return run;
}

GameRun::GameRun() { nameToEnter = "Journey"; }
GameRun::~GameRun() = default;

World& GameRun::GameWorld() const {
    return host_->GetWorld();
}
FrontServices& GameRun::Services() const {
    return GameWorld().Service<FrontServices>();
}
BackendAPI& GameRun::Api() const {
    return *Services().online->api;
}

std::string GameRun::Active() const {
    const Scene* scene = GameWorld().Scenes().Active();
    return scene ? scene->Name() : std::string();
}

void GameRun::Frame() {
    // Drawing pictures in software is slow: then a frame may stand for more of the wall clock.
    host_->Frame(WallPacedStep(lastFrame_, pictures_.empty() ? kFrame : 0.1));
    if (TTSManager* title = FindOnRoot<TTSManager>(GameWorld(), "TapToStart")) {
        if (title->backendProgressText) {
            const std::string text = title->backendProgressText->Text();
            // Only the last entry is compared, so a line that returns after a different one is
            // recorded again: A, A, B, A is kept as A, B, A.
            if (!text.empty() && (progressTexts.empty() || progressTexts.back() != text)) {
                progressTexts.push_back(text);
                // One picture of each kind of progress line: the download's and the check's.
                const std::string kind = text.substr(0, text.find(' '));
                // The kind is the text's first word, or the whole text when it has no space;
                // insert reports true only the first time, so "Checking 3%" and "Checking 4%"
                // would share one picture, title-Checking.png.
                if (!pictures_.empty() && pictured_.insert(kind).second) {
                    host_->RequestScreenshot(pictures_ / ("title-" + kind + ".png"));
                }
            }
        }
    }
    AnswerDialogs(*this, Answering::AtOnce, PressAtOnce);
}

bool GameRun::FramesUntil(const std::function<bool()>& done, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    // A condition that already holds costs no frame. The clock is read only between frames, so a
    // slow frame can overrun the bound.
    while (!done() && std::chrono::steady_clock::now() < until) {
        Frame();
        std::this_thread::yield();
    }
    // Asked again so that success in the last frame still counts; the condition must therefore
    // bear repeated calls.
    return done();
}

bool GameRun::SignInFromTitle(int taps) {
    GameWorld().Scenes().Load("Dialogs", LoadMode::Additive);
    GameWorld().Scenes().Load(FirstSceneName(), LoadMode::Single);
    World& world = GameWorld();
    if (!FramesUntil([&] { return Active() == "TapToStart" && FindOnRoot<TTSManager>(world, "TapToStart"); })) return false;
    for (int i = 0; i < 10; ++i) Frame();
    TTSManager* title = FindOnRoot<TTSManager>(world, "TapToStart");
    if (title->privacyToggle && !title->privacyToggle->IsOn()) title->privacyToggle->Press();
    for (int tap = 0; tap < taps; ++tap) {
        Object* area = Active() == "TapToStart" ? TitleTapArea(world) : nullptr;
        if (!area) return false;
        // Counted before the press, so a notice left from an earlier attempt cannot end this one.
        const size_t noticesBefore = notices.size();
        area->GetComponent<zv::Button>()->Press();
        // On, or back on the title with the attempt ended and its notice read.
        const auto ended = [&] {
            if (TTSManager::anyTimeOk && Active() != "TapToStart") return true;
            TTSManager* now = FindOnRoot<TTSManager>(world, "TapToStart");
            return now && !now->loginLock && notices.size() > noticesBefore;
        };
        // The result is ignored because a timeout is not final: the check below decides, and any
        // taps left are still tried.
        FramesUntil(ended, std::chrono::seconds(120));
        if (TTSManager::anyTimeOk && Active() != "TapToStart") return true;
        for (int i = 0; i < 30; ++i) Frame();  // a player reads the notice before tapping again
    }
    return false;
}

}  // namespace zv::journeys
