/*
 * Builds object trees in two ways: by running a template's build function under a new root, or by
 * copying a live subtree. Both open a World::Batch first, so the tree is complete before its
 * components are told of their creation. Cloning takes two passes: CopyTree creates the copies and
 * records each pair in a CloneMap, then Remap lets the copied components redirect their pointers.
 */
#include "engine/scene/prefab.h"

#include <typeinfo>
#include <unordered_set>

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"

namespace zv {
namespace {

void CopyTree(const Object& from, Object& to, CloneMap& map, std::vector<std::pair<Component*, Component*>>& made) {
    map.Add(&from, &to);
    to.SetLayer(from.Layer());
    Transform& t = to.GetTransform();
    t.SetLocalPosition(from.GetTransform().LocalPosition());
    t.SetLocalRotation(from.GetTransform().LocalRotation());
    t.SetLocalScale(from.GetTransform().LocalScale());
    for (const auto& component : from.Components()) {
        if (component->Destroyed()) continue;
        std::unique_ptr<Component> copy = component->Clone();
        if (!copy) {
            static std::unordered_set<std::string> reported;
            const std::string type = typeid(*component).name();
            // The insert succeeds once per type, which limits the warning to one for each.
            if (reported.insert(type).second) log::Warning("a component of type {} cannot be copied", type);
            continue;
        }
        Component& added = to.AddComponent(std::move(copy));
        map.Add(component.get(), &added);
        made.emplace_back(component.get(), &added);
    }
    for (const auto& child : from.Children()) {
        if (child->Destroyed()) continue;
        Object& copy = to.AddChild(child->Name());
        // Set before the components are copied, so those of a switched-off child are never
        // attached to an active object.
        copy.SetActive(child->ActiveSelf());
        CopyTree(*child, copy, map, made);
    }
}

}  // namespace

Object& Template::Instantiate(Object& parent) const {
    World::Batch batch(parent.GetWorld());
    Object& root = parent.AddChild(name);
    if (build) build(root);
    return root;
}

Object& Template::Instantiate(Scene& scene) const {
    World::Batch batch(scene.GetWorld());
    Object& root = scene.CreateRoot(name);
    if (build) build(root);
    return root;
}

// Falling back to the original keeps references that lead out of the subtree pointing where they
// did.
Object* CloneMap::Map(Object* original) const {
    auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

Component* CloneMap::Map(Component* original) const {
    auto it = components_.find(original);
    return it == components_.end() ? original : it->second;
}

Object& CloneObject(const Object& original, Object* parent) {
    World& world = original.GetWorld();
    World::Batch batch(world);
    Object* target = parent ? parent : original.Parent();
    // With no parent on either side the copy is created through the world, in the original's
    // scene.
    Object& copy =
        target ? target->AddChild(original.Name()) : world.CreateObject(original.Name(), original.GetScene());
    copy.SetActive(original.ActiveSelf());
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> made;
    CopyTree(original, copy, map, made);
    // Waits until the whole tree exists, because a component may point at an object that is copied
    // after it.
    for (auto& [from, to] : made) to->Remap(map);
    return copy;
}

}  // namespace zv
