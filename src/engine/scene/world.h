// World: every live scene and object, and the frame that drives them.
//
// One frame runs these phases in order: input to widgets, pending starts, fixed steps, updates, routines,
// animation, late updates, layout, drawing, end-of-frame routines, then deferred destruction and scene changes.
// Within a phase components run by their order number, then by creation order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace zv {

class Clock;
class Object;
class Scene;
class SceneManager;
class RoutineScheduler;

enum class FramePhase : uint8_t {
    Input,
    Starts,
    Fixed,
    Update,
    Routines,
    Animation,
    LateUpdate,
    Layout,
    Draw,
    EndOfFrame,
    Cleanup,
    Count
};

struct FrameTime {
    int64_t frameCount = 0;
    double time = 0.0;       // scaled seconds since the world began
    double deltaTime = 0.0;  // scaled length of this frame
    double unscaledTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;  // a longer frame is taken as this long for scaled time
    float timeScale = 1.0f;
    bool inFixedStep = false;
};

// Application events that the platform reports and the game reacts to.
struct AppEvents {
    Signal<void(bool)> pause;  // true when the app goes to the background
    Signal<void(bool)> focus;
    Signal<void()> lowMemory;
    Signal<void()> quitting;
};

class World {
public:
    // `realClock` gives real seconds (it may be a manual clock in tests).
    explicit World(const Clock& realClock);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The world of the running game. Set while a World exists; the latest made wins.
    [[nodiscard]] static World& Current();
    [[nodiscard]] static World* TryCurrent();

    // Runs one frame that lasted `unscaledDelta` real seconds.
    void Step(double unscaledDelta);

    [[nodiscard]] const FrameTime& Time() const { return time_; }
    [[nodiscard]] FrameTime& MutableTime() { return time_; }
    [[nodiscard]] double RealSeconds() const;
    [[nodiscard]] FramePhase CurrentPhase() const { return phase_; }
    [[nodiscard]] bool InFrame() const { return inFrame_; }

    // Engine services hook into a phase. Lower order first; the connection ends the hook.
    [[nodiscard]] Connection AddSystem(FramePhase phase, int order, std::function<void()> run);

    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
    [[nodiscard]] RoutineScheduler& Routines() { return *routines_; }
    [[nodiscard]] AppEvents& Events() { return events_; }

    // A new root object in the active scene (or the given one).
    Object& CreateObject(std::string name, Scene* scene = nullptr);
    // Marks the object and its subtree destroyed at once (handles test false, OnDestroyed runs);
    // the memory is freed at the end of the frame.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Keeps the root of `object` across replacing scene loads.
    void KeepAcrossLoads(Object& object);

    // While a batch is open, new components wait: the whole batch is built and bound first, then each is told
    // it was created and enabled, in creation order.
    class Batch {
    public:
        explicit Batch(World& world);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch();

    private:
        World* world_;
    };

    [[nodiscard]] size_t LiveComponentCount(Phase phase) const;

    // Engine services that live as long as the world, one of each type, made on first use.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, World&>) {
                made = std::make_shared<T>(*this);
            } else {
                made = std::make_shared<T>();
            }
            it = services_.emplace(std::type_index(typeid(T)), std::shared_ptr<void>(std::move(made))).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    [[nodiscard]] T* TryService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;
    friend class RoutineScheduler;

    struct PhaseEntry {
        int order;
        uint64_t serial;
        Component* component;  // nullptr once removed; swept after the phase
    };
    struct PhaseList {
        std::vector<PhaseEntry> entries;
        std::vector<Component*> pending;
        bool holes = false;
    };
    struct System {
        int order;
        uint64_t serial;
        std::shared_ptr<bool> connected;
        std::function<void()> run;
    };

    // Called by Object and Component as they change.
    void ComponentAttached(Component& component);
    void ActivateComponent(Component& component);    // created and enabled as activity allows
    void DeactivateComponent(Component& component);  // disabled; routines stop
    void Register(Component& component);
    void Unregister(Component& component);
    void RunPhase(Phase phase);
    void RunStarts();
    void RunSystems(FramePhase phase);
    void Sweep(PhaseList& list);
    void DestroyRecursive(Object& object);
    void DestroyComponentNow(Component& component);
    void FreeGraveyard();
    void CallSafely(Component& component, void (Component::*method)(), const char* what);

    const Clock* realClock_;
    FrameTime time_;
    FramePhase phase_ = FramePhase::Input;
    bool inFrame_ = false;
    int callbackDepth_ = 0;  // component callbacks running now
    uint64_t nextSerial_ = 1;
    PhaseList lists_[size_t(Phase::Count)];
    std::vector<std::pair<Component*, LifeWatch>> startQueue_;  // the watch says whether the pointer still holds
    std::vector<System> systems_[size_t(FramePhase::Count)];
    int batchDepth_ = 0;
    std::vector<LifeWatch> batchWatches_;
    std::vector<Component*> batchComponents_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    AppEvents events_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    World* previous_ = nullptr;
};

}  // namespace zv
