#pragma once
// Moves its object at a steady velocity (world units a second, scaled time)
// every frame, right after the Update pass (FramePhase::Motion). Bullets and
// other things that only fly straight need no Update of their own:
//
//   bullet->AddComponent<Mover2D>()->SetVelocity({0, 14});
//
// The velocities live in a dense array owned by the world's MoverSystem2D,
// so a frame of thousands of movers walks one array of (transform, velocity)
// and touches each object's transform once. A mover takes part while it is
// active and enabled, like any component; a velocity of zero costs a skip.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace qv {

class MoverSystem2D;

class Mover2D final : public Component {
public:
    Vector2 Velocity() const { return velocity; }
    void SetVelocity(Vector2 value);

    void OnEnable() override;

protected:
    void EngineOnDisable() override;
    void EngineOnDestroy() override;

private:
    friend class MoverSystem2D;
    Vector2 velocity;
    MoverSystem2D* system = nullptr;
    std::int32_t slot = -1;
};

class MoverSystem2D final : public FrameSystem {
public:
    explicit MoverSystem2D(World& world);
    ~MoverSystem2D() override;
    MoverSystem2D(const MoverSystem2D&) = delete;
    MoverSystem2D& operator=(const MoverSystem2D&) = delete;

    void RunPhase(FramePhase phase) override;
    // Moves every mover by its velocity times `seconds`.
    void Move(float seconds);
    int MoverCount() const { return static_cast<int>(entries.size()); }

private:
    friend class Mover2D;
    void Register(Mover2D* mover);
    void Unregister(Mover2D* mover);

    struct Entry {
        Transform* transform;
        Vector2 velocity;
        Mover2D* mover;  // read only when an entry moves to a new slot
    };
    World& world;
    std::vector<Entry> entries;  // swap-removed: moves do not depend on one another
};

}  // namespace qv
