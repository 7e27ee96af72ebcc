// Scene loading: scenes are built by code registered under a name, loaded replacing or additive, at once or
// asynchronously with held activation. Changes happen at the end of a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"

namespace zv {

class Scene;
class World;

enum class LoadMode { Single, Additive };

// An asynchronous load or unload in flight.
struct SceneOperation {
    std::string name;
    LoadMode mode = LoadMode::Single;
    bool unload = false;
    float progress = 0.0f;  // stops at 0.9 while activation is held
    bool allowSceneActivation = true;
    bool isDone = false;
    Scene* scene = nullptr;
    Signal<void(SceneOperation&)> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // "Scenes/Menu" and "Menu" name the same scene.
    [[nodiscard]] static std::string_view PlainName(std::string_view nameOrPath);

    void Define(std::string name, Builder build);
    [[nodiscard]] bool IsDefined(std::string_view nameOrPath) const;
    [[nodiscard]] std::vector<std::string> DefinedNames() const;

    // Loads at the end of this frame (at once when called between frames). Unknown names are logged and ignored.
    void Load(std::string_view nameOrPath, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneOperation> LoadAsync(std::string_view nameOrPath, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneOperation> UnloadAsync(Scene& scene);

    [[nodiscard]] Scene* Active() const { return active_; }
    void SetActive(Scene& scene);
    [[nodiscard]] Scene* Find(std::string_view nameOrPath) const;
    [[nodiscard]] std::vector<Scene*> Loaded() const;
    // The scene of objects kept across loads; never unloaded, never active.
    [[nodiscard]] Scene& Persistent() { return *persistent_; }
    // A scene for objects made before any scene was loaded.
    Scene& EnsureActive();

    Signal<void(Scene&, LoadMode)> loaded;
    Signal<void(Scene&)> unloaded;
    Signal<void(Scene*, Scene*)> activeChanged;

    // Called by the world at the end of each frame.
    void ProcessChanges();
    void UnloadAll();

private:
    Scene& Build(const std::string& name, LoadMode mode);
    void UnloadNow(Scene& scene);

    World* world_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<SceneOperation>> pending_;
    int nextHandle_ = 1;
};

}  // namespace zv
