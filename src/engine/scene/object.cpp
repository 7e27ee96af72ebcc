/*
 * Keeps the object tree consistent. A node is owned by its parent's children_ or, without a
 * parent, by its scene's roots_, and moving it hands that ownership over. Activity flows downward:
 * SetActive, SetParent and AddChild end in UpdateHierarchyActivity, which stores the result and
 * tells the world which components to switch. Links to parent and scene must be set before that
 * call, because component callbacks can run inside it.
 */
#include "engine/scene/object.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace zv {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    // A root follows its scene's loaded state; with neither parent nor scene the object counts as
    // inactive.
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->IsLoaded());
    UpdateHierarchyActivity(parentActive);
}

void Object::UpdateHierarchyActivity(bool parentActive) {
    const bool active = parentActive && activeSelf_ && !destroyed_;
    // An unchanged result ends the walk: a child switched off by itself stays false when its
    // parent turns on, so its subtree is not visited.
    if (active == activeInHierarchy_) return;
    // Stored before the callbacks, so they read the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = active;
    // Callbacks may add components or children, so walk by index and re-read the size.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (active) {
            world_->ActivateComponent(component);
        } else {
            world_->DeactivateComponent(component);
        }
        if (activeInHierarchy_ != active) return;  // a callback flipped us back; that call finished the walk
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->UpdateHierarchyActivity(activeInHierarchy_);
    }
}

Object* Object::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (!child->destroyed_ && child->name_ == name) return child.get();
    }
    return nullptr;
}

// Empty parts stay on the current object, so "/Panel//Retry" finds the same as "Panel/Retry", and
// an empty path returns this object. A missing name ends the loop with nullptr.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = part.empty() ? at : at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

int Object::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return int(i);
    }
    return -1;
}

// The index counts after removal: in A, B, C, D, moving A to 2 first leaves B, C, D and then gives
// B, C, A, D. Out-of-range values are clamped to the ends.
void Object::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const int from = SiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, int(siblings.size()) - 1);
    if (from == to) return;
    // Ownership is taken out first; erasing the full slot would delete this object.
    auto self = std::move(siblings[size_t(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* at = parent_; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_ || destroyed_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // no loops
    // Read before relinking, while the old parent chain still defines the world pose.
    const glm::vec3 worldPosition = transform_.Position();
    const glm::quat worldRotation = transform_.Rotation();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& child) { return child.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        // Descendants carry their own scene pointer, so a move between scenes must reach all of
        // them.
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    transform_.Invalidate();
    // Only position and rotation are restored; the local scale stays, so the size in the world can
    // change with the new parent.
    if (keepWorldPosition) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }
    // Runs last so that callbacks see the final parent, scene and pose.
    UpdateHierarchyActivity(parent ? parent->activeInHierarchy_ : (scene_ && scene_->IsLoaded()));
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) child->SetSceneRecursive(scene);
}

Object& Object::AddChild(std::string name) {
    auto child = std::make_unique<Object>(*world_, std::move(name));
    Object& result = *child;
    child->parent_ = this;
    child->scene_ = scene_;
    children_.push_back(std::move(child));
    result.UpdateHierarchyActivity(activeInHierarchy_);
    return result;
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    // Owner and serial are set before the world hears of the component. Serials rise in order of
    // attachment across all objects of the world.
    component->serial_ = world_->nextSerial_++;
    Component& attached = *component;
    components_.push_back(std::move(component));
    world_->ComponentAttached(attached);
}

std::string Object::Path() const {
    std::string path = name_;
    for (const Object* at = parent_; at; at = at->parent_) path = at->name_ + "/" + path;
    return path;
}

}  // namespace zv
