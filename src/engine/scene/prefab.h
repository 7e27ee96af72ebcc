// Templates: object trees built by code on demand, and copies of live subtrees.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace zv {

class Object;
class Scene;
class Component;

// A template builds its tree under a root object it is given; instantiating it builds and binds the whole tree
// before any component hears that it was created.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;

    [[nodiscard]] explicit operator bool() const { return bool(build); }
    Object& Instantiate(Object& parent) const;
    Object& Instantiate(Scene& scene) const;
};

// Where the parts of a cloned subtree went, for components that point at objects inside it.
class CloneMap {
public:
    void Add(const Object* from, Object* to) { objects_[from] = to; }
    void Add(const Component* from, Component* to) { components_[from] = to; }
    // The copy of `original`, or `original` itself when it lies outside the cloned subtree.
    [[nodiscard]] Object* Map(Object* original) const;
    [[nodiscard]] Component* Map(Component* original) const;

private:
    std::unordered_map<const Object*, Object*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

// A copy of `original` and its subtree under `parent` (its own parent when null): every component that can be
// copied is; the others are left out and logged once per type.
Object& CloneObject(const Object& original, Object* parent);

}  // namespace zv
