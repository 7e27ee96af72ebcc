// The pieces every whole-game fixture stands on: the headless host the game is installed on, the game's
// process-wide values put back as a fresh process has them, where a finger meets an object on the screen, and
// (from the drive tool) a player's answers to the game's dialogs and frames that keep to the wall clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/handover/screen_handover.h"
#include "core/scenes/scene_man.h"
#include "core/save/save_state.h"
#include "engine/host/host.h"
#include "engine/input/input_system.h"
#include "engine/platform/settings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/title/tts_manager.h"
#include "tools/drive/player.h"
#include "ui/dialogs/dialogs.h"

namespace zv::front_testing {

inline constexpr double kFrame = 1.0 / 60;

// ---- start-up -----------------------------------------------------------------------------------------------------

// The headless host the game is installed on, on a manual clock. Nothing is drawn unless pictures are asked for:
// then at a size a person can look at.
inline std::unique_ptr<Host> MakeGameHost(bool pictures, std::string& error) {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.graphics = pictures;
    options.width = pictures ? 1920 : 480;
    options.height = pictures ? 1080 : 270;
    return Host::Create(options, error);
}

// The settings of a game that talks to the backend at `url` under `requestKey`, in English.
inline Settings BackendSettings(const std::string& url, const std::string& requestKey) {
    Settings settings;
    settings.Set("serverUrl", url);
    settings.Set("requestKey", requestKey);
    settings.Set("startLanguage", "en");
    return settings;
}

// The game's process-wide values as a fresh process has them, for a second game in one process.
inline void ResetProcessValues() {
    TTSManager::anyTimeOk = false;
    handover::IntroDevice::IntroDoneThisPlay = false;
    TheSave().kvdb = KVDB();
    TheSave().bestScores = BestScoreTable();
    TheSave().player = PlayerValues();
}

// ---- finding things on the screen -----------------------------------------------------------------------------------

// The component of the root object of that name in the active scene.
template <class T>
T* FindOnRoot(World& world, std::string_view rootName) {
    const Scene* scene = world.Scenes().Active();
    if (!scene) return nullptr;
    for (Object* root : scene->Roots()) {
        if (root->Name() == rootName) return root->GetComponent<T>();
    }
    return nullptr;
}

// The first active object of that name at or below `under`.
inline Object* ActiveNamed(Object& under, std::string_view name) {
    if (!under.ActiveInHierarchy()) return nullptr;
    if (under.Name() == name) return &under;
    for (std::size_t i = 0; i < under.ChildCount(); ++i) {
        if (Object* found = ActiveNamed(*under.Child(i), name)) return found;
    }
    return nullptr;
}

// The first active object of that name in the active scene, or in every loaded one.
inline Object* ActiveNamed(World& world, std::string_view name, bool everyLoadedScene) {
    const auto inScene = [&](const Scene& scene) -> Object* {
        for (Object* root : scene.Roots()) {
            if (Object* found = ActiveNamed(*root, name)) return found;
        }
        return nullptr;
    };
    if (!everyLoadedScene) {
        const Scene* scene = world.Scenes().Active();
        return scene ? inScene(*scene) : nullptr;
    }
    for (Scene* scene : world.Scenes().Loaded()) {
        if (Object* found = inScene(*scene)) return found;
    }
    return nullptr;
}

// ---- a finger on the screen -----------------------------------------------------------------------------------------

// The middle of the object's rectangle, as the screen shows it.
inline glm::vec2 CentreOf(const Object& object) {
    glm::vec3 corners[4];
    object.GetComponent<RectTransform>()->WorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// Whether `hit` is the target or lies inside it.
inline bool Within(const Object* hit, const Object& target) {
    for (const Object* at = hit; at; at = at->Parent()) {
        if (at == &target) return true;
    }
    return false;
}

// Whether a finger at `at` reaches the target (nothing covers it there).
inline bool Reaches(World& world, glm::vec2 at, const Object& target) {
    return Within(world.Service<EventSystem>().Hit(at), target);
}

// A finger's touch, entering through the engine's input queue stamped with the game's input clock.
inline void Inject(Host& host, TouchPhase phase, int id, glm::vec2 at) {
    host.Input().Inject({phase, id, at.x, at.y, host.Manual()->Seconds()});
}

// As a player does, waits out what covers the target at `at` for a moment (a scene change's cover, a fading
// veil): `frame()` at least `frames` times and for at least as long as that many frames last at 60 a second.
// Fixtures that pace game time by the wall clock run frames far shorter than a 60th when nothing is drawn, so a
// count of frames alone would be no wait at all. Whether the target is reached then.
template <class Frame>
bool WaitUncovered(World& world, glm::vec2 at, const Object& target, int frames, Frame&& frame) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(frames / 60.0);
    for (int i = 0; !Reaches(world, at, target) && (i < frames || std::chrono::steady_clock::now() < until); ++i) {
        frame();
    }
    return Reaches(world, at, target);
}

// What a player says to the game's dialogs, shared with the drive tool.
using zv::Answering;
using zv::AnswerDialogs;
using zv::DialogAnswers;
using zv::TransitionCoverShown;
using zv::PressAtOnce;
using zv::WallPacedStep;

}  // namespace zv::front_testing
