/*
 * Queues scene loads and unloads and carries them out in ProcessChanges. A load goes from
 * LoadAsync through pending_ to Build, which creates the scene, runs its registered builder and
 * emits the signals; an unload ends in UnloadNow. The persistent scene is kept apart from scenes_,
 * so Find, Loaded and the unloading loops do not see it. Requests run strictly in order, so a held
 * load delays everything queued after it.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

constexpr std::string_view kScenePrefix = "Scenes/";
constexpr float kHeldProgress = 0.9f;

}  // namespace

// Handle 0 belongs to the persistent scene; the others count up from 1.
SceneManager::SceneManager(World& world)
    : world_(&world), persistent_(std::make_unique<Scene>(world, "DontDestroyOnLoad", 0)) {
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() {
    UnloadAll();
}

std::string_view SceneManager::PlainName(std::string_view nameOrPath) {
    if (nameOrPath.starts_with(kScenePrefix)) nameOrPath.remove_prefix(kScenePrefix.size());
    return nameOrPath;
}

// Defining a name again replaces its builder, and "Scenes/Menu" replaces "Menu" because the prefix
// is cut first.
void SceneManager::Define(std::string name, Builder build) {
    const std::string plain(PlainName(name));
    for (auto& [existing, builder] : builders_) {
        if (existing == plain) {
            builder = std::move(build);
            return;
        }
    }
    builders_.emplace_back(plain, std::move(build));
}

bool SceneManager::IsDefined(std::string_view nameOrPath) const {
    const std::string_view plain = PlainName(nameOrPath);
    return std::any_of(builders_.begin(), builders_.end(), [&](const auto& entry) { return entry.first == plain; });
}

std::vector<std::string> SceneManager::DefinedNames() const {
    std::vector<std::string> names;
    for (const auto& entry : builders_) names.push_back(entry.first);
    return names;
}

void SceneManager::Load(std::string_view nameOrPath, LoadMode mode) {
    auto operation = LoadAsync(nameOrPath, mode);
    // This runs the whole queue, so the new load still waits if an earlier one is held.
    if (operation && !world_->InFrame()) ProcessChanges();
}

std::shared_ptr<SceneOperation> SceneManager::LoadAsync(std::string_view nameOrPath, LoadMode mode) {
    const std::string plain(PlainName(nameOrPath));
    if (!IsDefined(plain)) {
        log::Error("Scene '{}' is not defined", plain);
        return nullptr;
    }
    auto operation = std::make_shared<SceneOperation>();
    operation->name = plain;
    operation->mode = mode;
    pending_.push_back(operation);
    return operation;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadAsync(Scene& scene) {
    auto operation = std::make_shared<SceneOperation>();
    operation->name = scene.Name();
    operation->unload = true;
    operation->scene = &scene;
    pending_.push_back(operation);
    return operation;
}

void SceneManager::ProcessChanges() {
    // Operations in request order; one held for activation holds those behind it, as a queue of loads would.
    size_t done = 0;
    // The size is read again on each pass, so operations queued by a callback are handled in this
    // same run.
    for (; done < pending_.size(); ++done) {
        // A copy of the shared pointer, because a callback can grow pending_ and move its
        // elements.
        auto operation = pending_[done];
        if (operation->unload) {
            // Looked up by address, so a scene that is already gone, or the persistent one, is
            // skipped while the operation still completes.
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const auto& s) { return s.get() == operation->scene; });
            if (it != scenes_.end()) UnloadNow(**it);
            operation->progress = 1.0f;
            operation->isDone = true;
            operation->completed.Emit(*operation);
            continue;
        }
        operation->progress = kHeldProgress;
        // A held load stays in the queue at 0.9 and is tried again on the next call.
        if (!operation->allowSceneActivation) break;
        operation->scene = &Build(operation->name, operation->mode);
        operation->progress = 1.0f;
        operation->isDone = true;
        operation->completed.Emit(*operation);
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(done));
}

Scene& SceneManager::Build(const std::string& name, LoadMode mode) {
    // Unloading starts from the newest scene. With A and B loaded and B active, the active scene
    // changes from B to A and then to null before the new one is built.
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) UnloadNow(*scenes_.back());
    }
    // A copy, so the builder stays intact even if it calls Define while running.
    Builder build;
    for (const auto& [existing, builder] : builders_) {
        if (existing == name) build = builder;
    }
    scenes_.push_back(std::make_unique<Scene>(*world_, name, nextHandle_++));
    Scene& scene = *scenes_.back();
    {
        // The whole scene is built and bound before any component hears that it was created.
        World::Batch batch(*world_);
        // Marked as loaded before building, so that roots become active as they are created.
        scene.loaded_ = true;
        try {
            build(scene);
        } catch (const std::exception& error) {
            // A failed build keeps what was made so far; the scene stays in the list and is still
            // announced as loaded.
            log::Error("Building scene '{}' failed: {}", name, error.what());
        }
    }
    Scene* previous = active_;
    // An additive load takes over as active only when there was no active scene.
    if (mode == LoadMode::Single || !active_) {
        active_ = &scene;
    }
    loaded.Emit(scene, mode);
    if (active_ != previous) activeChanged.Emit(previous, active_);
    return scene;
}

void SceneManager::UnloadNow(Scene& scene) {
    for (Object* root : scene.Roots()) world_->Destroy(*root);
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    // Holds the scene until this function returns, so listeners of both signals below can still
    // read it.
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        owned = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == &scene) {
        // The fallback is the scene that has been loaded longest.
        Scene* next = scenes_.empty() ? nullptr : scenes_.front().get();
        active_ = next;
        activeChanged.Emit(&scene, next);
    }
    unloaded.Emit(scene);
    // The roots sit in the world's graveyard until the end of the frame; they no longer point at the scene.
}

void SceneManager::SetActive(Scene& scene) {
    // Only a loaded scene other than the persistent one can become active.
    if (active_ == &scene || !scene.IsLoaded() || &scene == persistent_.get()) return;
    Scene* previous = active_;
    active_ = &scene;
    activeChanged.Emit(previous, active_);
}

Scene* SceneManager::Find(std::string_view nameOrPath) const {
    const std::string_view plain = PlainName(nameOrPath);
    for (const auto& scene : scenes_) {
        if (scene->Name() == plain) return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::Loaded() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) loaded.push_back(scene.get());
    return loaded;
}

// Creates an empty "Untitled" scene when none is active. It emits neither loaded nor
// activeChanged.
Scene& SceneManager::EnsureActive() {
    if (!active_) {
        scenes_.push_back(std::make_unique<Scene>(*world_, "Untitled", nextHandle_++));
        active_ = scenes_.back().get();
        active_->loaded_ = true;
    }
    return *active_;
}

// Queued operations are dropped without emitting completed. The persistent scene loses its roots
// but stays in place.
void SceneManager::UnloadAll() {
    pending_.clear();
    while (!scenes_.empty()) UnloadNow(*scenes_.back());
    if (persistent_) {
        for (Object* root : persistent_->Roots()) world_->Destroy(*root);
    }
    active_ = nullptr;
}

}  // namespace zv
