// Routine hosts. `PWorker` is a component that only hosts routines, which live as long as its object.
// `OperationHost` keeps one on an object that survives every scene change, so a backend operation started
// from a screen goes on after that screen has closed.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class World;

class PWorker : public Component {};

class OperationHost {
public:
    // Makes the persistent object at once; it is never destroyed by a scene load.
    explicit OperationHost(World& world, const char* name = "BackendAPI");
    // Stops what still runs on the host; in the game that is at exit.
    ~OperationHost();
    OperationHost(const OperationHost&) = delete;
    OperationHost& operator=(const OperationHost&) = delete;

    // BackendAPI.Run: starts the routine on the host; a caller may await the handle.
    RoutineHandle Run(Routine routine);
    [[nodiscard]] PWorker& Worker() { return *worker_; }

private:
    World* world_;
    Ref<PWorker> worker_;
};

}  // namespace zv
