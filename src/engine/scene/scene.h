// Scene: a named set of root objects, loaded and unloaded as a whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Object;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int handle) : world_(&world), name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    [[nodiscard]] const std::string& Name() const { return name_; }
    [[nodiscard]] int Handle() const { return handle_; }
    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] World& GetWorld() const { return *world_; }

    // A new root object of this scene.
    Object& CreateRoot(std::string name);
    [[nodiscard]] std::vector<Object*> Roots() const;
    [[nodiscard]] Object* FindRoot(const std::string& name) const;

private:
    friend class World;
    friend class Object;
    friend class SceneManager;

    World* world_;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace zv
