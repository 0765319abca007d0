// The render demo's simulation, stepped headless with a fixed seed and a
// scripted input timeline, hashes to a pinned value: any change of how the
// scene moves (an enemy's path, a bullet's speed, the order of random draws,
// the frame order) shows here. When a change of behaviour is intended, run
// this test, check the new behaviour, and pin the hash it prints.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "content/demo/RenderDemo.h"
#include "content/demo/RenderDemoActors.h"
#include "content/demo/RenderDemoBullets.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using namespace quelvar::content;
using namespace quelvar::content::render_demo;
using N = RenderDemoNames;

namespace {

constexpr std::uint64_t SEED = 20261224;
constexpr int FRAMES = 360;
constexpr std::uint64_t GOLDEN = 0xA3AAE6960D6DAECAull;

// FNV-1a over the bytes of each value.
class StateHash {
public:
    void Add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    }
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

// What the player's finger does, by frame: a drag across the lower screen,
// a quick tap (press and release in one frame), and a second drag.
void PlayTimeline(HeadlessRuntime& runtime, int frame) {
    const auto at = [](float x, float y) { return Vector2{x, y}; };
    if (frame == 30) runtime.TouchDown(at(540, 500));
    if (frame > 30 && frame <= 90)
        runtime.TouchMove(
            at(540 + 6.0f * static_cast<float>(frame - 30), 500 + 2.0f * static_cast<float>(frame - 30)));
    if (frame == 91) runtime.TouchUp(at(900, 620));
    if (frame == 150) {
        runtime.TouchDown(at(200, 300));
        runtime.TouchUp(at(200, 300));
    }
    if (frame == 200) runtime.TouchDown(at(300, 700));
    if (frame > 200 && frame <= 260)
        runtime.TouchMove(
            at(300 + 4.0f * static_cast<float>(frame - 200), 700 - 5.0f * static_cast<float>(frame - 200)));
    if (frame == 261) runtime.TouchUp(at(540, 400));
}

// The simulation's state: where things are and how they move, how many there
// are, what the game has counted, and where the game random stream stands.
// (Purely visual state, such as particle jitter, is left out on purpose.)
std::uint64_t HashOf(World& world) {
    StateHash h;
    h.Add(static_cast<std::uint64_t>(world.Time().frameCount));
    h.Add(static_cast<std::uint64_t>(world.ObjectCount()));
    const auto game = world.GameRandom().State();
    h.Add(game[0]);
    h.Add(game[1]);
    GameObject* ship = world.Find(N::SHIP);
    h.Add(ship->transform().Position());
    auto* pilot = ship->GetComponent<DemoPilot>();
    h.Add(static_cast<std::uint64_t>(pilot->ShotsFired()));
    h.Add(static_cast<std::uint64_t>(pilot->Dragging()));
    for (int i = 0; i < RENDER_DEMO_ENEMIES; ++i) {
        GameObject* enemy = world.Find(N::ENEMY_PREFIX + std::to_string(i));
        h.Add(enemy->transform().Position());
        h.Add(static_cast<std::uint64_t>(enemy->GetComponent<DemoDrifter>()->Returns()));
    }
    const auto* field = world.Find(N::BULLETS)->GetComponent<DemoBulletField>();
    std::uint64_t live = 0;
    for (const DemoBulletField::Bullet& b : field->Bullets()) {
        h.Add(b.position);
        h.Add(b.velocity);
        live += b.live ? 1 : 0;
    }
    h.Add(live);
    const auto* beam = world.Find(N::BEAM)->GetComponent<DemoBeam>();
    h.Add(beam->End());
    h.Add(static_cast<std::uint64_t>(beam->Bites()));
    const auto* explosions = world.Find(N::EXPLOSIONS)->GetComponent<DemoExplosions>();
    h.Add(static_cast<std::uint64_t>(explosions->Bursts()));
    for (ParticleSystem* particles : world.Find(N::EXPLOSIONS)->GetComponentsInChildren<ParticleSystem>())
        h.Add(static_cast<std::uint64_t>(particles->ParticleCount()));
    return h.Value();
}

// Runs the demo FRAMES frames; `perturb` may change the scene after the
// frame it is given.
std::uint64_t RunDemo(std::uint64_t seed, const std::function<void(World&, int)>& perturb = {}) {
    test::TempFolder data;
    World world;
    HeadlessOptions options;
    options.seed = seed;
    options.screenWidth = 1080;
    options.screenHeight = 1920;
    options.dataFolder = data.Path();
    HeadlessRuntime runtime(world, options);
    RegisterRenderDemoScene(world);
    world.Scenes().LoadScene(N::SCENE);
    for (int frame = 1; frame <= FRAMES; ++frame) {
        PlayTimeline(runtime, frame);
        runtime.Step();
        if (perturb) perturb(world, frame);
    }
    const std::uint64_t hash = HashOf(world);
    Paths::ResetOverrides();
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llXull", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

TEST(RenderDemoGoldenHash, TheScriptedRunHashesToThePinnedValue) {
    const std::uint64_t hash = RunDemo(SEED);
    EXPECT_EQ(hash, GOLDEN) << "the simulation now hashes to " << Hex(hash)
                            << "; if the change of behaviour is intended, pin that value";
    EXPECT_EQ(RunDemo(SEED), hash) << "two runs with one seed and one timeline differ";
}

TEST(RenderDemoGoldenHash, OneBulletsSpeedOrAnotherSeedChangesTheHash) {
    const std::uint64_t golden = RunDemo(SEED);
    // One live enemy orb, a hundredth faster from frame 120 on.
    const std::uint64_t faster = RunDemo(SEED, [](World& world, int frame) {
        if (frame != 120) return;
        auto* field = world.Find(N::BULLETS)->GetComponent<DemoBulletField>();
        for (DemoBulletField::Bullet& b : field->MutableBullets().subspan(DemoBulletField::PLAYER_BOLTS)) {
            if (!b.live) continue;
            b.velocity = b.velocity * 1.01f;
            return;
        }
        ADD_FAILURE() << "no live orb to speed up";
    });
    EXPECT_NE(faster, golden);
    EXPECT_NE(RunDemo(SEED + 1), golden);
}
