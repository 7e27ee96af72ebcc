// Object pools that keep scene objects for reuse during play. Named pools make their copies before the first frame
// and hand them out by pool name and sub-pool number, taking them back when a countdown runs out or on request.
// A dynamic pool hands out the children of its own object in order, through a pointer its user resets once a
// frame, and grows only when a frame needs more than any frame before.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zv {
class Object;
}

namespace zv::ui {

// A template is the code that dresses a fresh empty object as one copy.
using ObjectTemplate = std::function<void(Object& copy)>;

enum class PoolName { HitLightCone = 0 };
[[nodiscard]] const char* ToString(PoolName name);

struct Pool {
    Ref<Object> poolParent;
    std::vector<Ref<Object>> itemPool;  // every item made, in order; never shrinks
    float timerReturnToPool = -1.0f;    // seconds; -1: never
};

class PoolChild : public ComponentOf<PoolChild> {
public:
    void SetPool(std::shared_ptr<Pool> pool);
    [[nodiscard]] const std::shared_ptr<Pool>& GetPool() const { return pool_; }
    float currentTimer = 0.0f;
    // Back into its sub-pool's container, inactive.
    void ReturnToPool();

protected:
    void OnEnabled() override;
    void Update() override;

private:
    std::shared_ptr<Pool> pool_;
    bool noReturn_ = false;
    bool isReady_ = false;
};

class PoolLeader {
public:
    PoolName poolName = PoolName::HitLightCone;
    std::vector<ObjectTemplate> presets;
    bool isolatePresetsIntoDifferentPools = false;
    int poolSize = 50;
    float timerReturnToPool = -1.0f;

    Ref<Object> poolParent;
    std::vector<std::shared_ptr<Pool>> subPools;

    void InitializePool(std::minstd_rand& random);
    // Detached from its container (to the scene root); a sub-pool that ran dry grows by one.
    Object* GetItem(bool activeObjectOnRetrieval, int subpoolNumber);
    Object* GetItem(Object& newParent, glm::vec3 newPosition, glm::quat newRotation, bool activeObjectOnRetrieval,
                    bool spawnInWorldspace, int subpoolNumber);

private:
    Object& CreateRandomPoolItem(int subpoolIndex);
    std::minstd_rand* random_ = nullptr;
};

class PoolManager : public ComponentOf<PoolManager> {
public:
    std::vector<PoolLeader> poolLeaders;
    // The index-th leader of that name; the last one, with a warning, when there are fewer.
    PoolLeader* GetPoolByName(PoolName name, int index);
    void SetSeed(uint32_t seed) { random_.seed(seed); }

protected:
    void Start() override;

private:
    std::minstd_rand random_{20260101u};
};

class DynamicPool : public ComponentOf<DynamicPool> {
public:
    ObjectTemplate prototype;
    bool warnOnDetectingNoReset = true;

    void ResetPointer();
    Object& Fetch();
    Object& FetchAndActivate();
    void NewObjectInPool();
    // Deactivates the children not handed out since the last reset.
    void MaintainUnused();
    void MaintainUnusedAndResetPointer();
    void Shrink();
    [[nodiscard]] int Pointer() const { return pt_; }
    [[nodiscard]] bool HasWarned() const { return hasWarned_; }

protected:
    void Update() override { fresh_ = true; }

private:
    int pt_ = 0;
    int noReset_ = 0;
    bool fresh_ = true;
    bool hasWarned_ = false;
};

}  // namespace zv::ui
