/*
 * Switches a component on and off and passes its routines to the world's scheduler. Disabling
 * leaves running routines alone.
 */
#include "engine/scene/component.h"

#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

// Only the order and the enabled flag carry over here; the object, serial and lifecycle flags
// start at their defaults.
Component::Component(const Component& other) : Entity(other), order_(other.order_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
World& Component::GetWorld() const {
    return object_->GetWorld();
}
const std::string& Component::Name() const {
    return object_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (!object_) return;
    if (enabled) {
        GetWorld().ActivateComponent(*this);
    } else if (live_) {
        World& world = GetWorld();
        // Cleared first, so IsActiveAndEnabled already reads false inside OnDisabled.
        live_ = false;
        world.Unregister(*this);
        world.CallSafely(*this, &Component::OnDisabled, "OnDisabled");
    }
}

bool Component::IsActiveAndEnabled() const {
    return live_ && !destroyed_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    // With no routines the world is not touched, so this also works before the component has an
    // object.
    if (routineCount_ > 0) GetWorld().Routines().StopOwnedBy(*this);
}

}  // namespace zv
