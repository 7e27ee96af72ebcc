#include "front/select/front_ports.h"

#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "engine/scene/world.h"

namespace zv::front {

StorageService* FrontStorage(World& world) {
    if (StorageService* storage = world.TryService<StorageService>(); storage && storage->save) return storage;
    static StorageService process{&TheSave(), nullptr};
    return &process;
}

}  // namespace zv::front
