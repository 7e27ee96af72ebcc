#include "tour.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "core/handover/global_static_info.h"
#include "engine/host/host.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "headless_game.h"
#include "mode_stages.h"
#include "player.h"
#include "sign_in.h"
#include "story/player/story_hand_over.h"
#include "ui/dialogs/dialogs.h"

namespace zv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 30;                       // long enough for panels to finish entering
constexpr auto kSignInBound = std::chrono::minutes(3);  // wall time; drawing every frame in software is slow
constexpr const char* kPlayerName = "Voyager";
constexpr auto kSceneChangeBound = std::chrono::seconds(20);  // wall time
const std::map<std::string, std::string> kStoryShown = {{"Story", "1-1"}, {"SideStory", "SK-0"}};

}  // namespace

int RunTour(const TourOptions& options) {
    auto game = HeadlessGame::Start(options.width, options.height, options.language);
    if (!game) return 1;
    Host& host = game->GetHost();
    // The online screens show the account they were opened for: the tour signs in first, as a player does.
    if (!SignInFromTitle(host, kPlayerName, kSignInBound)) {
        game->Report("tour");
        return 1;
    }
    std::filesystem::create_directories(options.out);
    int pictures = 0;
    for (const std::string& name : host.GetWorld().Scenes().DefinedNames()) {
        // A dialog that an earlier screen opened (the first start's terms, say) would cover every later picture.
        if (ui::Dialogs* dialogs = ui::Dialogs::Instance()) dialogs->CloseAllDialog();
        // A scene change an earlier screen began ends first, or its cover would stay over every later picture.
        const auto until = std::chrono::steady_clock::now() + kSceneChangeBound;
        while (SceneChangeRunning() && std::chrono::steady_clock::now() < until) host.Frame(kFrame);
        // The story screens read the story handed to them, as the chapter map does when a player opens one.
        const auto story = kStoryShown.find(name);
        GlobalStaticInfo* chosen = GlobalStaticInfo::Instance();
        if (story != kStoryShown.end()) {
            story::StoryHandOver::StoryIndex = story->second;
            if (chosen) chosen->selectedSection = story->second;
        }
        host.GetWorld().Scenes().Load(name);
        for (int i = 0; i < kSettleFrames; ++i) host.Frame(kFrame);
        host.RequestScreenshot(options.out / (name + ".png"));
        host.Frame(kFrame);
        if (story != kStoryShown.end()) {
            story::StoryHandOver::StoryIndex.clear();
            if (chosen) chosen->selectedSection.reset();
        }
        if (host.LastScreenshotError()) return 1;
        ++pictures;
    }
    bool pictured = true;
    VisitModeStages(host, [&](const std::string& name) {
        host.RequestScreenshot(options.out / (name + ".png"));
        host.Frame(kFrame);
        pictured = pictured && !host.LastScreenshotError();
        ++pictures;
    });
    if (!pictured) return 1;
    const std::size_t errors = game->Report("tour");
    std::printf("%d pictures, %zu errors\n", pictures, errors);
    return errors == 0 ? 0 : 1;
}

}  // namespace zv
