// Taking a small object from a pool and returning it, next to creating the
// same object through the world and destroying it. The object is a game
// object with two components, one of which runs every frame. Both run in
// batches of 64 followed by a frame, which is when the world frees destroyed
// objects, so the creating variant pays for its memory too.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/Resources.h"

namespace {

constexpr int BATCH = 64;

class Mover : public qv::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++frames); }
    void OnSpawned() override { frames = 0; }
    int frames = 0;
};

class Hitbox : public qv::Component {
public:
    float radius = 0.1f;
};

qv::GameObject* BuildShot(qv::World& world, qv::Transform* parent) {
    qv::GameObject* shot = world.CreateObject("Shot", parent);
    shot->AddComponent<Mover>();
    shot->AddComponent<Hitbox>();
    return shot;
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
    qv::World world;
    qv::Resources::RegisterTemplate("Bench/Shot", BuildShot);
    qv::SpawnPool* pool = qv::PoolManager::Pools().CreatePool("BulletPool");
    pool->AddTemplate("Shot", "Bench/Shot", {BATCH, BATCH});
    qv::GameObject* taken[BATCH];
    world.Time().timeScale = 0;  // no fixed steps: the frame only frees and compacts
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) taken[i] = pool->Spawn("Shot", {0, static_cast<float>(i), 0}, 0);
        for (int i = 0; i < BATCH; ++i) pool->Despawn(taken[i]);
        world.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(taken);
    state.SetItemsProcessed(state.iterations() * BATCH);
    qv::Resources::Clear();
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_CreateAndDestroy(benchmark::State& state) {
    qv::World world;
    qv::GameObject* made[BATCH];
    world.Time().timeScale = 0;
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) {
            made[i] = BuildShot(world, nullptr);
            made[i]->transform().SetPosition({0, static_cast<float>(i), 0});
        }
        for (int i = 0; i < BATCH; ++i) world.Destroy(made[i]);
        world.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(made);
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_CreateAndDestroy);

}  // namespace

BENCHMARK_MAIN();
