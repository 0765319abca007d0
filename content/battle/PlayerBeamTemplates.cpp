/*
 * Builds the player's stream guns, beam lasers and lock-on lasers, with their hit effects, in
 * code. Each register function files a builder lambda with the resource registry under a path. The
 * lambda creates a root object in the world it is given, adds the weapon or beam component and
 * fills that component's fields with the line renderers and particle systems made here.
 * RegisterBeamWeaponTemplates runs all the registrations, beam art first. FillBeamEffects then
 * links a spawn pool to the "Effects/" paths, so the effect names in the two functions must stay
 * equal.
 */
#include "content/battle/PlayerBeamTemplates.h"

#include <string>

#include "content/art/ArtColor.h"
#include "content/art/BeamArt.h"
#include "content/enemy/EnemyTemplates.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleRenderSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/battle/player/BulletLazer.h"
#include "game/battle/player/LazerTargetWeapons.h"
#include "game/battle/player/LineLazer.h"
#include "game/battle/player/LineTarget.h"
#include "game/battle/player/ParticleGuns.h"

namespace quelvar::content {
namespace {
using qv::Color;
using qv::Vector3;

// A mask holds one bit per layer, so the layer number is shifted into place: layer 3 would give 8.
// The stream drops use it as their collision mask, which limits their hits to this one layer.
constexpr std::uint32_t ENEMY_MASK = 1u << EnemyContent::BEAM_LAYER;

// Mount points of every ship template: main, left wing, right wing.
constexpr Vector3 MAIN_MOUNT{0, 0.5f, 0};
// The two wing mounts mirror each other in x. BuildShip in PlayerTemplates.cpp writes the same
// three positions out by hand, so moving a ship's mount means changing both places.
constexpr Vector3 LEFT_MOUNT{-0.38f, 0.05f, 0};
constexpr Vector3 RIGHT_MOUNT{0.38f, 0.05f, 0};

// Position and rotation are local to the parent, so the child follows the weapon as it moves and
// turns. A positive angle turns the child's up direction towards the left wing.
qv::GameObject* Child(qv::World& w, const char* name, qv::Transform& parent, Vector3 at = {}, float degrees = 0) {
    qv::GameObject* object = w.CreateObject(name, &parent);
    object->transform().SetLocalPosition(at);
    object->transform().SetLocalRotationZ(degrees);
    return object;
}

// A glow or spark system that shines where it is.
qv::ParticleSystem* Sparks(qv::GameObject& object, const char* sprite, Color colour, float size, float speed, float life,
                           float rate, int capacity) {
    // The size, speed and life passed in are upper bounds, and each particle draws its own value
    // from a range below them. A size of 0.5 gives particles from 0.3 to 0.5, and a speed of 3
    // gives 1.2 to 3.
    auto* p = object.AddComponent<qv::ParticleSystem>();
    p->spriteName = sprite;
    p->startColor = colour;
    p->startSize = {size * 0.6f, size};
    p->startSpeed = {speed * 0.4f, speed};
    p->startLifetime = {life * 0.6f, life};
    p->startRotation = {0, 360};
    p->emission.rateOverTime = rate;
    p->shape.type = qv::ParticleShapeType::Circle;
    p->shape.radius = 0.05f;
    // The capacity should stay above rate times life, or the glow thins out. A muzzle glow at 24 a
    // second living up to 0.25 seconds has about 6 particles alive, well within its 12.
    p->maxParticles = capacity;
    // The end colour repeats the start colour with alpha 0, so a particle fades without shifting
    // in hue while it shrinks to 0.3 of its size.
    p->colorOverLifetime = {true, colour, {colour.r, colour.g, colour.b, 0}};
    p->sizeOverLifetime = {true, 1, 0.3f};
    object.AddComponent<qv::ParticleBlend>();
    return p;
}

// One stream: drops fly up the field in world space and die on the first
// enemy they strike, bursting a few sparks there. Silent until armed.
ParticleBullet* Stream(qv::World& w, const char* name, qv::Transform& parent, Vector3 at, float degrees, Color colour,
                       int capacity, float cone) {
    qv::GameObject* object = Child(w, name, parent, at, degrees);
    auto* p = object->AddComponent<qv::ParticleSystem>();
    p->spriteName = STREAM_DROP;
    p->playOnAwake = false;
    p->simulationSpace = qv::ParticleSpace::World;
    p->startColor = colour;
    p->startSize = {0.26f, 0.34f};
    p->startSpeed = {12, 13};
    // At a speed of 12 to 13, one second of life lets a drop fly 12 to 13 units. Life is therefore
    // the range of the gun.
    p->startLifetime = 1.0f;
    // With a life of one second, a rate equal to the capacity keeps the stream exactly full: 24
    // drops a second means 24 in flight. A longer life needs a larger capacity too, or the cap
    // holds back new drops and leaves gaps in the stream.
    p->emission.rateOverTime = static_cast<float>(capacity);
    p->maxParticles = capacity;
    p->shape.type = qv::ParticleShapeType::Cone;
    p->shape.angle = cone;
    p->shape.radius = 0.04f;
    // The alpha ends at 0.5 and not at 0, so a drop can still be seen at the end of its range,
    // where it can still hit.
    p->colorOverLifetime = {true, colour, {colour.r, colour.g, colour.b, 0.5f}};
    p->collision.enabled = true;
    p->collision.layerMask = ENEMY_MASK;
    p->collision.mode = qv::ParticleCollisionMode::Kill;
    object->AddComponent<qv::ParticleBlend>();
    qv::GameObject* sparkObject = Child(w, "Sparks", object->transform());
    // The rate of 0 means this system emits nothing by itself; its particles come from the drops
    // that die. Its capacity grows with the stream's, so 24 drops get room for 96 sparks.
    qv::ParticleSystem* sparks = Sparks(*sparkObject, HIT_SPARK, {0.8f, 0.95f, 1, 1}, 0.3f, 2.5f, 0.25f, 0, 4 * capacity);
    // World space leaves the sparks at the point of impact while the ship, and this object with
    // it, moves on.
    sparks->simulationSpace = qv::ParticleSpace::World;
    sparks->looping = false;
    p->subEmitterOnDeath = {sparks, 2};
    auto* bullet = object->AddComponent<ParticleBullet>();
    bullet->particleSystem_ = p;
    bullet->subPaticles.push_back(sparks);
    return bullet;
}

// The controller sits on the same object as the stream it drives, so the pair moves as one. The
// controller is what the guns keep in their fields, and it leads back to the stream through
// particleBullet.
ParticleBulletController* StreamGun(qv::World& w, const char* name, qv::Transform& parent, Vector3 at, float degrees,
                                    Color colour) {
    ParticleBullet* stream = Stream(w, name, parent, at, degrees, colour, 24, 1.5f);
    auto* controller = stream->gameObject().AddComponent<ParticleBulletController>();
    controller->particleBullet = stream;
    return controller;
}

// Makes a line of two points, a start and an end, with an additive texture. The points are not
// placed here: the component that receives the renderer has to do that.
qv::LineRenderer* Beam(qv::GameObject& object, const char* texture) {
    auto* line = object.AddComponent<qv::LineRenderer>();
    line->SetPositionCount(2);
    // In world space the line ignores the transform of its object, so positions must be given in
    // world coordinates even though the renderer sits on the weapon or beam.
    line->SetUseWorldSpace(true);
    qv::Material material;
    material.name = texture;
    // The texture id is looked up when the builder runs, not at registration, so the beam art has
    // to be registered before a weapon is built.
    material.texture = qv::Textures::IdOf(texture);
    material.blend = qv::BlendMode::Additive;
    line->SetMaterial(material);
    // Stretch lays the texture once over the whole line, so its ends stay at the beam's ends
    // whatever the length.
    line->SetTextureMode(qv::LineTextureMode::Stretch);
    return line;
}

// The name is given without the "Player/Gun/" prefix, which is added here. The builder is taken by
// value and moved on, so no second copy of its captures is made.
void RegisterWeapon(const char* name, std::function<qv::GameObject*(qv::World&, qv::Transform*)> build) {
    qv::Resources::RegisterTemplate(std::string("Player/Gun/") + name, std::move(build));
}

// --- the particle-stream guns ---

void RegisterStreamGuns() {
    RegisterWeapon("PairStreamGun", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("PairStreamGun", parent);
        auto* gun = root->AddComponent<BulletLineParticle>();
        // Three pairs, each further out along the wings and turned a little outward.
        for (int i = 0; i < 3; ++i) {
            // The steps give x 0.22, 0.42, 0.62 with y 0.3, 0.18, 0.06 and turns of 3, 7 and 11
            // degrees, so the outermost pair sits lowest and spreads widest.
            const float x = 0.22f + 0.2f * static_cast<float>(i), y = 0.3f - 0.12f * static_cast<float>(i);
            const float turn = 3.0f + 4.0f * static_cast<float>(i);
            const Color colour{0.55f, 0.9f, 1, 1};
            // The left gun takes the positive turn and the right gun the negative one, which opens
            // both away from the centre line. Both lists are filled from the inside out, so the
            // same index in each names a mirrored pair.
            gun->left_guns.push_back(StreamGun(w, "Left", root->transform(), {-x, y, 0}, turn, colour));
            gun->right_guns.push_back(StreamGun(w, "Right", root->transform(), {x, y, 0}, -turn, colour));
        }
        for (const Vector3 at : {LEFT_MOUNT, RIGHT_MOUNT}) {
            qv::GameObject* glow = Child(w, "Muzzle", root->transform(), at);
            gun->particlestart.push_back(Sparks(*glow, HIT_SPARK, {0.5f, 0.9f, 1, 0.8f}, 0.35f, 0.2f, 0.2f, 20, 8));
        }
        return root;
    });
    RegisterWeapon("WideStreamGun", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("WideStreamGun", parent);
        auto* gun = root->AddComponent<BulletLineParticleOne>();
        // This stream has a wider cone, 5 against 1.5, and no controller: the gun holds the stream
        // itself and its particle system.
        ParticleBullet* stream = Stream(w, "Stream", root->transform(), MAIN_MOUNT, 0, {0.7f, 0.8f, 1, 1}, 20, 5);
        gun->particleBullet = stream;
        gun->particleSystem = stream->particleSystem_;
        return root;
    });
    RegisterWeapon("PhoenixStreamGun", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("PhoenixStreamGun", parent);
        auto* gun = root->AddComponent<Phoenix_1>();
        // Both guns have a turn of 0, so the two streams run parallel from the wing mounts.
        gun->left_gun = StreamGun(w, "Left", root->transform(), LEFT_MOUNT, 0, {0.45f, 0.85f, 1, 1});
        gun->right_gun = StreamGun(w, "Right", root->transform(), RIGHT_MOUNT, 0, {0.45f, 0.85f, 1, 1});
        return root;
    });
}

// --- the beam lasers ---

// The glow sits at `at` in the weapon's space: the main mount for the weapons
// that stay at the ship's centre, zero for those placed on their mount.
qv::ParticleSystem* MuzzleGlow(qv::World& w, qv::Transform& parent, Color colour, float size, Vector3 at = {}) {
    qv::GameObject* glow = Child(w, "Glow", parent, at);
    return Sparks(*glow, SOFT_GLOW, colour, size, 0.3f, 0.25f, 24, 12);
}

void RegisterBeamLasers() {
    RegisterWeapon("CorsairChargeLaser", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("CorsairChargeLaser", parent);
        auto* beam = root->AddComponent<BulletLazerLine>();
        beam->lineRenderer = Beam(*root, BEAM_CHARGE);
        beam->width = 0.2f;
        beam->posYogrin = 0.08f;
        // The charge sets the glow's size (2 units and more): kept faint so the ship shows through.
        beam->particalStart = MuzzleGlow(w, root->transform(), {0.5f, 0.9f, 1, 0.35f}, 0.5f);
        // Both spark systems hang under one "Hit" object, and the weapon gets that object's
        // transform as effectCollision. Moving this single transform carries the whole hit effect
        // along the beam.
        qv::GameObject* hit = Child(w, "Hit", root->transform());
        beam->particalEffect_1 = Sparks(*Child(w, "Sparks1", hit->transform()), HIT_SPARK, {0.7f, 1, 1, 1}, 1, 3, 0.25f, 40, 24);
        beam->particalEffect_2 = Sparks(*Child(w, "Sparks2", hit->transform()), SOFT_GLOW, {0.7f, 0.95f, 1, 0.4f}, 1, 0.5f, 0.15f, 20, 8);
        beam->effectCollision = &hit->transform();
        return root;
    });
    RegisterWeapon("BurstLaser", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("BurstLaser", parent);
        auto* beam = root->AddComponent<BulletLazerRandom4>();
        beam->lineRenderer = Beam(*root, BEAM_BURST);
        beam->width = 0.5f;
        // The glow needs the main mount as its offset because this weapon's root stays at the
        // ship's centre. CorsairChargeLaser leaves the offset at zero.
        beam->particalStart = MuzzleGlow(w, root->transform(), {0.7f, 0.8f, 1, 0.9f}, 0.8f, MAIN_MOUNT);
        return root;
    });
    RegisterWeapon("WideningLaser", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("WideningLaser", parent);
        auto* beam = root->AddComponent<TrinityLazerLine>();
        beam->lineRenderer = Beam(*root, BEAM_WIDENING);
        beam->width = 0.16f;
        beam->particalStart = MuzzleGlow(w, root->transform(), {0.85f, 0.6f, 1, 0.9f}, 0.4f, MAIN_MOUNT);
        return root;
    });
    RegisterWeapon("TwinAngleLaser", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("TwinAngleLaser", parent);
        // The weapon's root carries no line renderer, only the component and its settings. The
        // beam is a template of its own, with its line and glow.
        auto* weapon = root->AddComponent<BulletLazerNLine>();
        weapon->numberLazer = 2;
        weapon->indexOgin = 1;
        weapon->angle = 0.9f;
        return root;
    });
    qv::Resources::RegisterTemplate("Player/Bullet/AngleLaserBeam", [](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject("AngleLaserBeam", parent);
        auto* beam = root->AddComponent<LineLazer>();
        beam->lineRenderer = Beam(*root, BEAM_THIN);
        beam->width = 0.16f;
        beam->isRotate = true;
        beam->speed = 0.45f;
        // No offset is passed, so the glow sits at the beam's own origin and follows wherever the
        // beam is put.
        beam->particalStart = MuzzleGlow(w, root->transform(), {0.6f, 1, 0.85f, 0.9f}, 0.3f);
        return root;
    });
}

// --- the target-locking lasers ---

template <typename BeamType>
void RegisterLockBeam(const char* prefab, float width, bool glow) {
    // The lambda outlives this call, so it captures a string of its own and not the caller's
    // pointer. The same name serves as path and as object name.
    const std::string name = prefab;
    qv::Resources::RegisterTemplate("Player/Bullet/" + name, [name, width, glow](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(name, parent);
        auto* beam = root->AddComponent<BeamType>();
        beam->lineRenderer = Beam(*root, BEAM_LIGHTNING);
        beam->width = width;
        beam->scrollSpeed = 2.5f;
        // Without a glow, particalStart keeps the default its class gives it. Of the four lock
        // beams, TargetLaserBeam is the one that asks for a glow.
        if (glow) beam->particalStart = MuzzleGlow(w, root->transform(), {0.6f, 0.8f, 1, 0.9f}, 0.35f);
        return root;
    });
}

template <typename Weapon>
void RegisterLockWeapon(const char* name) {
    // These weapons are a bare root with one component. Their beams are separate templates,
    // registered by RegisterLockBeam.
    const std::string n = name;
    RegisterWeapon(name, [n](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(n, parent);
        root->AddComponent<Weapon>();
        return root;
    });
}

void RegisterLockLasers() {
    RegisterLockWeapon<BulletLazerTarget>("TargetLaser");
    RegisterLockWeapon<BulletLazerTargetRandom_2>("StormLaser");
    RegisterLockWeapon<BulletSkillMirage3>("MirageSkillLaser");
    RegisterLockWeapon<BulletSkillShogun4>("ShogunSkillLaser");
    RegisterLockBeam<LineTarget>("TargetLaserBeam", 0.28f, true);
    RegisterLockBeam<LineTagerWithTime>("StormLaserBeam", 0.3f, false);
    RegisterLockBeam<LineTargetMirage3>("MirageSkillBeam", 0.24f, false);
    RegisterLockBeam<LineTargetShogun4>("ShogunSkillBeam", 0.3f, false);
}

// --- the hit effects ---

void RegisterHitEffect(const char* name, Color colour, float size) {
    // The effect has two layers: coloured sparks that fly out, and a nearly still white core 1.4
    // times as large. For "eff_lazer1" with size 0.5 the core reaches 0.7.
    const std::string n = name;
    qv::Resources::RegisterTemplate("Effects/" + n, [n, colour, size](qv::World& w, qv::Transform* parent) {
        qv::GameObject* root = w.CreateObject(n, parent);
        Sparks(*Child(w, "Sparks", root->transform()), HIT_SPARK, colour, size, 3, 0.25f, 40, 16);
        Sparks(*Child(w, "Core", root->transform()), HIT_SPARK, {1, 1, 1, 0.8f}, size * 1.4f, 0.2f, 0.12f, 25, 6);
        root->AddComponent<BeamHitEffect>();
        return root;
    });
}
}  // namespace

void RegisterBeamWeaponTemplates() {
    RegisterBeamArt();
    RegisterStreamGuns();
    RegisterBeamLasers();
    RegisterLockLasers();
    RegisterHitEffect("eff_lazer1", {0.7f, 0.8f, 1, 1}, 0.5f);
    RegisterHitEffect("eff_lazer2", {0.9f, 0.7f, 1, 1}, 0.45f);
    RegisterHitEffect("eff_lazer3", {0.6f, 1, 0.85f, 1}, 0.35f);
    RegisterHitEffect("eff_lazerTarget", {0.65f, 0.85f, 1, 1}, 0.4f);
}

// The HasTemplate check lets this be called again on the same pool: a name already there keeps its
// settings and is not added twice.
void FillBeamEffects(qv::SpawnPool& effects) {
    struct Sizing {
        const char* name;
        // The preload is the number made ready in advance and the cap is the limit. For
        // "eff_lazer1" the 20 preloaded cover the storm's 15 with 5 to spare.
        int preload, cap;
    };
    // The storm alone holds up to 15 "eff_lazer1" at once.
    for (const Sizing s : {Sizing{"eff_lazer1", 20, 40}, Sizing{"eff_lazer2", 2, 8}, Sizing{"eff_lazer3", 4, 12},
                           Sizing{"eff_lazerTarget", 12, 24}}) {
        if (!effects.HasTemplate(s.name)) {
            effects.AddTemplate(s.name, std::string("Effects/") + s.name, {.preload = s.preload, .cap = s.cap});
        }
    }
}

}  // namespace quelvar::content
