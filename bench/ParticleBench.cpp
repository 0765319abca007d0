// One fixed step of 5,000 live particles: moving only, moving and drawn, and
// bouncing among 50 enemies inside walls (so every particle tests colliders).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace {

constexpr int LIVE = 5000;

qv::ParticleSystem* MakeSwarm(qv::World& world) {
    auto* ps = world.CreateObject("Swarm")->AddComponent<qv::ParticleSystem>();
    ps->simulationSpace = qv::ParticleSpace::World;
    ps->shape = {qv::ParticleShapeType::Circle, 0, 3};
    ps->maxParticles = LIVE;
    ps->emission.enabled = false;
    ps->startLifetime = 1e9f;  // nobody dies: the count stays at 5,000
    ps->startSpeed = qv::FloatRange(1, 4);
    ps->startSize = qv::FloatRange(0.05f, 0.15f);
    ps->rotationSpeed = 90;
    ps->colorOverLifetime = {true, qv::Color::White(), qv::Color::Clear()};
    ps->sizeOverLifetime = {true, 1, 0.5f};
    ps->Emit(LIVE);
    return ps;
}

void BM_Particles5000Step(benchmark::State& state) {
    qv::World world;
    qv::ParticleSystem* ps = MakeSwarm(world);
    ps->gravity = {0, -1};
    qv::ParticleWorld& particles = world.System<qv::ParticleWorld>();
    for (auto _ : state) particles.Step(0.02f);
    state.counters["live"] = ps->ParticleCount();
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_Particles5000Step)->Unit(benchmark::kMicrosecond);

void BM_Particles5000StepAndDraw(benchmark::State& state) {
    qv::World world;
    qv::ParticleSystem* ps = MakeSwarm(world);
    qv::ParticleWorld& particles = world.System<qv::ParticleWorld>();
    for (auto _ : state) {
        particles.Step(0.02f);
        benchmark::DoNotOptimize(ps->Particles().data());
    }
    state.counters["live"] = ps->ParticleCount();
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_Particles5000StepAndDraw)->Unit(benchmark::kMicrosecond);

void BM_Particles5000Bouncing(benchmark::State& state) {
    qv::World world;
    qv::RandomStream rng(5);
    for (int i = 0; i < 50; ++i) {
        qv::GameObject* go = world.CreateObject("Enemy");
        go->SetLayer(9);
        go->transform().SetPosition({rng.Range(-3.4f, 3.4f), rng.Range(-4.8f, 4.8f)});
        go->AddComponent<qv::CircleCollider2D>()->SetRadius(rng.Range(0.25f, 0.5f));
    }
    const struct {
        qv::Vector2 at, size;
    } walls[] = {{{0, 5.2f}, {8, 0.2f}},
                 {{0, -5.2f}, {8, 0.2f}},
                 {{3.9f, 0}, {0.2f, 10.6f}},
                 {{-3.9f, 0}, {0.2f, 10.6f}}};
    for (const auto& w : walls) {
        qv::GameObject* go = world.CreateObject("Wall");
        go->SetLayer(9);
        go->transform().SetPosition(w.at);
        go->AddComponent<qv::BoxCollider2D>()->SetSize(w.size);
    }
    qv::ParticleSystem* ps = MakeSwarm(world);
    ps->collision = {true, 1u << 9, qv::ParticleCollisionMode::Bounce, 1, 1};
    qv::ParticleWorld& particles = world.System<qv::ParticleWorld>();
    for (int i = 0; i < 50; ++i) particles.Step(0.02f);
    int strikes = 0;
    for (auto _ : state) {
        particles.Step(0.02f);
        strikes = ps->SafeCollisionEventSize();
    }
    state.counters["live"] = ps->ParticleCount();
    state.counters["strikes/step"] = strikes;
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_Particles5000Bouncing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
