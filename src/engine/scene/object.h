// Object: a node of a scene with a transform, children and components. Owned by its parent or its scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/entity.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace zv {

class Scene;
class World;

// A node is built detached, then linked by AddChild or Scene::CreateRoot, which set its scene and
// work out its activity. Ownership runs down through unique_ptr lists, while the pointers back up
// to parent, scene and world are plain. Destroyed children and components can remain in those
// lists for a while, so the searches here skip them by flag.
class Object final : public Entity {
public:
    // Leaves parent and scene null and the object inactive in the hierarchy, so it must be linked
    // before sibling or root operations use it.
    Object(World& world, std::string name);
    // Children and components hold the address of their owner, so a node is neither copied nor
    // moved.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    // Names need not be unique; FindChild returns the first live match in sibling order.
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] World& GetWorld() const { return *world_; }
    [[nodiscard]] Scene* GetScene() const { return scene_; }
    [[nodiscard]] Transform& GetTransform() { return transform_; }
    [[nodiscard]] const Transform& GetTransform() const { return transform_; }
    [[nodiscard]] int Layer() const { return layer_; }
    // Applies to this object alone; children keep their own layer.
    void SetLayer(int layer) { layer_ = layer; }

    // Activity: activeSelf, and active in the hierarchy when every ancestor is active too.
    [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
    // Reads a stored flag, so it costs no walk up the ancestors.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Children, in sibling order.
    [[nodiscard]] Object* Parent() const { return parent_; }
    // Includes destroyed children that are still in the list, as does Child.
    [[nodiscard]] size_t ChildCount() const { return children_.size(); }
    [[nodiscard]] Object* Child(size_t index) const;  // nullptr when out of range
    [[nodiscard]] Object* FindChild(std::string_view name) const;
    // A path of child names separated by "/", as "Panel/Buttons/Retry".
    [[nodiscard]] Object* Find(std::string_view path) const;
    [[nodiscard]] int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // SetSiblingIndex clamps the huge index: with 5 siblings it becomes 4.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Moves this object under `parent` (nullptr: a root of its scene). Keeps the world position when asked.
    void SetParent(Object* parent, bool keepWorldPosition = false);
    [[nodiscard]] bool IsChildOf(const Object& ancestor) const;

    // A new empty child.
    Object& AddChild(std::string name);

    // The reference is taken before ownership moves into Attach. It stays valid when the list
    // grows, since the component itself lives on the heap.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }
    // For components whose type is known only at run time, such as clones. The pointer must not be
    // null, as it is dereferenced at once.
    Component& AddComponent(std::unique_ptr<Component> component) {
        Component& result = *component;
        Attach(std::move(component));
        return result;
    }

    // Matches by dynamic_cast, so T may be a base class; with several matches the one attached
    // first wins.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->destroyed_) continue;
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (component->destroyed_) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }
    // Depth first, this object first. Inactive objects only when asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        // Stopping here loses no active object, since nothing below an inactive node can be
        // active.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children_) {
            if (child->destroyed_) continue;
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    // The results come in the same depth-first order as GetComponentInChildren. One vector is
    // passed down the recursion, so no partial lists are merged.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    // Starts at this object, not at its parent, and ignores whether the objects are active.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Object* at = this; at; at = at->parent_) {
            if (T* found = at->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // The raw list, destroyed entries included; callers check Destroyed() themselves. Adding a
    // component can invalidate iterators into it.
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }

    // "Root/Child/Grandchild", for logs.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] bool Destroyed() const { return destroyed_; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& component : components_) {
            if (component->destroyed_) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const auto& child : children_) {
            if (!child->destroyed_) child->CollectInChildren<T>(found, includeInactive);
        }
    }

    void Attach(std::unique_ptr<Component> component);
    void UpdateHierarchyActivity(bool parentActive);
    // Keeps the rule that a whole subtree shares one scene pointer.
    void SetSceneRecursive(Scene* scene);

    World* world_;
    Scene* scene_ = nullptr;
    // Not owning: the parent holds this object in its children_. Null for a root.
    Object* parent_ = nullptr;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Object>> children_;
    // In order of attachment. As the last non-trivial member it is destroyed first, so component
    // destructors run while the children, transform and name still exist.
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once placed under an active parent or scene
    // Once set, SetActive and SetParent do nothing and the activity works out as false.
    bool destroyed_ = false;
};

}  // namespace zv
