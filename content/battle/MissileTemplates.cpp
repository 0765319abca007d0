/*
 * Registers the templates for homing missiles, their second explosion, the launchers that fire
 * them and two companions, the convoy ship and the satellites. Registration only stores a builder
 * under a resource path; objects are made later, when a path is instantiated, and each builder
 * returns the root of a new object tree. Launchers refer to missiles by name alone, so those names
 * must match the registered ones. RegisterMissileTemplates has to run before anything here is
 * instantiated, while FillMissileEffects separately adds the explosion to an effects pool.
 */
#include "content/battle/MissileTemplates.h"

#include <cmath>
#include <string>

#include "content/art/ArtColor.h"
#include "content/art/MissileArt.h"
#include "content/art/PlayerShipArt.h"
#include "content/enemy/EnemyTemplates.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/player/ConvoyShip.h"
#include "game/battle/player/HommingBullet.h"
#include "game/battle/player/HommingControllers.h"
#include "game/battle/player/ProtectedSat.h"

namespace quelvar::content {
namespace {
constexpr float PI = 3.14159265f;

// Returns the renderer so that a caller can adjust it further, as the missile builder does when it
// disables its sprite.
qv::SpriteRenderer* Picture(qv::GameObject& object, const std::string& sprite, const char* layer, int order) {
    auto* renderer = object.AddComponent<qv::SpriteRenderer>();
    renderer->SetSpriteByName(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return renderer;
}

// Size, speed and life are upper bounds, with the lower ones derived from them: a size of 0.3,
// speed of 4.5 and life of 0.35 give 0.18 to 0.3, 1.8 to 4.5 and 0.21 to 0.35. Sparks fade to
// transparent in their own colour. Emission, looping and the particle limit are left to the
// caller.
qv::ParticleSystem* Sparks(qv::World& w, const char* name, qv::Transform& parent, qv::Color colour, float size,
                           float speed, float life) {
    auto* p = w.CreateObject(name, &parent)->AddComponent<qv::ParticleSystem>();
    p->spriteName = SPARK;
    p->startColor = colour;
    p->startSize = {size * 0.6f, size};
    p->startSpeed = {speed * 0.4f, speed};
    p->startLifetime = {life * 0.6f, life};
    p->colorOverLifetime = {true, colour, {colour.r, colour.g, colour.b, 0}};
    p->shape.type = qv::ParticleShapeType::Circle;
    p->shape.radius = 0.05f;
    return p;
}

// --- missiles ---

struct MissileStyle {
    // One string serves as the end of the resource path, the object's name and the key of the
    // missile's picture.
    const char* prefab;
    qv::Color trail;
};

// The name and colour are copied into the builder, because it outlives the style, which is a
// temporary in the caller's loop.
void RegisterMissile(const MissileStyle& style) {
    const std::string name = style.prefab;
    const qv::Color colour = style.trail;
    qv::Resources::RegisterTemplate("Player/Bullet/" + name, [name, colour](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(name, parent);
        auto* missile = root->AddComponent<HommingBullet>();
        // A stray missile (its gun gone, orbiting) burns out instead of flying for ever.
        missile->usesFuel = true;
        missile->fuelAmount = 4;
        // The sprite is the first child: the missile turns it to its heading.
        qv::GameObject* sprite = w.CreateObject("Sprite", &root->transform());
        // The renderer starts disabled, so a new missile shows no sprite until something enables
        // it.
        Picture(*sprite, MissilePicture(name), "bullet", 4)->SetEnabled(false);
        auto* trail = root->AddComponent<qv::TrailRenderer>();
        // A short ribbon with points at least 0.12 apart: about a dozen points a missile.
        trail->SetTime(0.3f);
        trail->SetMinVertexDistance(0.12f);
        trail->SetStartWidth(0.14f);
        trail->SetEndWidth(0);
        // The ribbon runs from the missile's colour to transparent white while its width narrows
        // to nothing, so the tail has no hard end.
        trail->SetStartColor({colour.r, colour.g, colour.b, 0.8f});
        trail->SetEndColor({1, 1, 1, 0});
        trail->SetSortingOrder(3);
        missile->trail = trail;
        qv::ParticleSystem* exhaust = Sparks(w, "Exhaust", root->transform(), {1, 1, 1, 0.9f}, 0.16f, 0.6f, 0.25f);
        // World space leaves the sparks behind where they were emitted; in local space they would
        // turn and travel with the missile.
        exhaust->simulationSpace = qv::ParticleSpace::World;
        // At 36 sparks a second living 0.25 at most, about 9 are alive at once, well under the
        // limit of 16.
        exhaust->emission.rateOverTime = 36;
        exhaust->maxParticles = 16;
        exhaust->sortingOrder = 3;
        missile->particles = exhaust;
        return root;
    });
}

// The second explosion: a ring of sparks with a hot core, in the missiles' white and cyan.
void RegisterExplosion() {
    qv::Resources::RegisterTemplate("Effects/collision_rocket2", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("collision_rocket2", parent);
        auto* effect = root->AddComponent<DeStructEffect>();
        // Longer than the longest spark life of 0.35, so both bursts have faded before this time
        // is up.
        effect->lifespan = 0.6f;
        qv::ParticleSystem* ring = Sparks(w, "Ring", root->transform(), Rgb(150, 235, 255), 0.3f, 4.5f, 0.35f);
        // With no steady rate and no looping, the single burst at time 0 is all that is emitted,
        // and the particle limit equals its 18 sparks. The core works the same way with 5. Ring
        // sparks travel up to 4.5 * 0.35, about 1.6 units, while core sparks move only 0.15 and
        // stay in the middle.
        ring->emission.rateOverTime = 0;
        ring->emission.bursts.push_back({0, 18});
        ring->looping = false;
        ring->maxParticles = 18;
        qv::ParticleSystem* core = Sparks(w, "Core", root->transform(), {1, 1, 1, 1}, 0.6f, 0.6f, 0.25f);
        core->emission.rateOverTime = 0;
        core->emission.bursts.push_back({0, 5});
        core->looping = false;
        core->maxParticles = 5;
        for (qv::ParticleSystem* p : {ring, core}) {
            p->sortingLayerName = "bullet";
            p->sortingOrder = 1;
        }
        return root;
    });
}

// --- launchers ---

void RegisterLaunchers() {
    qv::Resources::RegisterTemplate("Player/Gun/PairMissileLauncher", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("PairMissileLauncher", parent);
        auto* launcher = root->AddComponent<HommingController>();
        // Both sides fire the same missile; the name must be one that RegisterMissile was given.
        launcher->hoomingBullet_left = launcher->hoomingBullet_Right = "PairHomingMissile";
        return root;
    });
    qv::Resources::RegisterTemplate("Player/Gun/SalvoMissileLauncher", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("SalvoMissileLauncher", parent);
        auto* launcher = root->AddComponent<HommingOneShot>();
        launcher->homming = "SalvoHomingMissile";
        // This launcher and the striker one below differ in component, missile and count: 8 here,
        // 4 there.
        launcher->numberHomming = 8;
        return root;
    });
    qv::Resources::RegisterTemplate("Player/Gun/StrikerSkillLauncher", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("StrikerSkillLauncher", parent);
        auto* launcher = root->AddComponent<BulletSkillStriker5>();
        launcher->homming = "StrikerSkillMissile";
        launcher->numberHomming = 4;
        return root;
    });
}

// --- companions ---

void RegisterConvoyShip() {
    qv::Resources::RegisterTemplate("Player/Ship/ConvoyShip", [](qv::World& w, qv::Transform* parent) {
        // Holds back waking while the tree is put together, so ConvoyShip does not wake before its
        // gun is assigned at the end.
        qv::World::BuildScope scope(w);
        qv::GameObject* root = w.CreateObject("ConvoyShip", parent);
        Picture(*root, CONVOY_PICTURE, "Player", 4);
        auto* convoy = root->AddComponent<ConvoyShip>();
        qv::GameObject* gun = w.CreateObject("Gun", &root->transform());
        gun->transform().SetLocalPosition({0, 0.3f, 0});
        auto* stream = gun->AddComponent<qv::ParticleSystem>();
        stream->spriteName = SPARK;
        stream->startColor = Rgb(200, 250, 255);
        stream->startSize = {0.24f, 0.32f};
        // At this speed and a life of 1.1 a shot reaches about 12 units. At 14 shots a second some
        // 15 are in flight, so the limit of 24 does not choke the stream.
        stream->startSpeed = 11;
        stream->startLifetime = 1.1f;
        stream->emission.rateOverTime = 14;
        stream->shape.type = qv::ParticleShapeType::Cone;
        stream->shape.angle = 2;
        // Shots already fired keep their course when the convoy ship moves.
        stream->simulationSpace = qv::ParticleSpace::World;
        stream->maxParticles = 24;
        stream->collision.enabled = true;
        // The mask is a single bit, so the stream meets only the layer that player bullets are
        // also allowed to hit.
        stream->collision.layerMask = 1u << EnemyContent::BEAM_LAYER;
        stream->colorOverLifetime = {true, {1, 1, 1, 1}, {0.6f, 0.9f, 1, 0.6f}};
        gun->AddComponent<PaticleBulletConvoy>();
        convoy->parGun = gun;
        return root;
    });
}

void RegisterProtectedSat() {
    qv::Resources::RegisterTemplate("Player/Ship/ProtectedSat", [](qv::World& w, qv::Transform* parent) {
        // Needed for the same reason as in the convoy ship: the holder should wake with its list
        // of satellites already filled.
        qv::World::BuildScope scope(w);
        qv::GameObject* root = w.CreateObject("ProtectedSat", parent);
        auto* holder = root->AddComponent<ProtectedSat>();
        // Three satellites round the holder, a third of a turn apart.
        for (int i = 0; i < 3; ++i) {
            // Starts at the top and goes anticlockwise: 90, 210 and 330 degrees, which puts the
            // satellites near (0, 0.42), (-0.36, -0.21) and (0.36, -0.21). The list bulletSats
            // keeps that order.
            const float a = PI / 2 + 2 * PI * static_cast<float>(i) / 3;
            qv::GameObject* sat = w.CreateObject("Satellite" + std::to_string(i), &root->transform());
            sat->transform().SetLocalPosition({0.42f * std::cos(a), 0.42f * std::sin(a), 0});
            Picture(*sat, SATELLITE_PICTURE, "Player", 6);
            auto* beam = sat->AddComponent<qv::LineRenderer>();
            qv::Material material;
            material.name = SAT_BEAM_TEXTURE;
            // The id is looked up when a satellite is built, not at registration, so the beam
            // texture has to exist by then.
            material.texture = qv::Textures::IdOf(SAT_BEAM_TEXTURE);
            material.color = Rgb(190, 255, 240);
            material.blend = qv::BlendMode::Additive;
            beam->SetMaterial(material);
            beam->SetTextureMode(qv::LineTextureMode::Stretch);
            auto* zap = sat->AddComponent<BulletProtectedSat>();
            // The beam and the component that drives it share one object, but the link is set by
            // hand here.
            zap->lineRenderer = beam;
            holder->bulletSats.push_back(zap);
        }
        return root;
    });
}
}  // namespace

void RegisterMissileTemplates() {
    RegisterMissileArt();
    // Each colour is the missile's trail colour; the exhaust stays white for all three.
    for (const MissileStyle& style : {MissileStyle{"PairHomingMissile", Rgb(120, 220, 255)},
                                      MissileStyle{"SalvoHomingMissile", Rgb(170, 255, 140)},
                                      MissileStyle{"StrikerSkillMissile", Rgb(210, 170, 255)}}) {
        RegisterMissile(style);
    }
    RegisterExplosion();
    RegisterLaunchers();
    RegisterConvoyShip();
    RegisterProtectedSat();
}

void FillMissileEffects(qv::SpawnPool& effects) {
    // The check makes repeated calls on the same pool harmless. Preload equals the cap, so the
    // pool has its full 32 explosions from the start and does not grow during a battle.
    if (!effects.HasTemplate("collision_rocket2")) {
        effects.AddTemplate("collision_rocket2", "Effects/collision_rocket2", {.preload = 32, .cap = 32});
    }
}

}  // namespace quelvar::content
