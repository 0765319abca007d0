#pragma once
// The world's directory of named pools: PoolManager::Pools()["EnemyPool"].
// One per world (world.System<PoolManager>()); pools register themselves
// when they wake and leave when destroyed. It also runs the pools' delayed
// returns, in the routines phase, by game time.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace qv {

class SpawnPool;
class Transform;

class PoolManager final : public FrameSystem {
public:
    explicit PoolManager(World& world);

    // The current world's pools. With no current world, logged, an empty
    // directory that finds nothing.
    static PoolManager& Pools();
    static PoolManager& Of(World& world) { return world.System<PoolManager>(); }

    // A new object named `name` under `parent` carrying a SpawnPool registered
    // under that name at once. Null and logged if the name is taken.
    SpawnPool* CreatePool(std::string name, Transform* parent = nullptr);

    // The pool registered under `name`; null and logged when there is none.
    SpawnPool* operator[](std::string_view name) const;
    // The same without logging.
    SpawnPool* Find(std::string_view name) const;
    bool ContainsKey(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t Count() const { return pools.size(); }

    void RunPhase(FramePhase phase) override;

private:
    friend class SpawnPool;
    PoolManager() = default;  // the detached, empty directory
    // False and logged when another pool holds the name.
    bool Register(SpawnPool* pool);
    void Unregister(SpawnPool* pool);

    World* world = nullptr;
    std::vector<SpawnPool*> pools;
};

}  // namespace qv
