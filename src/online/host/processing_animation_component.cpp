/*
 * Steps an overlay once a frame and uses a map shared by the components to let one component drive
 * each overlay.
 */
#include "online/host/processing_animation_component.h"

#include <map>

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "online/host/busy_overlay.h"

namespace zv {
namespace {

// The component driving each overlay.
std::map<const ProcessingAnimationController*, const ProcessingAnimationComponent*>& Drivers() {
    static std::map<const ProcessingAnimationController*, const ProcessingAnimationComponent*> drivers;
    return drivers;
}

}  // namespace

void ProcessingAnimationComponent::OnEnabled() {
    if (driving_) return;
    auto [it, inserted] = Drivers().emplace(overlay_, this);
    // The overlay already has a driver, so this component's whole object goes, with whatever else
    // sits on it.
    if (!inserted && it->second != this) {
        GetObject().GetWorld().Destroy(GetObject());
        return;
    }
    driving_ = true;
    GetObject().GetWorld().KeepAcrossLoads(GetObject());
}

void ProcessingAnimationComponent::OnDestroyed() {
    // A refused duplicate must not erase the entry of the real driver.
    if (driving_) Drivers().erase(overlay_);
}

void ProcessingAnimationComponent::Update() {
    // Unscaled time keeps the fade running when game time is slowed or stopped.
    overlay_->Step(static_cast<float>(GetObject().GetWorld().Time().unscaledDeltaTime));
}

}  // namespace zv
