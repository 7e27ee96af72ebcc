#include "journeys/game_run.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "app/game.h"
#include "engine/host/host.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/toggle.h"
#include "front/boot/front_services.h"
#include "front/title/tts_manager.h"
#include "online/client/online_client.h"
#include "ui/dialogs/dialogs.h"

namespace zv::journeys {
namespace {

constexpr double kFrame = 1.0 / 60;

template <class T>
T* FindIn(World& world, const char* rootName) {
    const Scene* scene = world.Scenes().Active();
    if (!scene) return nullptr;
    for (Object* root : scene->Roots()) {
        if (root->Name() == rootName) return root->GetComponent<T>();
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<GameRun> GameRun::Start(const std::filesystem::path& root, const Settings& settings,
                                        std::string& error) {
    std::unique_ptr<GameRun> run(new GameRun());
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    // Nothing is drawn unless pictures are asked for ($ZV_JOURNEY_PICTURES names their folder).
    const char* pictures = std::getenv("ZV_JOURNEY_PICTURES");
    if (pictures) run->pictures_ = pictures;
    options.graphics = pictures != nullptr;
    options.width = pictures ? 1920 : 480;
    options.height = pictures ? 1080 : 270;
    run->host_ = Host::Create(options, error);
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
    const auto now = std::chrono::steady_clock::now();
    const double wall = framed_ ? std::chrono::duration<double>(now - lastFrame_).count() : kFrame;
    lastFrame_ = now;
    framed_ = true;
    // Drawing pictures in software is slow: then a frame may stand for more of the wall clock.
    host_->Frame(std::min(pictures_.empty() ? kFrame : 0.1, wall));
    if (TTSManager* title = FindIn<TTSManager>(GameWorld(), "TapToStart")) {
        if (title->backendProgressText) {
            const std::string text = title->backendProgressText->Text();
            if (!text.empty() && (progressTexts.empty() || progressTexts.back() != text)) {
                progressTexts.push_back(text);
                // One picture of each kind of progress line: the download's and the check's.
                const std::string kind = text.substr(0, text.find(' '));
                if (!pictures_.empty() && pictured_.insert(kind).second) {
                    host_->RequestScreenshot(pictures_ / ("title-" + kind + ".png"));
                }
            }
        }
    }
    ui::Dialogs* dialogs = ui::Dialogs::Instance();
    if (!dialogs) return;
    auto open = [](const ui::DialogView& view) { return view.root && view.root->ActiveSelf() && !view.answered; };
    if (open(dialogs->confirm)) {
        dialogs->confirm.buttons.at(0).button->Press();
        if (dialogs->confirm.answered) {
            notices.push_back((dialogs->confirm.title ? dialogs->confirm.title->Text() : std::string()) + "|" +
                              (dialogs->confirm.body ? dialogs->confirm.body->Text() : std::string()));
        }
    }
    if (open(dialogs->privacy)) dialogs->privacy.buttons.at(0).button->Press();
    for (ui::DialogView* view :
         {&dialogs->unlockTrack, &dialogs->charUnlock, &dialogs->unlockTitle, &dialogs->unlockFrame}) {
        if (open(*view) && !view->buttons.empty()) {
            view->buttons.at(view == &dialogs->charUnlock ? view->buttons.size() - 1 : 0).button->Press();
        }
    }
    if (open(dialogs->username) && dialogs->username.input) {
        dialogs->username.input->SetText(nameToEnter);
        dialogs->username.buttons.at(0).button->Press();
        if (dialogs->username.answered) ++namePrompts;
    }
    if (open(dialogs->yesOrNo)) {
        dialogs->yesOrNo.buttons.at(0).button->Press();
        if (dialogs->yesOrNo.answered) {
            questions.push_back(dialogs->yesOrNo.body ? dialogs->yesOrNo.body->Text() : std::string());
        }
    }
}

bool GameRun::FramesUntil(const std::function<bool()>& done, std::chrono::seconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < until) {
        Frame();
        std::this_thread::yield();
    }
    return done();
}

bool GameRun::SignInFromTitle(int taps) {
    GameWorld().Scenes().Load("Dialogs", LoadMode::Additive);
    GameWorld().Scenes().Load(FirstSceneName(), LoadMode::Single);
    World& world = GameWorld();
    if (!FramesUntil([&] { return Active() == "TapToStart" && FindIn<TTSManager>(world, "TapToStart"); })) return false;
    for (int i = 0; i < 10; ++i) Frame();
    TTSManager* title = FindIn<TTSManager>(world, "TapToStart");
    if (title->privacyToggle && !title->privacyToggle->IsOn()) title->privacyToggle->Press();
    for (int tap = 0; tap < taps; ++tap) {
        Object* area = nullptr;
        if (Active() == "TapToStart") {
            for (Object* root : world.Scenes().Active()->Roots()) {
                if (Object* found = root->FindChild("Tap Area")) area = found;
            }
        }
        if (!area) return false;
        const size_t noticesBefore = notices.size();
        area->GetComponent<zv::Button>()->Press();
        // On, or back on the title with the attempt ended and its notice read.
        const auto ended = [&] {
            if (TTSManager::anyTimeOk && Active() != "TapToStart") return true;
            TTSManager* now = FindIn<TTSManager>(world, "TapToStart");
            return now && !now->loginLock && notices.size() > noticesBefore;
        };
        FramesUntil(ended, std::chrono::seconds(120));
        if (TTSManager::anyTimeOk && Active() != "TapToStart") return true;
        for (int i = 0; i < 30; ++i) Frame();  // a player reads the notice before tapping again
    }
    return false;
}

}  // namespace zv::journeys
