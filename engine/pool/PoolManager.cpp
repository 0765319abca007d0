/*
 * Keeps a world's list of spawn pools, finds them by name and runs their timed despawns once per
 * Routines phase. CreatePool builds a pool's object and registers it; Register keeps names unique,
 * which lets Find stop at the first match. The list holds plain pointers, so a pool must be
 * unregistered before it is destroyed.
 */
#include "engine/pool/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/pool/SpawnPool.h"

namespace qv {

PoolManager::PoolManager(World& w) : world(&w) {
    w.AddPhaseSystem(FramePhase::Routines, this);
}

PoolManager& PoolManager::Pools() {
    if (World* w = World::Current()) return Of(*w);
    Log::Error("[PoolManager] No current world");
    static PoolManager detached;
    return detached;
}

SpawnPool* PoolManager::CreatePool(std::string name, Transform* parent) {
    if (world == nullptr) {
        Log::Error("[PoolManager] No world to create pool " + name + " in");
        return nullptr;
    }
    // Checked before the object is created, so a refused name leaves no stray object in the world.
    if (name.empty() || ContainsKey(name)) {
        Log::Error("[PoolManager] A pool named \"" + name + "\" exists already or the name is empty");
        return nullptr;
    }
    GameObject* object = world->CreateObject(name, parent);
    SpawnPool* pool = object->AddComponent<SpawnPool>(name);
    Register(pool);  // at once, even inside a build scope or on an inactive parent
    return pool;
}

SpawnPool* PoolManager::Find(std::string_view name) const {
    for (SpawnPool* pool : pools) {
        if (pool->PoolName() == name) return pool;
    }
    return nullptr;
}

// Same lookup as Find, but a miss is logged; use Find where absence is normal.
SpawnPool* PoolManager::operator[](std::string_view name) const {
    SpawnPool* pool = Find(name);
    if (pool == nullptr) Log::Error("[PoolManager] No pool named " + std::string(name));
    return pool;
}

bool PoolManager::Register(SpawnPool* pool) {
    // Registering the same pool twice is harmless and reports success.
    if (std::find(pools.begin(), pools.end(), pool) != pools.end()) return true;
    if (SpawnPool* other = Find(pool->PoolName())) {
        Log::Error("[PoolManager] Pool name " + pool->PoolName() + " is taken; this pool is not registered");
        // The pool itself was ruled out above, so this gives false.
        return other == pool;
    }
    pools.push_back(pool);
    return true;
}

void PoolManager::Unregister(SpawnPool* pool) {
    std::erase(pools, pool);
}

void PoolManager::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Routines || world == nullptr) return;
    // Read once, so all pools judge their despawns against the same time.
    const double now = world->Time().time;
    // Index loop: a return callback may create or destroy pools.
    for (std::size_t i = 0; i < pools.size(); ++i) pools[i]->RunDueDespawns(now);
}

}  // namespace qv
