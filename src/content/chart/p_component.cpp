/*
 * Keeps a chart's components in one vector sorted by id and drives their steps through it. Adding
 * appends, because a new id exceeds those handed out before, while lookups use a binary search.
 * Taking components out leaves gaps, so an id is not a position in the vector.
 */
#include "content/chart/p_component.h"

#include <algorithm>
#include <stdexcept>

namespace zv {

int PSystem::AddComponent(std::shared_ptr<PComponent> component) {
    if (!component) throw std::invalid_argument("PSystem::AddComponent: no component");
    nid += 1;
    component->componentId = nid;
    // The reference is taken before the pointer is moved into the list, which then owns the
    // component. PreEnable runs last, when the id is set and Find can already return it.
    PComponent& added = *component;
    components_.emplace_back(nid, std::move(component));
    added.PreEnable();
    return nid;
}

// By index: a step may not add components, but a changed list must not leave the walk on freed memory.
void PSystem::Start() {
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i].second->OnEnable();
}

void PSystem::End() {
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i].second->OnDisable();
}

namespace {

// Finds the first entry whose id is not below the one asked for, so callers must still compare
// ids. With ids 1, 3 and 4, asking for 2 gives the entry of 3, which is also where Put inserts 2.
template <class Components>
auto Place(Components& components, int id) {
    return std::lower_bound(components.begin(), components.end(), id,
                            [](const auto& entry, int key) { return entry.first < key; });
}

}  // namespace

PComponent* PSystem::Find(int id) const {
    const auto found = Place(components_, id);
    return (found == components_.end() || found->first != id) ? nullptr : found->second.get();
}

std::shared_ptr<PComponent> PSystem::Take(int id) {
    const auto found = Place(components_, id);
    if (found == components_.end() || found->first != id) return nullptr;
    std::shared_ptr<PComponent> component = std::move(found->second);
    components_.erase(found);
    return component;
}

// Replaces the entry of that id or inserts at its sorted place, which the binary search depends
// on. The counter nid is left alone.
void PSystem::Put(int id, std::shared_ptr<PComponent> component) {
    component->componentId = id;
    const auto found = Place(components_, id);
    if (found != components_.end() && found->first == id) {
        found->second = std::move(component);
    } else {
        components_.emplace(found, id, std::move(component));
    }
}

}  // namespace zv
