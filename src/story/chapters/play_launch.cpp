/*
 * Runs a play launch as a routine on a carrier object that survives scene loads. StartPlayLoad
 * calls the stage-show hook and hands the request to a PlayLoader, whose routine loads the chart
 * and the song, leaves them in Messenger and opens the play scene. The scene-load lock in SceneMan
 * is held while the routine works. Success and failure both release it, raise their counter and
 * destroy the carrier.
 */
#include "story/chapters/play_launch.h"

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "content/chart/parsa_zorv.h"
#include "content/chart/chart.h"
#include "core/handover/global_static_info.h"
#include "core/scenes/scene_man.h"
#include "engine/assets/assets.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "online/host/busy_overlay.h"
#include "play/messenger.h"

#include <exception>

namespace zv::story {

namespace {

// With a SceneMan the change goes through its transition. Without one the scene is loaded directly
// if it is defined, and otherwise a warning is logged and the current scene stays.
void Enter(World& world, const std::string& scene) {
    if (SceneMan* manager = SceneMan::Instance()) {
        manager->IssueTransition(scene, false);
    } else if (world.Scenes().IsDefined(scene)) {
        world.Scenes().Load(scene);
    } else {
        log::Warning("no scene {} to go to", scene);
    }
}

Routine Run(PlayLoader* self) {
    PlayLoad load = self->load;
    World& world = self->GetWorld();
    SceneMan* manager = SceneMan::Instance();
    if (manager) manager->sceneLoadLock = true;
    std::string failure;
    Assets* assets = world.TryService<Assets>();
    if (assets == nullptr) {
        failure = "no asset system";
    } else {
        const std::string musicKey = load.musicKey.empty() ? Paddr::Music(load.address) : load.musicKey;
        const std::string chartKey = Paddr::Chart(load.address, load.difficulty);
        ClipHandle music = assets->LoadClip(musicKey);
        // Both loads are requested before the first wait, so the song can load while the chart is
        // awaited. A chart failure skips the wait for the song.
        BytesHandle chartText = assets->LoadBytes(chartKey);
        co_await chartText;
        if (!chartText.Ready()) {
            failure = "the chart " + chartKey + " cannot be loaded: " + chartText.Error();
        } else {
            const std::shared_ptr<const std::string> text = chartText.Get();
            // The shared pointer taken above keeps the text alive for the parser after the handle
            // is released.
            chartText.Release();
            try {
                ParsaZorv parser;
                parser.Execute(*text);
                Messenger::ChartHandle = std::shared_ptr<Chart>(std::move(parser.chart));
            } catch (const std::exception& error) {
                failure = "the chart " + chartKey + " cannot be read: " + error.what();
            }
        }
        if (failure.empty()) {
            co_await music;
            if (!music.Ready()) failure = "the song " + musicKey + " cannot be loaded: " + music.Error();
            else Messenger::AudioHandle = music.Get();
        }
    }
    if (!failure.empty()) {
        log::Error("The play of {} does not start: {}", load.address, failure);
        ++PlayLoader::failures;
        // The manager is looked up again because the scene may have changed while the routine was
        // suspended.
        manager = SceneMan::Instance();
        if (manager) {
            manager->sceneLoadLock = false;
            manager->readyFlag = true;
        }
        std::function<void()> onFailed = load.onFailed;
        Object& carrier = self->GetObject();
        if (onFailed) onFailed();
        else Enter(world, LandingAfterFailedLaunch());
        world.Destroy(carrier);
        co_return;
    }
    // Done after both loads have succeeded, so a failed launch leaves the challenge flag as it
    // was.
    if (load.clearChallenge) GlobalStaticInfo::IsChallengeScene = false;
    if (load.waitBusy) {
        if (ProcessingAnimationController* busy = world.TryService<ProcessingAnimationController>()) {
            co_await Until([busy] { return busy->UseCount() <= 0; });
        }
    }
    manager = SceneMan::Instance();
    if (manager) manager->sceneLoadLock = false;
    ++PlayLoader::successes;
    if (load.hardLoad) {
        Routine play = SceneMan::LoadSceneAdaptive("Scenes/GamePlay");
        co_await std::move(play);
        if (SceneMan* now = SceneMan::Instance()) now->readyFlag = true;
    } else {
        Enter(world, "Scenes/GamePlay");
    }
    world.Destroy(self->GetObject());
}

}  // namespace

void PlayLoader::Start() { StartRoutine(Run(this)); }

void StartPlayLoad(World& world, PlayLoad load) {
    // Must run before the move below, which takes the address out of the request.
    if (StoryStageShows::prepare) StoryStageShows::prepare(load.address, load.difficulty);
    Object& carrier = world.CreateObject("PlayLoader");
    world.KeepAcrossLoads(carrier);
    // The request is assigned after AddComponent returns, so the launch relies on Start running
    // later than that call.
    carrier.AddComponent<PlayLoader>().load = std::move(load);
}

const char* LandingAfterFailedLaunch() {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    return info != nullptr && info->SelectedChapter() ? "Scenes/StoryChapter" : "Scenes/Menu";
}

}  // namespace zv::story
