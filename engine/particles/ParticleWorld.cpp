#include "engine/particles/ParticleWorld.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/RenderSystem.h"

namespace qv {

// The physics and the render system are made first, so they outlive this
// system (the world drops systems newest first) and physics runs before it in the step.
ParticleWorld::ParticleWorld(World& w)
    : world(w), physics(w.System<PhysicsWorld2D>()), drawing(*this, w.System<RenderSystem>()) {
    world.AddPhaseSystem(FramePhase::FixedStep, this);
}

ParticleWorld::~ParticleWorld() {
    for (ParticleSystem* s : systems) {
        s->particleWorld = nullptr;
        s->worldSlot = -1;
    }
}

void ParticleWorld::Register(ParticleSystem* system) {
    if (system->particleWorld != nullptr) return;
    system->particleWorld = this;
    system->worldSlot = static_cast<int>(systems.size());
    systems.push_back(system);
}

void ParticleWorld::Unregister(ParticleSystem* system) {
    const int slot = system->worldSlot;
    if (system->particleWorld != this || slot < 0) return;
    ParticleSystem* last = systems.back();
    systems[slot] = last;
    last->worldSlot = slot;
    systems.pop_back();
    system->particleWorld = nullptr;
    system->worldSlot = -1;
}

void ParticleWorld::RunPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step(world.Time().fixedDeltaTime);
}

void ParticleWorld::Step(float dt) {
    if (delivering) {
        Log::Error("[Particles] A step was asked for while strikes were being delivered; ignored");
        return;
    }
    std::uint32_t layers = 0;
    for (const ParticleSystem* s : systems) {
        if (s->collision.enabled && !s->paused && s->IsAlive()) layers |= s->collision.layerMask;
    }
    if (layers != 0) {
        targets.Gather(physics, layers);
    } else {
        targets.Reset();
    }
    ParticleColliderSet* set = targets.Empty() ? nullptr : &targets;

    struck.clear();
    // Stepping runs no game code, so the list cannot change under the loop.
    constexpr std::size_t AHEAD = 2;  // systems asked for ahead of the one stepped
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (i + AHEAD < systems.size()) systems[i + AHEAD]->PrefetchForStepping();
        ParticleSystem* s = systems[i];
        s->Step(dt, set);
        if (s->strikes.StruckCount() > 0) struck.emplace_back(s);
    }
    DeliverStrikes();
}

void ParticleWorld::DeliverStrikes() {
    delivering = true;
    for (const Ref<ParticleSystem>& ref : struck) {
        for (int g = 0;; ++g) {
            ParticleSystem* s = ref.Get();
            if (s == nullptr || g >= s->strikes.StruckCount()) break;
            // Each call may destroy the system, its object or the struck object: look them up every time.
            for (std::size_t k = 0;; ++k) {
                s = ref.Get();
                if (s == nullptr) break;
                GameObject* other = s->strikes.Struck(g);
                const auto& components = s->gameObject().Components();
                if (other == nullptr || k >= components.size()) break;
                Component* c = components[k].get();
                if (c->IsActiveAndEnabled()) c->OnParticleCollision(*other);
            }
        }
    }
    delivering = false;
}

}  // namespace qv
