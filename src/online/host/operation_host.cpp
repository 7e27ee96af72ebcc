/*
 * Keeps one object with a worker component across scene loads and starts routines on it;
 * destroying the host destroys that object, which ends the routines still running there.
 */
#include "online/host/operation_host.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv {

OperationHost::OperationHost(World& world, const char* name) : world_(&world) {
    Object& object = world.CreateObject(name);
    world.KeepAcrossLoads(object);
    worker_ = &object.AddComponent<PWorker>();
}

OperationHost::~OperationHost() {
    if (worker_) world_->Destroy(worker_->GetObject());
}

RoutineHandle OperationHost::Run(Routine routine) { return worker_->StartRoutine(std::move(routine)); }

}  // namespace zv
