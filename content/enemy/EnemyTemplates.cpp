/*
 * Builds the enemy ships, their guns and the fire and spark effects in code, and registers a
 * builder for each under a resource path. RegisterEnemyTemplates first makes sure the pictures are
 * registered, then stores the builders, which create their objects when called with a world and a
 * parent. Builders and pictures are tied together only by sprite names, so both sides take them
 * from the same helpers and constants. Ships and guns are separate templates: a ship offers empty
 * mounts, and a gun brings its own collider and bullet pattern. FillEffectsPool then lists the
 * effects in a pool by the same paths.
 */
#include "content/enemy/EnemyTemplates.h"

#include <string>

#include "content/enemy/EnemyGunPatterns.h"
#include "content/procedural/ArtFactory.h"
#include "content/procedural/EnemyFleetArt.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleRenderSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"

namespace quelvar::content {
namespace {
using qv::procedural::EnemyFleetArt;

constexpr const char* FIRE_SPRITE = "Art/EnemyFire";
constexpr const char* SPARK_SPRITE = "Art/EnemySpark";
constexpr const char* SHIP_LAYER = "Default";

std::string ShipSprite(int n) { return "Art/Enemy" + std::to_string(n); }
// The weight is the one GunLookOf returns: 0, 1 or 2.
std::string TurretSprite(int weight) { return "Art/EnemyTurret" + std::to_string(weight); }

// The fleet is drawn on the picture workers: no enemy is on the start screen.
void RegisterPictures() {
    for (int n = 1; n <= EnemyFleetArt::CLASS_COUNT; ++n) {
        // A name with no id has not been registered yet; the test keeps a repeated call from
        // queueing the same picture twice.
        if (qv::Textures::IdOf(ShipSprite(n)) == 0) {
            // The number is captured by value because the drawing may run after this loop has
            // moved on.
            qv::Textures::CreateLater(ShipSprite(n), [n] { return EnemyFleetArt::Ship(n); });
        }
    }
    // One picture for each weight GunLookOf can return; a fourth weight would need this bound
    // raised.
    for (int w = 0; w < 3; ++w) {
        if (qv::Textures::IdOf(TurretSprite(w)) == 0) {
            qv::Textures::CreateLater(TurretSprite(w), [w] { return EnemyFleetArt::Turret(w); });
        }
    }
    // The two particle pictures are created at once, unlike the fleet above.
    if (qv::Textures::Find(FIRE_SPRITE) == nullptr) {
        qv::Textures::Create(FIRE_SPRITE, qv::procedural::ArtFactory::ExplosionParticle());
    }
    if (qv::Textures::Find(SPARK_SPRITE) == nullptr) qv::Textures::Create(SPARK_SPRITE, qv::procedural::ArtFactory::Glow());
}

// A ship: its picture, a box collider over the hull, one empty mount per gun.
qv::GameObject* BuildShip(qv::World& w, qv::Transform* parent, int n) {
    const std::string name = "Enemy" + std::to_string(n);
    qv::GameObject* root = w.CreateObject(name, parent);
    root->SetTag(EnemyContent::SHIP_TAG);
    root->SetLayer(EnemyContent::BEAM_LAYER);
    auto* sprite = root->AddComponent<qv::SpriteRenderer>();
    sprite->SetSpriteByName(ShipSprite(n));
    sprite->SetSortingLayerName(SHIP_LAYER);
    // Sizes count 100 to a world unit, so dividing by 200 gives half the picture's width. A size
    // of 300 gives 1.5.
    const float half = static_cast<float>(EnemyFleetArt::ShipSize(n)) / 200.0f;  // world units at scale 1
    auto* box = root->AddComponent<qv::BoxCollider2D>();
    // Covers 75% of the picture's width and 70% of its height, so shots at the empty corners miss.
    // With a half of 1.5 the box is 2.25 by 2.1.
    box->SetSize({1.5f * half, 1.4f * half});
    auto* ship = root->AddComponent<EnemyController>();
    ship->shipSprite = sprite;
    // Big ships shake the camera harder.
    ship->intensity_large = n >= 9 ? 0.5f : 0.4f;
    int mountIndex = 0;
    for (qv::Vector2 unit : EnemyFleetArt::Mounts(n)) {
        qv::GameObject* mount = w.CreateObject("Mount" + std::to_string(mountIndex++), &root->transform());
        // Mounts are given as fractions of the half size with y pointing down, so y is negated for
        // the world. With a half of 1.5, (0.5, 0.4) becomes (0.75, -0.6).
        mount->transform().SetLocalPosition({unit.x * half, -unit.y * half, 0});
        // The list keeps the order of Mounts(n), so entry 0 is the object Mount0. The pointers
        // refer to the ship's own children.
        ship->posGuns.push_back(&mount->transform());
    }
    return root;
}

// A gun: a turret picture that turns and recoils, a collider, its pattern.
qv::GameObject* BuildGun(qv::World& w, qv::Transform* parent, int k) {
    const GunLook look = GunLookOf(k);
    qv::GameObject* root = w.CreateObject("Gun" + std::to_string(k), parent);
    root->SetTag(EnemyContent::GUN_TAG);
    root->SetLayer(EnemyContent::BEAM_LAYER);
    // Must be on the root before AddGunPattern runs, because that call looks the component up to
    // hand it the shot.
    auto* gun = root->AddComponent<EnemyGun>();
    const float half = static_cast<float>(EnemyFleetArt::TurretSize(look.weight)) / 200.0f;
    // Slightly smaller than the turret's picture, at 90% of its half size.
    root->AddComponent<qv::CircleCollider2D>()->SetRadius(half * 0.9f);
    // The picture has an object of its own, apart from the root that carries the collider, so it
    // can move without shifting the gun itself.
    qv::GameObject* image = w.CreateObject("Image", &root->transform());
    auto* picture = image->AddComponent<qv::SpriteRenderer>();
    picture->SetSpriteByName(TurretSprite(look.weight));
    picture->SetSortingLayerName(SHIP_LAYER);
    gun->imageGun = picture;
    gun->isRotate = look.rotate;
    gun->isBack = look.recoil;
    // The wait before the second volley is three quarters of the later ones: 1.35 seconds against
    // 1.8 for gun 1.
    gun->timeRepeatShot = look.firstRepeat;
    gun->repeatRate = look.repeatRate;
    // A child of the picture, so the muzzle follows it as it turns. It sits below the centre
    // because the turret is drawn facing down, at the same distance as the collider's radius.
    qv::GameObject* muzzle = w.CreateObject("Muzzle", &image->transform());
    muzzle->transform().SetLocalPosition({0, -0.9f * half, 0});
    gun->anchorPosShot = &muzzle->transform();
    AddGunPattern(*root, k);
    return root;
}

// Sets up a one-shot puff: every particle leaves at time 0, then grows from 0.6 to 1.5 of its size
// while fading out. The caller must pick a lifespan longer than the upper end of `life`, or the
// effect ends with particles still showing.
qv::ParticleSystem* AddBurst(qv::GameObject& go, const char* sprite, int count, qv::FloatRange speed,
                             qv::FloatRange life, qv::FloatRange size, qv::Color tint) {
    auto* ps = go.AddComponent<qv::ParticleSystem>();
    ps->spriteName = sprite;
    ps->looping = false;
    ps->duration = 1;
    // World space leaves the particles where they were emitted, even if the object moves on.
    ps->simulationSpace = qv::ParticleSpace::World;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, count}};
    ps->shape = {qv::ParticleShapeType::Circle, 0, 0.15f};
    ps->startSpeed = speed;
    ps->startLifetime = life;
    ps->startSize = size;
    ps->startRotation = qv::FloatRange(0, 360);
    ps->rotationSpeed = qv::FloatRange(-140, 140);
    ps->startColor = tint;
    ps->colorOverLifetime = {true, qv::Color::White(), {1, 0.3f, 0.08f, 0}};
    ps->sizeOverLifetime = {true, 0.6f, 1.5f};
    // Equal to the burst's count, so the whole burst fits and nothing is kept in reserve. A larger
    // burst needs both raised.
    ps->maxParticles = count;
    go.AddComponent<qv::ParticleBlend>();
    return ps;
}

// Scale multiplies the particle counts, the speeds and the size of the fire, but not the lifetimes
// or the size of the sparks. Counts are cut to whole numbers: at 2.2 the fire has 30 particles
// (from 30.8) and the sparks 39 (from 39.6). Both lifespans passed in, 1.2 and 1.6, outlast the
// longest particle life of 0.8.
qv::GameObject* BuildExplosion(qv::World& w, qv::Transform* parent, const char* name, float scale, float lifespan) {
    qv::GameObject* root = w.CreateObject(name, parent);
    auto* effect = root->AddComponent<DeStructEffect>();
    effect->lifespan = lifespan;
    effect->isSetLayerEff = true;
    // Fire and sparks each get a child object, since each needs its own particle system and blend;
    // the effect on the root reaches both through `pars`.
    qv::GameObject* fireObject = w.CreateObject("Fire", &root->transform());
    effect->pars.push_back(AddBurst(*fireObject, FIRE_SPRITE, static_cast<int>(14 * scale),
                                    {0.3f * scale, 1.8f * scale}, {0.35f, 0.8f}, {0.35f * scale, 0.8f * scale},
                                    qv::Color::White()));
    qv::GameObject* sparkObject = w.CreateObject("Sparks", &root->transform());
    qv::ParticleSystem* sparks = AddBurst(*sparkObject, SPARK_SPRITE, static_cast<int>(18 * scale),
                                          {2.0f * scale, 5.0f * scale}, {0.25f, 0.6f}, {0.08f, 0.18f},
                                          {1, 0.85f, 0.5f, 1});
    // Only the sparks fall, so this is set here and not in AddBurst.
    sparks->gravity = {0, -3};
    effect->pars.push_back(sparks);
    return root;
}

qv::GameObject* BuildBurning(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("Burning", parent);
    auto* effect = root->AddComponent<DeStructEffect>();
    effect->lifespan = 0;  // goes back with its ship
    effect->isSetLayerEff = true;
    auto* flame = root->AddComponent<qv::ParticleSystem>();
    flame->spriteName = FIRE_SPRITE;
    // Flames stay where they were emitted, so they trail behind a moving ship.
    flame->simulationSpace = qv::ParticleSpace::World;
    flame->emission.rateOverTime = 16;
    flame->shape = {qv::ParticleShapeType::Cone, 20, 0.08f};
    flame->startSpeed = qv::FloatRange(0.5f, 1.1f);
    flame->startLifetime = qv::FloatRange(0.3f, 0.6f);
    flame->startSize = qv::FloatRange(0.18f, 0.34f);
    flame->startRotation = qv::FloatRange(0, 360);
    flame->colorOverLifetime = {true, {1, 0.9f, 0.6f, 1}, {0.5f, 0.1f, 0.05f, 0}};
    flame->sizeOverLifetime = {true, 1.0f, 0.4f};
    // Sixteen a second living at most 0.6 seconds keeps about ten alive, so the cap does not cut
    // the flame. Raise it along with the rate or the lifetime.
    flame->maxParticles = 16;
    root->AddComponent<qv::ParticleBlend>();
    effect->pars.push_back(flame);
    return root;
}

qv::GameObject* BuildBulletSpark(qv::World& w, qv::Transform* parent) {
    qv::GameObject* root = w.CreateObject("eff_BulletEnemy", parent);
    auto* effect = root->AddComponent<DeStructEffect>();
    // Longer than the 0.35 seconds the last spark can live.
    effect->lifespan = 0.5f;
    effect->isSetLayerEff = true;
    // With a single system there is no need for a child object, so the burst sits on the root
    // beside the effect.
    effect->pars.push_back(AddBurst(*root, SPARK_SPRITE, 8, {1.5f, 3.5f}, {0.15f, 0.35f}, {0.08f, 0.16f},
                                    {1, 0.6f, 0.9f, 1}));
    return root;
}
}  // namespace

void RegisterEnemyTemplates() {
    RegisterPictures();
    // The builders capture their number by value, since they are called after the loop has ended.
    for (int n = 1; n <= EnemyFleetArt::CLASS_COUNT; ++n) {
        qv::Resources::RegisterTemplate("Enemy/EnemyShip/Enemy" + std::to_string(n),
                                        [n](qv::World& w, qv::Transform* parent) { return BuildShip(w, parent, n); });
    }
    // GunLookOf and AddGunPattern clamp the number to their table, so a gun numbered past its end
    // would get the last design.
    for (int k = 1; k <= EnemyContent::GUN_TEMPLATES; ++k) {
        qv::Resources::RegisterTemplate("Enemy/EnemyGun/Gun" + std::to_string(k),
                                        [k](qv::World& w, qv::Transform* parent) { return BuildGun(w, parent, k); });
    }
    qv::Resources::RegisterTemplate("Effects/Burning", BuildBurning);
    qv::Resources::RegisterTemplate("Effects/fireExplosion", [](qv::World& w, qv::Transform* parent) {
        return BuildExplosion(w, parent, "fireExplosion", 1.0f, 1.2f);
    });
    qv::Resources::RegisterTemplate("Effects/fireExplosion_Large", [](qv::World& w, qv::Transform* parent) {
        // Named after its path like the others, with the bigger scale and a lifespan long enough
        // for it.
        return BuildExplosion(w, parent, "fireExplosion_Large", 2.2f, 1.6f);
    });
    qv::Resources::RegisterTemplate("Effects/eff_BulletEnemy", BuildBulletSpark);
}

void FillEffectsPool(qv::SpawnPool& effects) {
    struct Entry {
        const char* name;
        int preload, cap;
    };
    // Caps above what the busiest wave asks at once: 15 guns burning, a few
    // explosions overlapping; at the cap the oldest effect is reused.
    for (const Entry& e : {Entry{"Burning", 8, 32}, Entry{"fireExplosion", 6, 16}, Entry{"fireExplosion_Large", 4, 16},
                           Entry{"eff_BulletEnemy", 8, 32}}) {
        // Entries the pool already has are left as they are, so calling this again does not add
        // them twice or change their limits.
        if (effects.HasTemplate(e.name)) continue;
        // The path must match one registered in RegisterEnemyTemplates, so an effect renamed there
        // must be renamed in this list too.
        effects.AddTemplate(e.name, std::string("Effects/") + e.name, {.preload = e.preload, .cap = e.cap});
    }
}

}  // namespace quelvar::content
