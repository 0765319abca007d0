// The contact step through the grid next to an all-pairs search of the same
// scene (the grid should win by at least 10x at 2,000 bullets), and ray casts.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace {

constexpr int BULLET_LAYER = 8;
constexpr int ENEMY_LAYER = 9;
constexpr int TARGETS = 50;

// A portrait screen (7.68 x 10.24 units) of small bullets and 50 enemies.
struct Scene {
    explicit Scene(int bullets, bool bulletsMeet = false) : physics(world.System<qv::PhysicsWorld2D>()) {
        qv::RandomStream rng(7);
        if (!bulletsMeet) physics.Layers().SetCollides(BULLET_LAYER, BULLET_LAYER, false);
        for (int i = 0; i < TARGETS; ++i) {
            qv::GameObject* go = world.CreateObject("Enemy");
            go->SetLayer(ENEMY_LAYER);
            go->transform().SetPosition({rng.Range(-3.4f, 3.4f), rng.Range(0.5f, 4.8f)});
            if (i % 2 == 0) {
                go->AddComponent<qv::BoxCollider2D>()->SetSize({rng.Range(0.5f, 1.0f), rng.Range(0.4f, 0.8f)});
            } else {
                go->AddComponent<qv::CircleCollider2D>()->SetRadius(rng.Range(0.25f, 0.5f));
            }
        }
        for (int i = 0; i < bullets; ++i) {
            qv::GameObject* go = world.CreateObject("Bullet");
            go->SetLayer(BULLET_LAYER);
            go->transform().SetPosition({rng.Range(-3.84f, 3.84f), rng.Range(-5.12f, 5.12f)});
            go->AddComponent<qv::CircleCollider2D>()->SetRadius(0.06f);
            this->bullets.push_back(&go->transform());
        }
    }
    // Every bullet moves up a little and wraps round, so contacts begin and end each step.
    void Advance() {
        for (qv::Transform* t : bullets) {
            qv::Vector3 p = t->Position();
            p.y = p.y > 5.12f ? p.y - 10.24f : p.y + 0.15f;
            t->SetPosition(p);
        }
    }
    qv::World world;
    qv::PhysicsWorld2D& physics;
    std::vector<qv::Transform*> bullets;
};

// What the step does, done by testing every pair: gather the shapes, then
// the same layer and exact tests on all n(n-1)/2 pairs.
int BruteForceContacts(const qv::PhysicsWorld2D& physics, std::vector<qv::ColliderProxy>& shapes,
                       std::vector<std::pair<int, int>>& pairs) {
    physics.GatherShapes(qv::ALL_LAYERS, shapes);
    pairs.clear();
    const int n = static_cast<int>(shapes.size());
    for (int i = 0; i < n; ++i) {
        const qv::ColliderProxy& a = shapes[i];
        for (int j = i + 1; j < n; ++j) {
            const qv::ColliderProxy& b = shapes[j];
            if (!physics.Layers().Collides(a.layer, b.layer) || a.object == b.object) continue;
            if (qv::Overlap(a.shape, b.shape)) pairs.emplace_back(i, j);
        }
    }
    return static_cast<int>(pairs.size());
}

void BM_ContactStepGrid(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (state.range(2) > 0) scene.physics.SetCellSize(static_cast<float>(state.range(2)) / 100.0f);
    for (int i = 0; i < 20; ++i) {  // reach steady buffer sizes
        scene.Advance();
        scene.physics.Step();
    }
    for (auto _ : state) {
        scene.Advance();
        scene.physics.Step();
    }
    state.counters["contacts"] = scene.physics.ContactCount();
    state.counters["colliders"] = scene.physics.ColliderCount();
}
BENCHMARK(BM_ContactStepGrid)
    ->ArgNames({"bullets", "bulletsMeet", "cell%"})
    ->Args({250, 0, 0})
    ->Args({500, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({2000, 0, 0})
    ->Args({2000, 1, 0})
    ->Args({2000, 0, 25})
    ->Args({2000, 0, 50})
    ->Args({2000, 0, 75})
    ->Args({2000, 0, 150})
    ->Unit(benchmark::kMicrosecond);

void BM_ContactStepBruteForce(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<qv::ColliderProxy> shapes;
    std::vector<std::pair<int, int>> pairs;
    int contacts = 0;
    for (auto _ : state) {
        scene.Advance();
        contacts = BruteForceContacts(scene.physics, shapes, pairs);
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["contacts"] = contacts;
}
BENCHMARK(BM_ContactStepBruteForce)
    ->ArgNames({"bullets", "bulletsMeet"})
    ->Args({250, 0})
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);

// 1,000 beams a step: straight up from the bottom of the screen, seeing only the enemies.
void BM_Raycast1000(benchmark::State& state) {
    Scene scene(2000);
    qv::RandomStream rng(3);
    std::vector<qv::Vector2> origins;
    for (int i = 0; i < 1000; ++i) origins.push_back({rng.Range(-3.84f, 3.84f), -5.0f});
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const qv::Vector2& o : origins) {
            qv::RaycastHit2D hit = scene.physics.Raycast(o, {0, 1}, 10.24f, 1u << ENEMY_LAYER);
            hits += hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// 100 beams a frame at the 50 enemies, with `others` colliders on layers the
// beams do not look for (bullets, pickups): they must cost nothing. The run
// with none is the baseline.
void BM_Raycast100AmongOtherLayers(benchmark::State& state) {
    Scene scene(0);
    qv::RandomStream rng(3);
    for (int i = 0; i < state.range(0); ++i) {
        qv::GameObject* go = scene.world.CreateObject("Other");
        go->SetLayer(BULLET_LAYER + 2 + i % 4);
        go->transform().SetPosition({rng.Range(-3.84f, 3.84f), rng.Range(-5.12f, 5.12f)});
        go->AddComponent<qv::CircleCollider2D>()->SetRadius(0.06f);
    }
    qv::RandomStream aim(4);  // the same beams in both runs
    std::vector<qv::Vector2> origins;
    for (int i = 0; i < 100; ++i) origins.push_back({aim.Range(-3.84f, 3.84f), -5.0f});
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const qv::Vector2& o : origins) {
            qv::RaycastHit2D hit = scene.physics.Raycast(o, {0, 1}, 10.24f, 1u << ENEMY_LAYER);
            hits += hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.counters["colliders"] = scene.physics.ColliderCount();
}
BENCHMARK(BM_Raycast100AmongOtherLayers)->ArgName("others")->Arg(0)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
