/*
 * Steps a world through its frames and takes components through creation, enabling, start, phase
 * calls and destruction. Activation queues a component for its start, and the start registers it
 * in the per-phase lists that the frame walks. Callbacks can change those lists in mid-walk, so
 * additions wait in pending vectors, removals leave null entries to sweep later, and destroyed
 * objects rest in graveyards. Component callbacks pass through one guarded call that logs
 * exceptions and counts nesting; that count, the frame flag and the batch depth decide whether a
 * destroy may free memory at once.
 */
#include "engine/scene/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "base/clock.h"
#include "base/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace zv {
namespace {

// Head of a chain linked through previous_: a new world goes on top, and ending it brings back the
// one before. This holds when worlds end in the reverse order of their making.
World* gCurrent = nullptr;

constexpr int kMaxStartRounds = 8;  // starts that make components that start... finish next frame beyond this

// Order decides first and serial only breaks ties: (0, 9) comes before (1, 2), and (1, 2) before
// (1, 7). The sorted inserts and the binary search in Unregister must share this rule, or the
// search would miss entries.
bool Before(int order, uint64_t serial, int otherOrder, uint64_t otherSerial) {
    return order != otherOrder ? order < otherOrder : serial < otherSerial;
}

}  // namespace

std::string ComponentPlace(const Component& component) {
    int status = 0;
    const char* mangled = typeid(component).name();
    // With a null buffer the demangler allocates the result with malloc, hence the free below. On
    // failure it returns null, which free accepts, and the mangled name is used instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return component.GetObject().Path() + " (" + type + ")";
}

// The clock is kept by pointer and must outlive the world. The scene manager and scheduler receive
// a world still under construction: events_ and services_ are declared after them and do not exist
// yet, and Current() still gives the previous world.
World::World(const Clock& realClock)
    : realClock_(&realClock),
      scenes_(std::make_unique<SceneManager>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      previous_(gCurrent) {
    gCurrent = this;
}

// The order matters: destroying components calls StopAllRoutines, so the scheduler goes last,
// after scenes, graveyard and services.
World::~World() {
    routines_->StopAll();
    scenes_->UnloadAll();
    scenes_.reset();
    FreeGraveyard();
    services_.clear();
    routines_.reset();
    if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
    if (!gCurrent) throw std::logic_error("no world");
    return *gCurrent;
}
World* World::TryCurrent() {
    return gCurrent;
}

double World::RealSeconds() const {
    return realClock_->Seconds();
}

// The flag is shared by the list entry and the returned connection. Clearing it only marks the
// hook as ended; RunSystems drops the entry later. Among equal orders the newest goes last: adding
// order 5 to 0, 5, 8 gives 0, 5, 5, 8.
Connection World::AddSystem(FramePhase phase, int order, std::function<void()> run) {
    auto connected = std::make_shared<bool>(true);
    auto& list = systems_[size_t(phase)];
    System system{order, nextSerial_++, connected, std::move(run)};
    auto at = std::upper_bound(list.begin(), list.end(), system, [](const System& a, const System& b) {
        return Before(a.order, a.serial, b.order, b.serial);
    });
    list.insert(at, std::move(system));
    return Connection(std::move(connected));
}

void World::RunSystems(FramePhase phase) {
    phase_ = phase;
    auto& list = systems_[size_t(phase)];
    bool holes = false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!*list[i].connected) {
            holes = true;
            continue;
        }
        auto run = list[i].run;  // a copy: the system may remove itself or add others
        try {
            run();
        } catch (const std::exception& error) {
            log::Write(log::Level::Error, error.what(), "engine system");
        }
    }
    // Erasing waits until the loop is over so that indices hold. A system disconnected after its
    // turn in this pass is noticed and erased in the next one.
    if (holes) std::erase_if(list, [](const System& system) { return !*system.connected; });
}

void World::Step(double unscaledDelta) {
    inFrame_ = true;
    FrameTime& t = time_;
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // The cap applies to scaled time only. With the default maximum and a scale of 1, a frame of
    // 0.5 s moves time by a third of a second but unscaledTime by the full 0.5.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * double(t.timeScale);
    t.time += t.deltaTime;

    RunSystems(FramePhase::Input);

    phase_ = FramePhase::Starts;
    RunStarts();
    RunSystems(FramePhase::Starts);

    phase_ = FramePhase::Fixed;
    if (t.fixedDeltaTime > 0.0) {
        // Whole steps are taken and the remainder carries over. From zero, with a step of 0.02 and
        // time at 0.05, two steps run and fixedTime stops at 0.04; the last 0.01 counts towards
        // the next frame.
        while (t.fixedTime + t.fixedDeltaTime <= t.time) {
            t.fixedTime += t.fixedDeltaTime;
            t.inFixedStep = true;
            RunPhase(Phase::FixedUpdate);
            routines_->ResumeFixedStep();
            t.inFixedStep = false;
        }
    }
    // Fixed systems run once a frame, after the loop, however many steps it took, even none.
    RunSystems(FramePhase::Fixed);

    phase_ = FramePhase::Update;
    RunPhase(Phase::Update);
    RunSystems(FramePhase::Update);

    phase_ = FramePhase::Routines;
    routines_->ResumeFrame();
    RunSystems(FramePhase::Routines);

    RunSystems(FramePhase::Animation);

    phase_ = FramePhase::LateUpdate;
    RunPhase(Phase::LateUpdate);
    RunSystems(FramePhase::LateUpdate);

    RunSystems(FramePhase::Layout);
    RunSystems(FramePhase::Draw);

    phase_ = FramePhase::EndOfFrame;
    routines_->ResumeEndOfFrame();
    RunSystems(FramePhase::EndOfFrame);

    phase_ = FramePhase::Cleanup;
    // Frees what the frame destroyed before scenes change; the second call frees whatever the
    // changes added. Objects destroyed by Cleanup systems come after both and stay in the
    // graveyard when the frame ends.
    FreeGraveyard();
    scenes_->ProcessChanges();
    FreeGraveyard();
    RunSystems(FramePhase::Cleanup);
    inFrame_ = false;
    phase_ = FramePhase::Input;
}

void World::CallSafely(Component& component, void (Component::*method)(), const char* what) {
    // A callback may destroy its own object; the caller still reads the component afterwards, so nothing is freed
    // until the outermost callback has returned and its caller is done (the end of the frame at the latest).
    ++callbackDepth_;
    // The destructor lowers the depth on every way out. It is declared outside the try, so the
    // count is still raised while a handler reads the component for the log.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{callbackDepth_};
    try {
        (component.*method)();
    } catch (const std::exception& error) {
        log::Write(log::Level::Error, std::string(what) + ": " + error.what(), ComponentPlace(component));
    } catch (...) {
        log::Write(log::Level::Error, std::string(what) + ": unknown exception", ComponentPlace(component));
    }
}

void World::ComponentAttached(Component& component) {
    ActivateComponent(component);
}

void World::ActivateComponent(Component& component) {
    // An inactive component is left untouched, so created_ stays false and OnCreated comes with a
    // later activation.
    if (component.destroyed_ || !component.object_->ActiveInHierarchy()) return;
    if (batchDepth_ > 0) {
        if (!component.created_ || (component.enabled_ && !component.live_)) {
            batchComponents_.push_back(&component);
            batchWatches_.push_back(component.Watch());
        }
        return;
    }
    if (!component.created_) {
        // Flags are set before their callbacks, so activating the component again from inside one
        // does not repeat the call. Each callback may also destroy, deactivate or disable the
        // component, hence the checks after it.
        component.created_ = true;
        CallSafely(component, &Component::OnCreated, "OnCreated");
        if (component.destroyed_ || !component.object_->ActiveInHierarchy()) return;
    }
    if (component.enabled_ && !component.live_) {
        component.live_ = true;
        CallSafely(component, &Component::OnEnabled, "OnEnabled");
        if (!component.live_ || component.destroyed_) return;
        if (!component.started_) {
            // A component disabled and enabled again before its start is still in the queue; the
            // flag prevents a second entry.
            if (!component.startQueued_) {
                component.startQueued_ = true;
                startQueue_.emplace_back(&component, component.Watch());
            }
        } else {
            Register(component);
        }
    }
}

void World::DeactivateComponent(Component& component) {
    if (component.live_) {
        component.live_ = false;
        Unregister(component);
        CallSafely(component, &Component::OnDisabled, "OnDisabled");
    }
    // Routines belong to the active object: deactivating it stops them, disabling the component does not.
    component.StopAllRoutines();
}

// New components go to pending, not entries, because an insert would shift the indices of a
// running RunPhase. One registered during Update therefore gets its first Update in the next pass.
void World::Register(Component& component) {
    for (size_t p = 0; p < size_t(Phase::Count); ++p) {
        if (component.registered_[p] || (component.phasesUnused_ & Component::PhaseBit(Phase(p)))) continue;
        component.registered_[p] = true;
        lists_[p].pending.push_back(&component);
    }
}

void World::Unregister(Component& component) {
    for (size_t p = 0; p < size_t(Phase::Count); ++p) {
        if (!component.registered_[p]) continue;
        component.registered_[p] = false;
        PhaseList& list = lists_[p];
        auto pending = std::find(list.pending.begin(), list.pending.end(), &component);
        if (pending != list.pending.end()) {
            list.pending.erase(pending);
            continue;
        }
        // The entry is found by the order and serial it was inserted with, so order_ must not
        // change while the component is registered.
        auto at = std::lower_bound(
            list.entries.begin(), list.entries.end(), component,
            [](const PhaseEntry& e, const Component& c) { return Before(e.order, e.serial, c.order_, c.serial_); });
        // A component removed and registered again before a sweep has a null entry and a live one
        // with the same serial, so the loop steps past the hole.
        for (; at != list.entries.end() && at->serial == component.serial_; ++at) {
            if (at->component == &component) {
                at->component = nullptr;
                list.holes = true;
                break;
            }
        }
    }
}

void World::RunPhase(Phase phase) {
    PhaseList& list = lists_[size_t(phase)];
    if (!list.pending.empty()) {
        for (Component* component : list.pending) {
            PhaseEntry entry{component->order_, component->serial_, component};
            auto at = std::upper_bound(
                list.entries.begin(), list.entries.end(), entry,
                [](const PhaseEntry& a, const PhaseEntry& b) { return Before(a.order, a.serial, b.order, b.serial); });
            list.entries.insert(at, entry);
        }
        list.pending.clear();
    }
    void (Component::*method)() = phase == Phase::FixedUpdate ? &Component::FixedUpdate
                                  : phase == Phase::Update    ? &Component::Update
                                                              : &Component::LateUpdate;
    const char* what = phase == Phase::FixedUpdate ? "FixedUpdate" : phase == Phase::Update ? "Update" : "LateUpdate";
    const uint8_t bit = Component::PhaseBit(phase);
    for (size_t i = 0; i < list.entries.size(); ++i) {
        Component* component = list.entries[i].component;
        if (!component) continue;
        CallSafely(*component, method, what);
        // The callback may have unregistered the component and even put it back in pending. The
        // entry is then null, and registered_ must stay as it is to match pending.
        if (component->phasesUnused_ & bit) {
            // The type does not take part in this phase: it leaves the list for good.
            if (list.entries[i].component == component) {
                list.entries[i].component = nullptr;
                list.holes = true;
                component->registered_[size_t(phase)] = false;
            }
        }
    }
    Sweep(list);
}

void World::Sweep(PhaseList& list) {
    if (!list.holes) return;
    std::erase_if(list.entries, [](const PhaseEntry& entry) { return entry.component == nullptr; });
    list.holes = false;
}

// A registered component is either pending or in entries, so none counts twice. Those still
// waiting for their start are not included.
size_t World::LiveComponentCount(Phase phase) const {
    const PhaseList& list = lists_[size_t(phase)];
    size_t n = list.pending.size();
    for (const PhaseEntry& entry : list.entries) n += entry.component ? 1 : 0;
    return n;
}

void World::RunStarts() {
    for (int round = 0; round < kMaxStartRounds && !startQueue_.empty(); ++round) {
        std::vector<std::pair<Component*, LifeWatch>> queue;
        // Swapping gives this round a fixed set; components queued by a Start go to the next
        // round, sorted among themselves. The dead must go before the sort, which reads through
        // the pointers.
        queue.swap(startQueue_);
        // Components destroyed since they were queued may be freed already: only the live ones are looked at.
        std::erase_if(queue, [](const auto& entry) { return !entry.second.Alive(); });
        std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) {
            return Before(a.first->order_, a.first->serial_, b.first->order_, b.first->serial_);
        });
        for (auto& [pointer, watch] : queue) {
            if (!watch.Alive()) continue;  // a start before it destroyed this one
            Component& component = *pointer;
            component.startQueued_ = false;
            if (!component.live_ || component.started_) continue;  // disabled before its start: starts when enabled
            component.started_ = true;
            CallSafely(component, &Component::Start, "Start");
            // If Start disabled and re-enabled the component, activation has already registered
            // it, and Register skips phases that are set. A Start that threw still counts as
            // started and is not tried again.
            if (component.live_ && !component.destroyed_) Register(component);
        }
    }
}

World::Batch::Batch(World& world) : world_(&world) {
    ++world_->batchDepth_;
}

World::Batch::~Batch() {
    // Only the outermost batch delivers. The lists are swapped out first, so batches opened by the
    // callbacks fill fresh ones. A component listed twice is harmless, as its second activation
    // finds the flags already set.
    if (--world_->batchDepth_ > 0) return;
    std::vector<Component*> components;
    std::vector<LifeWatch> watches;
    components.swap(world_->batchComponents_);
    watches.swap(world_->batchWatches_);
    for (size_t i = 0; i < components.size(); ++i) {
        if (watches[i].Alive()) world_->ActivateComponent(*components[i]);
    }
}

Object& World::CreateObject(std::string name, Scene* scene) {
    Scene& target = scene ? *scene : scenes_->EnsureActive();
    return target.CreateRoot(std::move(name));
}

void World::Destroy(Object& object) {
    if (object.destroyed_) return;
    DestroyRecursive(object);
    // Detach now so that searches no longer see it; the memory waits for the end of the frame.
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == &object; });
    if (it != siblings.end()) {
        graveyard_.push_back(std::move(*it));
        siblings.erase(it);
    }
    // Outside frames, callbacks and batches no caller up the stack is still using the object, so
    // it is freed here rather than at cleanup.
    if (!inFrame_ && callbackDepth_ == 0 && batchDepth_ == 0) FreeGraveyard();
}

// An object's own components go before its children. Size is read on each pass, so anything a
// callback appends is destroyed too.
void World::DestroyRecursive(Object& object) {
    object.destroyed_ = true;
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i) DestroyRecursive(*object.children_[i]);
    object.activeInHierarchy_ = false;
    object.Kill();
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroyed_) return;
    if (component.live_) {
        component.live_ = false;
        Unregister(component);
        CallSafely(component, &Component::OnDisabled, "OnDisabled");
    }
    component.StopAllRoutines();
    // Set before OnDestroyed, so that a Destroy from inside that callback returns at once.
    // OnDisabled above still sees the component as not destroyed. OnDestroyed is paired with
    // OnCreated: a component that was never created gets neither.
    component.destroyed_ = true;
    if (component.created_) CallSafely(component, &Component::OnDestroyed, "OnDestroyed");
    component.StopAllRoutines();  // OnDestroyed may have started one
    component.Kill();
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    DestroyComponentNow(component);
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
    if (!inFrame_ && callbackDepth_ == 0 && batchDepth_ == 0) FreeGraveyard();
}

void World::FreeGraveyard() {
    // Freeing may destroy routines whose guards destroy more: loop until quiet.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // Emptying local vectors lets destructors push new entries into the members without
        // disturbing the clear; the loop then picks those up.
        auto objects = std::move(graveyard_);
        auto components = std::move(componentGraveyard_);
        graveyard_.clear();
        componentGraveyard_.clear();
        objects.clear();
        components.clear();
    }
}

void World::KeepAcrossLoads(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    Scene& persistent = scenes_->Persistent();
    if (root->scene_ == &persistent) return;
    auto& roots = root->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
    // A destroyed root has already left the scene's list, so there is nothing to move.
    if (it == roots.end()) return;
    persistent.roots_.push_back(std::move(*it));
    roots.erase(it);
    // Only ownership has moved so far and the object's address is unchanged; this brings the scene
    // pointers of the subtree into line with the new owner.
    root->SetSceneRecursive(&persistent);
}

}  // namespace zv
