// One fixed step of 5,000 live particles: moving only, moving and drawn, and
// bouncing among 50 enemies inside walls (so every particle tests colliders).
//
// BM_ParticleFrame: the particles of the heavy battle frame, stepped and
// drawn into a draw list (one quad each) — a 2,000-particle stream placed
// with its object, and 66 small bursts as the battle's sparks are: 40 that
// fade, 26 that also spin, shrink and glow. Its baseline, BM_LeanParticleFrame,
// does the same over plain arrays: each particle aged, moved, respawned at
// its end, its colour and size lerped and its turn worked out where the
// system does, and written as the same four vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace {

constexpr int LIVE = 5000;

// Builds the shared load of the three 5,000-particle benchmarks. Continuous emission is off and a
// single Emit fills the system to its cap, so the particles being timed are the ones made here.
// The returned pointer belongs to an object of the given world and is used only while that world
// lives.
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
    // Colour and size over lifetime are switched on, but with a lifetime of 1e9 seconds their
    // progress stays close to zero: after 1,000 steps of 0.02 s a particle is 20 s old, 2e-8 of
    // its life.
    ps->colorOverLifetime = {true, qv::Color::White(), qv::Color::Clear()};
    ps->sizeOverLifetime = {true, 1, 0.5f};
    ps->Emit(LIVE);
    return ps;
}

// Steps the particle system directly instead of the whole world, so no other system's work is in
// the time. The item count is iterations times live particles, which makes the reported rate
// particle steps per second.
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
        // Asking for the drawn data inside the loop puts that work into the timing. No draw list
        // is filled here; BM_ParticleFrame covers the quads.
        benchmark::DoNotOptimize(ps->Drawn().x);
    }
    state.counters["live"] = ps->ParticleCount();
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_Particles5000StepAndDraw)->Unit(benchmark::kMicrosecond);

void BM_Particles5000Bouncing(benchmark::State& state) {
    qv::World world;
    // The fixed seed puts the 50 circles at the same places with the same radii in each run, so
    // timings can be compared.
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
    // The mask 1u << 9 must match the layer 9 given to the enemies and walls above; if the two
    // differ, the particles no longer test these colliders.
    ps->collision = {true, 1u << 9, qv::ParticleCollisionMode::Bounce, 1, 1};
    qv::ParticleWorld& particles = world.System<qv::ParticleWorld>();
    // One simulated second (50 x 0.02) passes untimed, so the measurement starts with the swarm
    // already spread among the colliders.
    for (int i = 0; i < 50; ++i) particles.Step(0.02f);
    int strikes = 0;
    for (auto _ : state) {
        particles.Step(0.02f);
        // Overwritten at each step, so the "strikes/step" counter shows the last step's number,
        // not a sum or an average.
        strikes = ps->SafeCollisionEventSize();
    }
    state.counters["live"] = ps->ParticleCount();
    state.counters["strikes/step"] = strikes;
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_Particles5000Bouncing)->Unit(benchmark::kMicrosecond);

constexpr int STREAM = 2000;
// With the stream this makes 2000 + 40 * 8 + 26 * 6 = 2,476 particles. The system and the lean
// baseline both take their load from these constants, so a change here reaches both.
constexpr int FADING = 40, FADING_EACH = 8;
constexpr int SPINNING = 26, SPINNING_EACH = 6;
constexpr float STEP = 0.02f;
constexpr float BURST_LIFE = 0.5f;

// The world must stay declared before the render source, which is built from two of its systems:
// members are constructed in this order and destroyed in reverse.
struct ParticleFrame {
    qv::World world;
    qv::ParticleRenderSource drawing{world.System<qv::ParticleWorld>(), world.System<qv::RenderSystem>()};
    qv::DrawList list;
    int drawn = 0;

    ParticleFrame() {
        qv::Textures::Create("BenchSpark", qv::Image(8, 8));
        auto* stream = world.CreateObject("Stream")->AddComponent<qv::ParticleSystem>();
        stream->gameObject().transform().SetPosition({0.5f, 1});
        stream->spriteName = "BenchSpark";
        stream->maxParticles = STREAM;
        stream->startLifetime = 2;
        stream->startSpeed = 1;
        stream->startSize = 0.1f;
        // Rate times lifetime gives the steady count: 1,000 a second living 2 s each make 2,000,
        // exactly the cap.
        stream->emission.rateOverTime = STREAM / 2.0f;
        stream->shape = {qv::ParticleShapeType::Circle, 0, 4};
        qv::RandomStream random(11);
        for (int k = 0; k < FADING + SPINNING; ++k) {
            const bool spins = k >= FADING;
            const int each = spins ? SPINNING_EACH : FADING_EACH;
            qv::GameObject* go = world.CreateObject("Burst");
            go->transform().SetPosition({random.Range(-4.0f, 4.0f), random.Range(-6.0f, 6.0f)});
            auto* ps = go->AddComponent<qv::ParticleSystem>();
            ps->simulationSpace = qv::ParticleSpace::World;
            ps->spriteName = "BenchSpark";
            ps->maxParticles = each;
            ps->startLifetime = BURST_LIFE;
            ps->startSpeed = qv::FloatRange(1.5f, 3.5f);
            ps->startSize = qv::FloatRange(0.08f, 0.16f);
            // These bursts emit steadily, so their number holds during the run: 8 particles over
            // 0.5 s are 16 a second, 6 are 12 a second.
            ps->emission.rateOverTime = static_cast<float>(each) / BURST_LIFE;
            ps->shape = {qv::ParticleShapeType::Circle, 0, 0.2f};
            ps->colorOverLifetime = {true, qv::Color::White(), qv::Color::Clear()};
            if (spins) {
                ps->startRotation = qv::FloatRange(0, 360);
                ps->rotationSpeed = qv::FloatRange(-140, 140);
                ps->sizeOverLifetime = {true, 1, 0.3f};
                go->AddComponent<qv::ParticleBlend>();
            }
        }
        qv::ParticleWorld& particles = world.System<qv::ParticleWorld>();
        // 200 steps are 4 simulated seconds, two lifetimes of the stream and eight of a burst.
        for (int i = 0; i < 200; ++i) particles.Step(STEP);  // every system at its steady count
    }
    // The list is cleared before each submit, so it holds one frame's quads and does not grow over
    // the run. The count is read after SubmitDraws because it describes that latest submit. The
    // list is not sorted here.
    void Frame() {
        world.System<qv::ParticleWorld>().Step(STEP);
        list.Clear();
        drawing.SubmitDraws(list);
        drawn = drawing.LastParticleCount();
    }
};

void BM_ParticleFrame(benchmark::State& state) {
    ParticleFrame frame;
    for (auto _ : state) {
        frame.Frame();
        benchmark::DoNotOptimize(frame.list.Vertices().data());
    }
    state.counters["drawn"] = frame.drawn;
    // The texture registry is static and outlives the frame, and the benchmark library may call
    // this function several times, each call creating "BenchSpark" again.
    qv::Textures::Clear();
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

// The same particles over plain arrays, one group per kind of system.
struct LeanParticles {
    struct Group {
        int count;
        float life;
        bool fades, spins;
        std::vector<float> x, y, vx, vy, age, size, rotation, spin;
    };
    std::vector<Group> groups;
    std::vector<qv::DrawVertex> vertices;
    // Same position as the "Stream" object in ParticleFrame.
    qv::Vector2 streamAt{0.5f, 1};

    LeanParticles() {
        qv::RandomStream random(11);
        auto add = [&](int count, float life, bool fades, bool spins) {
            Group g{count, life, fades, spins, {}, {}, {}, {}, {}, {}, {}, {}};
            for (auto* column : {&g.x, &g.y, &g.vx, &g.vy, &g.age, &g.size, &g.rotation, &g.spin}) column->resize(count);
            for (int i = 0; i < count; ++i) {
                g.x[i] = random.Range(-4.0f, 4.0f), g.y[i] = random.Range(-4.0f, 4.0f);
                g.vx[i] = random.Range(-1.0f, 1.0f), g.vy[i] = random.Range(-1.0f, 1.0f);
                // Ages start spread over the whole life, so respawns are spread over the frames
                // too and no warm-up is needed.
                g.age[i] = random.Range(0.0f, life), g.size[i] = random.Range(0.08f, 0.16f);
                g.rotation[i] = spins ? random.Range(0.0f, 360.0f) : 0, g.spin[i] = spins ? random.Range(-140.0f, 140.0f) : 0;
            }
            groups.push_back(std::move(g));
        };
        // The stream must be added first: Frame recognises it as the front group and offsets only
        // that one.
        add(STREAM, 2, false, false);
        for (int k = 0; k < FADING; ++k) add(FADING_EACH, BURST_LIFE, true, false);
        for (int k = 0; k < SPINNING; ++k) add(SPINNING_EACH, BURST_LIFE, true, true);
        // Frame writes through a bare pointer with no bounds check, so this size must equal four
        // vertices for each particle of the groups added above.
        vertices.resize(static_cast<std::size_t>(STREAM + FADING * FADING_EACH + SPINNING * SPINNING_EACH) * 4);
    }
    int Frame() {
        qv::DrawVertex* v = vertices.data();
        int n = 0;
        for (Group& g : groups) {
            const qv::Vector2 at = &g == &groups.front() ? streamAt : qv::Vector2{};
            for (int i = 0; i < g.count; ++i) {
                g.age[i] += STEP;
                // A respawn resets age and position but keeps velocity, size and turn. Age
                // therefore stays below life, and the fraction t below stays under 1.
                if (g.age[i] >= g.life) g.age[i] = 0, g.x[i] = 0, g.y[i] = 0;
                g.x[i] += g.vx[i] * STEP, g.y[i] += g.vy[i] * STEP;
            }
            if (!g.fades) {
                for (int i = 0; i < g.count; ++i) {
                    const float px = g.x[i] + at.x, py = g.y[i] + at.y;
                    const float w = g.size[i], h = w * 0.5f;
                    v[0] = {{px - 0.5f * w, py - 0.5f * h}, {0, 1}, {}};
                    v[1] = {{px + 0.5f * w, py - 0.5f * h}, {1, 1}, {}};
                    v[2] = {{px + 0.5f * w, py + 0.5f * h}, {1, 0}, {}};
                    v[3] = {{px - 0.5f * w, py + 0.5f * h}, {0, 0}, {}};
                    v += 4;
                }
                n += g.count;
                continue;
            }
            for (int i = 0; i < g.count; ++i) {
                g.rotation[i] += g.spin[i] * STEP;
                const float t = g.age[i] / g.life;
                // Follows the size curve from 1 to 0.3 used by the spinning bursts: a particle of
                // size 0.16 at age 0.25 of 0.5 has t = 0.5 and a width of 0.16 * 0.65 = 0.104,
                // with alpha 0.5.
                const float w = g.spins ? g.size[i] * (1 - 0.7f * t) : g.size[i], h = w * 0.5f;
                const qv::PackedColor color = qv::Color{1, 1, 1, 1 - t};
                const float px = g.x[i], py = g.y[i];
                const float r = g.rotation[i] * qv::math::DEG2RAD;
                // Groups that don't spin skip the trigonometry; with cosine 1 and sine 0 the
                // corner formulas reduce to an upright quad.
                const float c = g.spins ? std::cos(r) : 1, s = g.spins ? std::sin(r) : 0;
                const float lx = -0.5f * w, rx = 0.5f * w, by = -0.5f * h, ty = 0.5f * h;
                v[0] = {{px + lx * c - by * s, py + lx * s + by * c}, {0, 1}, color};
                v[1] = {{px + rx * c - by * s, py + rx * s + by * c}, {1, 1}, color};
                v[2] = {{px + rx * c - ty * s, py + rx * s + ty * c}, {1, 0}, color};
                v[3] = {{px + lx * c - ty * s, py + lx * s + ty * c}, {0, 0}, color};
                v += 4;
            }
            n += g.count;
        }
        return n;
    }
};

void BM_LeanParticleFrame(benchmark::State& state) {
    LeanParticles lean;
    int drawn = 0;
    for (auto _ : state) {
        drawn = lean.Frame();
        benchmark::DoNotOptimize(lean.vertices.data());
        // Makes the compiler treat the vertex writes as seen, so it can't drop or merge them
        // between iterations.
        benchmark::ClobberMemory();
    }
    // Should agree with the "drawn" counter of BM_ParticleFrame for the two times to be
    // comparable; here it is 2,476 by construction.
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_LeanParticleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
