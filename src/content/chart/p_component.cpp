#include "content/chart/p_component.h"

#include <stdexcept>

namespace zv {

int PSystem::AddComponent(std::shared_ptr<PComponent> component) {
    if (!component) throw std::invalid_argument("PSystem::AddComponent: no component");
    nid += 1;
    component->componentId = nid;
    PComponent& added = *component;
    components_.emplace_hint(components_.end(), nid, std::move(component));
    added.PreEnable();
    return nid;
}

void PSystem::Start() {
    for (const auto& [id, component] : components_) component->OnEnable();
}

void PSystem::End() {
    for (const auto& [id, component] : components_) component->OnDisable();
}

PComponent* PSystem::Find(int id) const {
    const auto found = components_.find(id);
    return found == components_.end() ? nullptr : found->second.get();
}

std::shared_ptr<PComponent> PSystem::Take(int id) {
    const auto found = components_.find(id);
    if (found == components_.end()) return nullptr;
    std::shared_ptr<PComponent> component = std::move(found->second);
    components_.erase(found);
    return component;
}

void PSystem::Put(int id, std::shared_ptr<PComponent> component) {
    component->componentId = id;
    components_[id] = std::move(component);
}

}  // namespace zv
