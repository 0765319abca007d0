/*
 * Moves, fires and draws bullets from one array used as two ring buffers, bolts first and orbs
 * after them. Awake sizes the array and finds the sprites, Start runs the simulation ahead in
 * fixed steps, and Update then feeds the same Advance with frame time. Advance moves what is
 * flying before it fires anything new, so a fresh bullet begins at its muzzle. Paths draw on the
 * game's random stream and glows on the visual one, so a change to the flicker leaves the paths
 * alone.
 */
#include "content/demo/RenderDemoBullets.h"

#include <cmath>

#include "content/demo/RenderDemoArt.h"
#include "engine/core/Engine.h"

namespace quelvar::content::render_demo {

using namespace qv;

namespace {
constexpr float WARM_UP_STEP = 1.0f / 60.0f;
constexpr Vector2 BOLT_SIZE{0.16f, 0.36f};
constexpr Vector2 BOLT_GLOW{0.42f, 0.72f};
constexpr float ORB_SIZE = 0.26f;
constexpr float ORB_GLOW = 0.56f;
constexpr Color BOLT_GLOW_COLOR{0.35f, 0.8f, 1.0f, 0.55f};
constexpr Color ORB_GLOW_COLOR{1.0f, 0.45f, 0.2f, 0.5f};
constexpr float FLICKER_RATE = 9;  // radians per second
}  // namespace

void DemoBulletField::Configure(Ref<Camera> view, Ref<DemoPilot> ship,
                                std::vector<Ref<DemoDrifter>> shooters) {
    camera = view;
    pilot = ship;
    enemies = std::move(shooters);
}

void DemoBulletField::Awake() {
    bullets.assign(COUNT, Bullet{});
    boltSprite = Sprites::Find(DemoArt::PLAYER_BOLT);
    orbSprite = Sprites::Find(DemoArt::ENEMY_ORB);
    glowSprite = Sprites::Find(DemoArt::GLOW);
    if (boltSprite == nullptr || orbSprite == nullptr || glowSprite == nullptr)
        Log::Error("[RenderDemo] The bullet sprites are missing; was the demo's art registered?");
}

void DemoBulletField::Start() {
    // Four seconds make about 640 bolts and 1600 orbs, which fit into the 800 and 2000 slots
    // without reusing any.
    for (float t = 0; t < WARM_UP_SECONDS; t += WARM_UP_STEP) Advance(WARM_UP_STEP);
}

void DemoBulletField::Update() {
    Advance(world().Time().deltaTime);
}

void DemoBulletField::Advance(float dt) {
    clock += dt;
    for (Bullet& b : bullets) {
        if (b.live) b.position += b.velocity * dt;
    }
    // Rates carried over exactly between frames, so any frame rate fires alike.
    boltDebt += static_cast<double>(BOLTS_PER_SECOND) * dt;
    // Only whole bolts are fired and the fraction is kept: at 60 frames a second each frame adds
    // 2.67, so the first fires 2 and carries 0.67, and the second reaches 3.33 and fires 3.
    const int bolts = static_cast<int>(boltDebt);
    boltDebt -= bolts;
    FireBolts(bolts);
    // This debt counts rings, not orbs: 400 / 20 gives 20 rings a second, one every third frame at
    // 60 frames a second.
    orbDebt += static_cast<double>(ORBS_PER_SECOND) * dt / ORBS_PER_RING;
    const int rings = static_cast<int>(orbDebt);
    orbDebt -= rings;
    for (int i = 0; i < rings; ++i) FireRing();
}

void DemoBulletField::FireBolts(int count) {
    const DemoPilot* ship = pilot.Get();
    // Advance has already taken these bolts off the debt, so shots missed without a ship are
    // dropped and do not burst out later.
    if (ship == nullptr) return;
    RandomStream& game = Random::Game();
    RandomStream& visual = Random::Visual();
    for (int i = 0; i < count; ++i) {
        Bullet& b = bullets[nextBolt];
        nextBolt = (nextBolt + 1) % PLAYER_BOLTS;
        const int gun = nextGun;
        nextGun = (nextGun + 1) % DemoPilot::GUNS;
        // The wing guns fan out a little; the nose guns fire straight.
        const float spread = gun < 2 ? game.Range(-0.2f, 0.2f) : (gun == 2 ? -1.6f : 1.6f);
        b.position = ship->GunPoint(gun);
        b.velocity = {spread, BOLT_SPEED};
        b.glowPhase = visual.Range(0.0f, 2 * math::PI);
        b.live = true;
    }
}

void DemoBulletField::FireRing() {
    const Camera* cam = camera.Get();
    if (cam == nullptr || enemies.empty()) return;
    const ViewBox view = ViewOf(*cam);
    // The next enemy on screen fires; off-screen ones wait their turn.
    const DemoDrifter* shooter = nullptr;
    // One lap of the list at most. The index moves on before each test, so it ends just past the
    // shooter: with 5 enemies, starting at 3 and 3 off screen, enemy 4 fires and 0 is next.
    for (std::size_t tries = 0; tries < enemies.size() && shooter == nullptr; ++tries) {
        const DemoDrifter* d = enemies[nextShooter].Get();
        nextShooter = (nextShooter + 1) % static_cast<int>(enemies.size());
        if (d == nullptr) continue;
        const Vector2 p = d->transform().Position().XY();
        if (p.x > view.min.x && p.x < view.max.x && p.y > view.min.y && p.y < view.max.y) shooter = d;
    }
    if (shooter == nullptr) return;
    RandomStream& game = Random::Game();
    RandomStream& visual = Random::Visual();
    const Vector2 origin = shooter->transform().Position().XY();
    spiral += 0.37f;  // each ring turned a little from the last: spirals
    // One speed for the whole ring, between 2.72 and 3.68, keeps it a circle as it grows.
    const float speed = ORB_SPEED * game.Range(0.85f, 1.15f);
    for (int k = 0; k < ORBS_PER_RING; ++k) {
        Bullet& b = bullets[PLAYER_BOLTS + nextOrb];
        nextOrb = (nextOrb + 1) % ENEMY_ORBS;
        const float angle = spiral + k * (2 * math::PI / ORBS_PER_RING);
        b.position = origin;
        b.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        b.glowPhase = visual.Range(0.0f, 2 * math::PI);
        b.live = true;
    }
}

void DemoBulletField::SubmitDraws(DrawList& list) {
    lastDrawn = 0;
    if (boltSprite == nullptr || orbSprite == nullptr || glowSprite == nullptr) return;
    const ViewTransform& v = list.View();
    // The extra 0.5 exceeds half the largest glow, 0.72 / 2 = 0.36, so a bullet is not dropped
    // while its glow still shows.
    const float halfHeight = v.orthographicSize + 0.5f;
    const float halfWidth =
        (v.screenHeight > 0 ? v.orthographicSize * v.screenWidth / v.screenHeight : 0) + 0.5f;
    // Glows go underneath every bullet and add light; bullets draw see-through on top.
    DrawLayer glowLayer = Layer();
    glowLayer.blend = BlendMode::Additive;
    DrawLayer bulletLayer = Layer();
    bulletLayer.order = glowLayer.order + 1;
    const float t = static_cast<float>(clock);
    for (int i = 0; i < COUNT; ++i) {
        const Bullet& b = bullets[i];
        if (!b.live || std::fabs(b.position.x - v.center.x) > halfWidth ||
            std::fabs(b.position.y - v.center.y) > halfHeight)
            continue;
        const bool bolt = i < PLAYER_BOLTS;
        Color glow = bolt ? BOLT_GLOW_COLOR : ORB_GLOW_COLOR;
        // The factor swings between 0.6 and 1, so a bolt's glow goes from 0.33 to 0.55 in alpha.
        glow.a *= 0.8f + 0.2f * std::sin(b.glowPhase + FLICKER_RATE * t);
        const Vector2 glowSize = bolt ? BOLT_GLOW : Vector2{ORB_GLOW, ORB_GLOW};
        list.AddSprite(glowLayer, *glowSprite, b.position, glowSize, 0, glow);
        if (bolt)
            list.AddSprite(bulletLayer, *boltSprite, b.position, BOLT_SIZE, 0, Color::White());
        else
            list.AddSprite(bulletLayer, *orbSprite, b.position, {ORB_SIZE, ORB_SIZE}, 0, Color::White());
        ++lastDrawn;
    }
}

}  // namespace quelvar::content::render_demo
