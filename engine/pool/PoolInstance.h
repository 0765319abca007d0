#pragma once
// The mark a pool puts on the root of every instance it creates. It tells
// which pool and which template an object belongs to and whether it is out of
// the pool, and it tells the pool when the object is destroyed by someone
// else, so the pool never keeps a dangling instance.
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qv {

class GameObject;
class SpawnPool;

class PoolInstance final : public Component {
public:
    PoolInstance(SpawnPool& pool, std::size_t templateIndex);

    // The mark on an object, or null. Cheaper than GetComponent: pools look
    // it up on every return, and it is usually the object's last component.
    static PoolInstance* Of(const GameObject& object);

    // The pool that made this instance, or null once that pool is gone.
    SpawnPool* Pool() const;
    std::size_t TemplateIndex() const { return templateIndex; }
    bool IsSpawned() const { return spawned; }
    // Counts the times the instance has been taken out; a PooledRef compares it.
    std::uint32_t Life() const { return life; }

protected:
    void EngineOnDestroy() override;

private:
    friend class SpawnPool;
    Ref<SpawnPool> owner;
    std::size_t templateIndex;
    bool spawned = false;
    std::uint32_t life = 0;
    // The sub-pool's lists, kept through the instances themselves.
    PoolInstance* olderOut = nullptr;
    PoolInstance* newerOut = nullptr;
    int shelfSlot = -1;  // place among the waiting instances, -1 when out
    // The root's local pose as the template built it, restored by a spawn
    // that gives no position.
    Vector3 restPosition;
    float restRotationZ = 0;
};

}  // namespace qv
