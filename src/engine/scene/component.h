// Component: behaviour attached to an object, driven by the world's frame phases and by routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/entity.h"
#include "engine/scene/ref.h"

namespace zv {

class Object;
class Transform;
class World;
template <class T>
class RoutineOf;
using Routine = RoutineOf<void>;
class RoutineHandle;
class CloneMap;

// The phases a component can take part in every frame. A component takes part in those it overrides.
enum class Phase : uint8_t { FixedUpdate, Update, LateUpdate, Count };

class Component : public Entity {
public:
    Component() = default;
    Component(const Component& other);  // engine state is not copied: a copy is detached until added
    Component& operator=(const Component&) = delete;
    ~Component() override;

    [[nodiscard]] Object& GetObject() const { return *object_; }
    [[nodiscard]] Transform& GetTransform() const;
    [[nodiscard]] World& GetWorld() const;
    [[nodiscard]] const std::string& Name() const;

    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, started and on an object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool Destroyed() const { return destroyed_; }

    // Runs the routine to its first wait now; it belongs to this component from then on.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Execution order within a phase: lower first, then creation order. Set before the component starts.
    void SetOrder(int order) { order_ = order; }
    [[nodiscard]] int Order() const { return order_; }
    [[nodiscard]] uint64_t Serial() const { return serial_; }

    // A copy of this component for a cloned object, or nullptr when the type cannot be copied.
    [[nodiscard]] virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // After a subtree was cloned: point handles that named objects inside the original at their copies.
    virtual void Remap(const CloneMap&) {}

    [[nodiscard]] virtual const char* TypeName() const { return "Component"; }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void Start() {}
    // The defaults note that the type does not take part in the phase, so it is never called again.
    virtual void FixedUpdate() { phasesUnused_ |= PhaseBit(Phase::FixedUpdate); }
    virtual void Update() { phasesUnused_ |= PhaseBit(Phase::Update); }
    virtual void LateUpdate() { phasesUnused_ |= PhaseBit(Phase::LateUpdate); }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class World;
    friend class Object;
    friend class RoutineScheduler;

    Object* object_ = nullptr;
    uint64_t serial_ = 0;
    int order_ = 0;
    static constexpr uint8_t PhaseBit(Phase phase) { return uint8_t(1u << unsigned(phase)); }
    uint8_t phasesUnused_ = 0;  // bit per Phase whose default ran: the type does not override it
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // between OnEnabled and OnDisabled
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool registered_[size_t(Phase::Count)] = {};
    int routineCount_ = 0;
};

// Copying for cloned subtrees comes with deriving from ComponentOf<Self>.
template <class Self, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    [[nodiscard]] std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<Self>) {
            return std::make_unique<Self>(static_cast<const Self&>(*this));
        } else {
            return nullptr;
        }
    }
};

}  // namespace zv
