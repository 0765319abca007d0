#pragma once
// Builders shared by the particle tests.
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"

namespace qv::test {

// A system at `at` that shoots straight up (no spread) and keeps its
// particles where they were emitted; it plays as soon as it is made.
inline ParticleSystem* MakeStream(World& world, Vector2 at, float rate, float speed = 5,
                                  float lifetime = 100) {
    GameObject* go = world.CreateObject("Emitter");
    go->transform().SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSpace::World;
    ps->shape.angle = 0;
    ps->emission.rateOverTime = rate;
    ps->startSpeed = speed;
    ps->startLifetime = lifetime;
    ps->maxParticles = 100000;
    return ps;
}

// Steps `seconds` of game time in frames of `frameSeconds`.
inline void RunFor(World& world, float seconds, float frameSeconds = 1.0f / 60.0f) {
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
    for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
}

}  // namespace qv::test
