/*
 * Reuses scene objects in two independent ways. PoolManager gives each leader a container, and the
 * leader fills sub-containers with inactive items. Being a child of a sub-container marks an item
 * as free: GetItem detaches it, and PoolChild puts it back when its timer runs out. DynamicPool
 * instead keeps handed-out items as its own children and moves an index over them, in the order
 * reset, fetch, then switch off the unused rest.
 */
#include "ui/common/object_pools.h"

#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace zv::ui {
namespace {

constexpr int kGrowthFramesBeforeWarning = 10;
constexpr size_t kItemsBeforeWarning = 256;

}  // namespace

const char* ToString(PoolName name) {
    switch (name) {
        case PoolName::HitLightCone: return "HitLightCone";
    }
    return "?";
}

// `pool` must not be null, since its timer is read at once. Until this call the child does not
// count down and has no container to return to.
void PoolChild::SetPool(std::shared_ptr<Pool> pool) {
    pool_ = std::move(pool);
    isReady_ = true;
    currentTimer = pool_->timerReturnToPool;
}

void PoolChild::OnEnabled() {
    if (!pool_) return;
    // Each activation restarts the countdown; a timer of exactly -1 turns it off instead.
    currentTimer = pool_->timerReturnToPool;
    if (pool_->timerReturnToPool == -1.0f) noReturn_ = true;
}

void PoolChild::Update() {
    if (!isReady_ || noReturn_) return;
    currentTimer -= float(GetWorld().Time().deltaTime);
    if (currentTimer < 0.0f) ReturnToPool();
}

void PoolChild::ReturnToPool() {
    if (pool_) {
        // Rejoining the container makes the item available to GetItem again; without a container
        // it is only switched off.
        if (Object* container = pool_->poolParent.TryGet()) GetObject().SetParent(container, true);
    }
    GetObject().SetActive(false);
}

void PoolLeader::InitializePool(std::minstd_rand& random) {
    random_ = &random;
    Object* container = poolParent.TryGet();
    if (!container) return;
    if (presets.empty()) {
        log::Warning("Cannot initialize pool {} because no prefabs are linked.", container->Name());
        return;
    }
    if (poolSize <= 0) {
        log::Warning("Cannot initialize pool because pool size is null or negative.");
        return;
    }
    const int n = isolatePresetsIntoDifferentPools ? int(presets.size()) : 1;
    for (int p = 0; p < n; ++p) {
        Object* child = container->Child(size_t(p));
        if (!child) child = &container->AddChild("Pool Container " + std::to_string(p));
        subPools.push_back(std::make_shared<Pool>(Pool{Ref<Object>(child), {}, timerReturnToPool}));
        // Whole division: 10 items over 3 isolated presets make 3 each, 9 in all, and GetItem
        // creates more on demand. The sub-pool must be pushed before this loop, because
        // CreateRandomPoolItem looks it up by index.
        for (int i = 0; i < poolSize / n; ++i) CreateRandomPoolItem(p);
    }
}

Object& PoolLeader::CreateRandomPoolItem(int subpoolIndex) {
    size_t index = size_t(subpoolIndex);
    // Isolated sub-pools take the preset of the same index; a shared pool draws one at random for
    // each item.
    if (!isolatePresetsIntoDifferentPools) {
        std::uniform_int_distribution<size_t> pick(0, presets.size() - 1);
        index = random_ ? pick(*random_) : 0;
    }
    const std::shared_ptr<Pool>& pool = subPools.at(size_t(subpoolIndex));
    Object& copy = pool->poolParent->AddChild("Item");
    if (index < presets.size() && presets[index]) presets[index](copy);
    copy.AddComponent<PoolChild>().SetPool(pool);
    copy.SetActive(false);
    pool->itemPool.push_back(Ref<Object>(&copy));
    return copy;
}

Object* PoolLeader::GetItem(bool activeObjectOnRetrieval, int subpoolNumber) {
    Object* container = poolParent.TryGet();
    if (!container) return nullptr;
    if (subpoolNumber < 0 || size_t(subpoolNumber) >= container->ChildCount() ||
        size_t(subpoolNumber) >= subPools.size()) {
        log::Warning("Request for subpool number {} when poolParent only contains {}", subpoolNumber,
                     container->ChildCount());
        return nullptr;
    }
    Object* sub = container->Child(size_t(subpoolNumber));
    // Takes the first free item and grows the pool when none is left. Detaching it below keeps the
    // next call from handing out the same one.
    Object* item = sub->ChildCount() > 0 ? sub->Child(0) : &CreateRandomPoolItem(subpoolNumber);
    item->SetParent(nullptr, true);
    if (activeObjectOnRetrieval) item->SetActive(true);
    return item;
}

Object* PoolLeader::GetItem(Object& newParent, glm::vec3 newPosition, glm::quat newRotation,
                            bool activeObjectOnRetrieval, bool spawnInWorldspace, int subpoolNumber) {
    // With activation requested, the item is already enabled when this returns, before its parent
    // and position are set.
    Object* item = GetItem(activeObjectOnRetrieval, subpoolNumber);
    if (!item) {
        log::Warning("The pool returned no object for sub-pool {}", subpoolNumber);
        return nullptr;
    }
    item->SetParent(&newParent, true);
    if (spawnInWorldspace) {
        item->GetTransform().SetPosition(newPosition);
        item->GetTransform().SetRotation(newRotation);
    } else {
        item->GetTransform().SetLocalPosition(newPosition);
        item->GetTransform().SetLocalRotation(newRotation);
    }
    return item;
}

void PoolManager::Start() {
    if (poolLeaders.empty()) {
        log::Warning("There are no pool leaders defined in Pool Manager.");
        return;
    }
    for (PoolLeader& leader : poolLeaders) {
        Object& container = GetObject().AddChild(ToString(leader.poolName));
        leader.poolParent = Ref<Object>(&container);
        leader.InitializePool(random_);
    }
}

PoolLeader* PoolManager::GetPoolByName(PoolName name, int index) {
    PoolLeader* last = nullptr;
    int count = 0;
    for (PoolLeader& leader : poolLeaders) {
        if (leader.poolName != name) continue;
        // `index` counts only the leaders of this name: with two of them, index 1 is the second,
        // and index 2 gets the last one with a warning.
        if (count == index) return &leader;
        last = &leader;
        ++count;
    }
    if (last) {
        log::Warning("There are no {} pools defined for pool name {}. Returning the last one.", index, ToString(name));
        return last;
    }
    log::Warning("Could not find a pool defined with name {}", ToString(name));
    return nullptr;
}

void DynamicPool::ResetPointer() {
    pt_ = 0;
    noReset_ = 0;
}

Object& DynamicPool::Fetch() {
    // Children below pt_ are in use and the rest are spare, so a new object is needed only when
    // pt_ has reached the end of the list.
    if (size_t(pt_) >= GetObject().ChildCount()) NewObjectInPool();
    return *GetObject().Child(size_t(pt_++));
}

Object& DynamicPool::FetchAndActivate() {
    Object& item = Fetch();
    item.SetActive(true);
    return item;
}

void DynamicPool::NewObjectInPool() {
    Object& copy = GetObject().AddChild("Item");
    if (prototype) prototype(copy);
    if (noReset_ > kGrowthFramesBeforeWarning && warnOnDetectingNoReset && !hasWarned_ &&
        GetObject().ChildCount() > kItemsBeforeWarning) {
        hasWarned_ = true;
        log::Warning("Warning: PA0001 Dynamic pool has been growing for several frames without resetting. Perhaps a "
                     "memory leak. To suppress this warning, set `warnOnDetectingNoReset` to false.");
    }
    // Growth is counted once until fresh_ is set again, so noReset_ does not rise with every
    // object made.
    if (fresh_ && !hasWarned_) {
        fresh_ = false;
        ++noReset_;
    }
}

void DynamicPool::MaintainUnused() {
    for (size_t i = size_t(pt_); i < GetObject().ChildCount(); ++i) GetObject().Child(i)->SetActive(false);
}

void DynamicPool::MaintainUnusedAndResetPointer() {
    // This must run before the reset: with pt_ at 0 it would switch off every child.
    MaintainUnused();
    pt_ = 0;
    noReset_ = 0;
}

// Keeps only the first pt_ children, so calling it right after a reset destroys them all.
void DynamicPool::Shrink() {
    // A destroyed child leaves the list at once, so the surplus is taken from the end.
    Object& self = GetObject();
    while (self.ChildCount() > size_t(pt_)) GetWorld().Destroy(*self.Child(self.ChildCount() - 1));
}

}  // namespace zv::ui
