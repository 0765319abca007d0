#pragma once
// Steps a world's particle systems once per fixed step (FramePhase::FixedStep,
// after the physics contacts) and then reports their strikes. The colliders
// that particles may strike are read once per step for all systems together.
// Reports are delivered after every system has stepped, so a callback may
// destroy, disable or move anything, particle systems included. It also owns
// the render source that draws the systems' particles each frame.
#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleColliderSet.h"
#include "engine/particles/ParticleRenderSource.h"

namespace qv {

class ParticleSystem;
class PhysicsWorld2D;

class ParticleWorld : public FrameSystem {
public:
    explicit ParticleWorld(World& world);
    ~ParticleWorld() override;
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    void RunPhase(FramePhase phase) override;
    // One step of `dt` seconds; the frame calls it, benchmarks and tools may too.
    void Step(float dt);
    // Active systems.
    int SystemCount() const { return static_cast<int>(systems.size()); }
    std::span<ParticleSystem* const> Systems() const { return systems; }
    const ParticleRenderSource& Drawing() const { return drawing; }

private:
    friend class ParticleSystem;
    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    void DeliverStrikes();

    World& world;
    PhysicsWorld2D& physics;
    std::vector<ParticleSystem*> systems;  // each knows its slot here
    std::vector<Ref<ParticleSystem>> struck;
    ParticleColliderSet targets;
    bool delivering = false;
    ParticleRenderSource drawing;
};

}  // namespace qv
