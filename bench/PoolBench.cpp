// Taking a small object from a pool and returning it, next to creating the
// same object through the world and destroying it. The object is a game
// object with two components, one of which runs every frame. Both run in
// batches of 64 followed by a frame, which is when the world frees destroyed
// objects, so the creating variant pays for its memory too.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"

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

// Take + return while `out` other instances of the same template are out,
// each moved by a tween of its own: the cost must not grow with either.
// Only the batch is timed; the frame that follows it (running the Update of
// every instance out) is not what is measured here.
void BM_PoolTakeAndReturnWithOut(benchmark::State& state) {
    const int out = static_cast<int>(state.range(0));
    qv::World world;
    qv::Resources::RegisterTemplate("Bench/Shot", BuildShot);
    qv::Tweens::Primary().Init(static_cast<std::size_t>(out) + BATCH);
    qv::SpawnPool* pool = qv::PoolManager::Pools().CreatePool("BulletPool");
    pool->AddTemplate("Shot", "Bench/Shot", {out + BATCH, 0});
    for (int i = 0; i < out; ++i) {
        qv::GameObject* shot = pool->Spawn("Shot", {0, static_cast<float>(i % 100) * 0.1f, 0}, 0);
        qv::Tween::Move(shot->transform(), {1, 1, 0}, 1000.0f);
    }
    world.Time().timeScale = 0;
    world.Step(1.0f / 60.0f);
    qv::GameObject* taken[BATCH];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < BATCH; ++i) taken[i] = pool->Spawn("Shot", {0, static_cast<float>(i), 0}, 0);
        for (int i = 0; i < BATCH; ++i) pool->Despawn(taken[i]);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        world.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(taken);
    state.counters["out"] = pool->SpawnedCount("Shot");
    state.SetItemsProcessed(state.iterations() * BATCH);
    qv::Resources::Clear();
}
BENCHMARK(BM_PoolTakeAndReturnWithOut)->ArgName("out")->Arg(64)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime();

// The lean loop beside it: a free list of plain records with the same batch.
void BM_FreeListTakeAndReturn(benchmark::State& state) {
    struct Record {
        float x = 0, y = 0;
        bool live = false;
    };
    std::vector<Record> records(static_cast<std::size_t>(state.range(0)) + BATCH);
    std::vector<int> freeList;
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) freeList.push_back(i);
    for (int i = 0; i < state.range(0); ++i) {
        records[static_cast<std::size_t>(freeList.back())].live = true;
        freeList.pop_back();
    }
    int taken[BATCH];
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i) {
            taken[i] = freeList.back();
            freeList.pop_back();
            Record& r = records[static_cast<std::size_t>(taken[i])];
            r = {0, static_cast<float>(i), true};
        }
        for (int i = 0; i < BATCH; ++i) {
            records[static_cast<std::size_t>(taken[i])].live = false;
            freeList.push_back(taken[i]);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(records.data());
    state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(BM_FreeListTakeAndReturn)->ArgName("out")->Arg(64)->Arg(16000);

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
