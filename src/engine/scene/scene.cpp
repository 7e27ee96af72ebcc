/*
 * Creates and looks up the root objects a scene owns; a new root takes its activity from the
 * scene's loaded state.
 */
#include "engine/scene/scene.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

// Defined here because destroying roots_ needs the complete Object type.
Scene::~Scene() = default;

Object& Scene::CreateRoot(std::string name) {
    auto object = std::make_unique<Object>(*world_, std::move(name));
    Object& result = *object;
    object->scene_ = this;
    roots_.push_back(std::move(object));
    result.UpdateHierarchyActivity(loaded_);
    return result;
}

// Returns a separate list, so callers can destroy roots while looping over it.
std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) {
        if (!root->Destroyed()) roots.push_back(root.get());
    }
    return roots;
}

Object* Scene::FindRoot(const std::string& name) const {
    for (const auto& root : roots_) {
        if (!root->Destroyed() && root->Name() == name) return root.get();
    }
    return nullptr;
}

}  // namespace zv
