/*
 * Builds the player's ships, line guns, bullets, pickups and display effects in code, and sets up
 * the pools for pickups and effects. Each register function files a builder under a resource path;
 * the builder creates the objects, adds the game components and hands them their child objects and
 * renderers through public fields. RegisterPlayerTemplates is the entry point and also pulls in
 * the beam and missile templates. The two Fill functions refer to the registered paths by name, so
 * a renamed template has to be renamed there as well.
 */
#include "content/battle/PlayerTemplates.h"

#include <functional>
#include <string>
#include <string_view>

#include "content/art/PlayerShipArt.h"
#include "content/battle/PlayerBeamTemplates.h"
#include "content/battle/MissileTemplates.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/player/BulletLine.h"
#include "game/battle/player/DisplayEffects.h"
#include "game/battle/player/ItemPickup.h"
#include "game/battle/player/LineControllers.h"
#include "game/battle/player/ShipTypes.h"

namespace quelvar::content {
namespace {
using Builder = std::function<qv::GameObject*(qv::World&, qv::Transform*)>;

// The order ranks sprites within one sorting layer, with higher numbers in front. The renderer is
// returned so that the caller can tint it or store it in a component.
qv::SpriteRenderer* Picture(qv::GameObject& object, const std::string& sprite, const char* layer, int order = 0) {
    auto* renderer = object.AddComponent<qv::SpriteRenderer>();
    renderer->SetSpriteByName(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

// Size, speed and life are upper limits: particles range from 0.6 of the size and life, and from
// half the speed, up to the full value. A rate of 0 makes a system that stays empty until the
// caller adds a burst.
qv::ParticleSystem* Particles(qv::World& w, const char* name, qv::Transform& parent, qv::Color colour, float size,
                              float speed, float life, float rate) {
    qv::GameObject* object = w.CreateObject(name, &parent);
    auto* p = object->AddComponent<qv::ParticleSystem>();
    p->spriteName = SPARK;
    p->startColor = colour;
    p->startSize = {size * 0.6f, size};
    p->startSpeed = {speed * 0.5f, speed};
    p->startLifetime = {life * 0.6f, life};
    p->emission.rateOverTime = rate;
    p->shape.type = qv::ParticleShapeType::Circle;
    p->shape.radius = 0.1f;
    p->maxParticles = 200;
    p->colorOverLifetime = {true, colour, {colour.r, colour.g, colour.b, 0}};
    return p;
}

// --- ships ---

template <typename Ship>
qv::GameObject* BuildShip(qv::World& w, qv::Transform* parent, const std::string& name) {
    // The scope object lives until the function returns, so it spans the whole build: the root,
    // the mounts, the shield, the bomb and the ship fields assigned after AddComponent.
    qv::World::BuildScope scope(w);
    qv::GameObject* root = w.CreateObject(name, parent);
    root->SetTag("Player");
    Picture(*root, ShipPicture(name), "Player", 5);
    auto* ship = root->AddComponent<Ship>();
    // The order is main, left wing, right wing, and it becomes the order of lsPosGun, so index 0
    // is the main gun. PlayerBeamTemplates.cpp repeats these positions as constants.
    const qv::Vector3 mounts[] = {{0, 0.5f, 0}, {-0.38f, 0.05f, 0}, {0.38f, 0.05f, 0}};
    for (int i = 0; i < 3; ++i) {
        qv::GameObject* mount = w.CreateObject("Gun" + std::to_string(i), &root->transform());
        mount->transform().SetLocalPosition(mounts[i]);
        ship->lsPosGun.push_back(&mount->transform());
    }
    qv::GameObject* point = w.CreateObject("posHp", &root->transform());
    point->transform().SetLocalPosition({0, -0.05f, 0});
    ship->posHp = &point->transform();
    // The shield: a ring of light around the hull while it is on.
    qv::ParticleSystem* shield = Particles(w, "parShield", root->transform(), {0.5f, 0.95f, 1, 0.8f}, 0.5f, 0.2f, 0.5f, 60);
    // The radius replaces the 0.1 that Particles sets, wide enough to circle the hull. At 60 a
    // second and up to 0.5 seconds of life, the ring holds at most about 30 particles.
    shield->shape.radius = 0.75f;
    // The system exists from the start but emits nothing. Switching emission on shows the ring,
    // and switching it off lets the last particles fade out.
    shield->emission.enabled = false;
    ship->parShield = shield;
    // The bomb: a wide burst that clears the field.
    qv::ParticleSystem* bomb = Particles(w, "parBomb", root->transform(), {1, 0.85f, 0.5f, 1}, 1.0f, 9, 1.0f, 0);
    bomb->emission.bursts.push_back({0, 160});
    // In world space the blast stays where it went off instead of being dragged along by the ship.
    bomb->simulationSpace = qv::ParticleSpace::World;
    bomb->looping = false;
    // One burst is 160 particles living up to a second. The 200 set by Particles would cut short a
    // second burst that overlaps the first; 400 has room for both.
    bomb->maxParticles = 400;
    // The burst is due at time 0, so the object stays inactive after the build to keep the bomb
    // from going off with the ship's creation.
    bomb->gameObject().SetActive(false);
    ship->parBomb = bomb;
    return root;
}

void RegisterShips() {
    // Each entry ties a name to a ship class by hand. The name is used three times, as path, as
    // object name and as the key for the ship's picture, so all its copies in an entry must agree.
    const std::pair<const char*, Builder> ships[] = {
        {"Phoenix", [](qv::World& w, qv::Transform* p) { return BuildShip<Phoenix>(w, p, "Phoenix"); }},
        {"Corsair", [](qv::World& w, qv::Transform* p) { return BuildShip<Corsair>(w, p, "Corsair"); }},
        {"Shogun", [](qv::World& w, qv::Transform* p) { return BuildShip<Shogun>(w, p, "Shogun"); }},
        {"Striker", [](qv::World& w, qv::Transform* p) { return BuildShip<Striker>(w, p, "Striker"); }},
        {"Trinity", [](qv::World& w, qv::Transform* p) { return BuildShip<Trinity>(w, p, "Trinity"); }},
        {"Mirage", [](qv::World& w, qv::Transform* p) { return BuildShip<Mirage>(w, p, "Mirage"); }},
    };
    for (const auto& [name, build] : ships) qv::Resources::RegisterTemplate(std::string("Player/Ship/") + name, build);
}

// --- line guns ---

template <typename Controller, typename Form>
void RegisterLineGun(const char* name) {
    const std::string n = name;
    qv::Resources::RegisterTemplate("Player/Gun/" + n, [n](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(n, parent);
        auto* controller = root->AddComponent<Controller>();
        // The form sits on a child object and the controller reaches it through bulletLineForm.
        // Keeping the two as separate types lets one controller serve several guns:
        // BulletLineController is paired with four different forms.
        controller->bulletLineForm = w.CreateObject("Form", &root->transform())->template AddComponent<Form>();
        return root;
    });
}

template <typename Form>
void RegisterTwinLineGun(const char* name) {
    const std::string n = name;
    qv::Resources::RegisterTemplate("Player/Gun/" + n, [n](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(n, parent);
        auto* controller = root->AddComponent<Bullet2LineController>();
        // Each side gets its own instance of the same form class, so the left and right forms
        // share no state.
        controller->bulletLineForm_Left = w.CreateObject("FormLeft", &root->transform())->template AddComponent<Form>();
        controller->bulletLineForm_Right = w.CreateObject("FormRight", &root->transform())->template AddComponent<Form>();
        return root;
    });
}

// The pairs of controller and form define the guns. BulletlineForm_3 serves both SpreadLineGun and
// TrinitySkillGun, so a change to that form affects both.
void RegisterGuns() {
    RegisterLineGun<BulletLineController, BulletlineForm_1>("TwinLineGun");
    RegisterLineGun<BulletLineController, BulletlineForm_3>("SpreadLineGun");
    RegisterTwinLineGun<BulletlineForm_2>("SideLineGun");
    RegisterTwinLineGun<BulletlineForm_4>("HeavyLineGun");
    RegisterLineGun<BulletLineTrinity_2, BulletTrinityLineForm_2>("RapidLineGun");
    RegisterLineGun<BulletLineRandom_3, BulletLineFormRandom_3>("BurstLineGun");
    RegisterLineGun<BulletLineController, MirageLineForm_2>("MirageLineGun");
    RegisterLineGun<BulletLineController, ShogunLineForm_2>("ShogunLineGun");
    RegisterLineGun<BulletSkillTrini3, BulletlineForm_3>("TrinitySkillGun");
}

void RegisterBullets() {
    for (const char* prefab : {"BlueLineBullet", "GreenLineBullet", "RedLineBullet", "HeavyLineBullet", "GoldLineBullet",
                               "BurstLineBullet", "VioletLineBullet", "CrimsonLineBullet", "TrinitySkillBullet"}) {
        // The lambda needs its own copy of the name: it runs after the loop has ended, and the
        // name also chooses the picture and the collider size.
        const std::string p = prefab;
        qv::Resources::RegisterTemplate("Player/Bullet/" + p, [p](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject(p, parent);
            root->SetLayer(PLAYER_BULLET_LAYER);
            auto* bullet = root->AddComponent<BulletLine>();
            bullet->bulletSpriteRenderer = Picture(*root, BoltPicture(p), "bullet", 2);
            // HeavyLineBullet gets a radius of 0.2 and the other bullets 0.12. The test is on the
            // name, so renaming that prefab would quietly shrink its collider.
            root->AddComponent<qv::CircleCollider2D>()->SetRadius(p == "HeavyLineBullet" ? 0.2f : 0.12f);
            return root;
        });
    }
}

// --- pickups and effects ---

template <typename Item>
void RegisterPickup(const char* name, const char* picture, qv::Color tint) {
    const std::string n = name, art = picture;
    qv::Resources::RegisterTemplate(std::string("Player/ItemBullet/") + n, [n, art, tint](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(n, parent);
        // The tint multiplies the picture, so white leaves it unchanged. ItemBulletDropRandom
        // shares its picture with ItemBulletDrop and differs from it by the violet tint alone.
        Picture(*root, art, "bullet", 3)->SetColor(tint);
        auto* item = root->AddComponent<Item>();
        item->rangeMove_1 = {-0.8f, -0.4f};
        item->rangeMove_2 = {0.8f, 0.6f};
        Particles(w, "Glow", root->transform(), {tint.r, tint.g, tint.b, 0.6f}, 0.25f, 0.3f, 0.6f, 12);
        return root;
    });
}

template <typename Effect>
void RegisterDisplay(const char* name, qv::Color colour, float size, float speed, float rate, int burst) {
    // A positive burst makes a one-shot effect that does not loop, and a burst of 0 leaves a
    // stream that runs at the given rate. "Extralife" is the first kind, with 120 particles at
    // once; "Wind" is the second, with 80 a second.
    const std::string n = name;
    qv::Resources::RegisterTemplate(std::string("Player/ItemBullet/") + n, [=](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(n, parent);
        auto* effect = root->AddComponent<Effect>();
        qv::ParticleSystem* p = Particles(w, "Particles", root->transform(), colour, size, speed, 0.8f, rate);
        if (burst > 0) {
            p->emission.bursts.push_back({0, burst});
            p->looping = false;
        }
        // The block is compiled for Perfect alone, so the other effect classes need no
        // comboTextList member.
        if constexpr (std::is_same_v<Effect, Perfect>) {
            // One burst per combo, warmer the longer the combo.
            const qv::Color colours[] = {{0.6f, 0.9f, 1, 1}, {1, 0.9f, 0.4f, 1}, {1, 0.5f, 0.3f, 1}};
            for (int i = 0; i < 3; ++i) {
                qv::ParticleSystem* banner = Particles(w, "Combo", root->transform(), colours[i], 0.35f, 4, 0.9f, 0);
                // The bursts grow with the index: 40, 60, then 80 particles. The banners enter
                // comboTextList in the same order, so a higher index means a bigger and warmer
                // burst.
                banner->emission.bursts.push_back({0, 40 + 20 * i});
                banner->looping = false;
                effect->comboTextList.push_back(banner);
            }
        }
        return root;
    });
}

void RegisterPickupsAndEffects() {
    RegisterPickup<ItemBullet>("ItemBulletDrop", PICKUP_WEAPON, {1, 1, 1, 1});
    RegisterPickup<ItemBullet>("ItemBulletDropRandom", PICKUP_WEAPON, {0.85f, 0.6f, 1, 1});
    RegisterPickup<ItemHP>("HP", PICKUP_REPAIR, {1, 1, 1, 1});
    RegisterPickup<ItemCrystal>("crystal", PICKUP_CRYSTAL, {1, 1, 1, 1});
    RegisterDisplay<ExtraLife>("Extralife", {0.6f, 1, 0.7f, 1}, 0.5f, 5, 0, 120);
    RegisterDisplay<Wind>("Wind", {0.7f, 0.9f, 1, 0.7f}, 0.3f, 6, 80, 0);
    RegisterDisplay<Windline>("WindLine_2", {0.8f, 0.95f, 1, 0.5f}, 0.15f, 14, 60, 0);
    RegisterDisplay<Windline>("WindLine_3", {0.8f, 0.95f, 1, 0.5f}, 0.15f, 16, 90, 0);
    // Rate, burst and alpha are all 0, so the main system shows nothing; what is seen of this
    // effect comes from the three combo banners.
    RegisterDisplay<Perfect>("Perfect", {1, 1, 1, 0}, 0.1f, 0, 0, 0);
    qv::Resources::RegisterTemplate("Effects/collision_rocket1", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("collision_rocket1", parent);
        // The lifespan of 0.4 outlasts the longest spark life of 0.3, so the effect does not end
        // while sparks are still visible.
        root->AddComponent<DeStructEffect>()->lifespan = 0.4f;
        qv::ParticleSystem* p = Particles(w, "Spark", root->transform(), {0.7f, 0.95f, 1, 1}, 0.25f, 3, 0.3f, 0);
        p->emission.bursts.push_back({0, 8});
        p->looping = false;
        p->sortingLayerName = "bullet";
        // Bullets are drawn at order 2 in the same layer, so order 1 puts the spark behind them.
        p->sortingOrder = 1;
        return root;
    });
}
}  // namespace

void RegisterPlayerTemplates() {
    RegisterPlayerShipArt();
    RegisterShips();
    RegisterGuns();
    RegisterBullets();
    RegisterPickupsAndEffects();
    RegisterBeamWeaponTemplates();
    RegisterMissileTemplates();
}

void FillItemPool(qv::SpawnPool& items) {
    for (const char* name : {"ItemBulletDrop", "ItemBulletDropRandom", "HP", "crystal"}) {
        // Every ship that dies drops crystals: with fast weapons many lie on the
        // field at once, so their sub-pool is filled to its cap and a take never builds one.
        const int preload = std::string_view(name) == "crystal" ? 24 : 4;
        // A name already in the pool is skipped, so filling the same pool again changes nothing.
        if (!items.HasTemplate(name)) {
            items.AddTemplate(name, std::string("Player/ItemBullet/") + name, {.preload = preload, .cap = 24});
        }
    }
}

// Adds the line bullets' spark, then lets the beam and missile templates add their own effects to
// the same pool. One call therefore prepares the pool for all the player's weapons.
void FillPlayerEffects(qv::SpawnPool& effects) {
    if (!effects.HasTemplate("collision_rocket1")) {
        effects.AddTemplate("collision_rocket1", "Effects/collision_rocket1", {.preload = 16, .cap = 48});
    }
    FillBeamEffects(effects);
    FillMissileEffects(effects);
}

}  // namespace quelvar::content
