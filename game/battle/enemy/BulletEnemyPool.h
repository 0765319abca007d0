#pragma once
// The pool "BulletEnemy": every enemy bullet of the battle, as data in one
// qv::BulletField, with the take-and-return rules of an object pool. Usage:
//
//   auto* pool = battleObject->AddComponent<BulletEnemyPool>();   // one per battle
//   pool->AddTemplate("EnemyBullet", {.preload = 2048, .cap = 4096});
//   EnemyBulletRef b = pool->Spawn("EnemyBullet", position, rotation);
//   if (!b) { ...unknown template... }
//   pool->SetSprite(b.Id(), "EB_3");
//   pool->SetOrder(b.Id(), 4 * k + 2);
//   pool->Launch(b.Id(), motion, damage);
//   b.Despawn();                                // or the pool returns it when it leaves
//
// Templates: one sub-pool per template name with a preload (room reserved
// up front, so taking allocates nothing) and a cap (0: none). The field is
// sized for the caps at once (the preload where there is none), so a battle
// that fills its caps never regrows it mid-fight. At the cap,
// the oldest bullet of that template still out is returned first and its
// room reused. An unknown template gives a null ref and logs nothing: the
// caller reports it (the shot writes the line "null").
//
// Each frame, in this component's Update: the homing target is the object
// tagged "Player" (or `homingTarget` when set); then the field moves every
// launched bullet; bullets within `shipTest.radius` of the ship's hit point
// are offered to `shipTest.hitTest` (only while `shipTest.isGameStart`
// says the battle runs); bullets outside their rectangle are returned. A
// bullet launched during a frame after this Update first moves in the next
// frame. The pool draws the bullets through the field (sorting layer
// "Default" unless Field().SetSortingLayer changes it).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bullets/BulletField.h"
#include "engine/core/Component.h"
#include "engine/pool/PoolSettings.h"
#include "game/battle/enemy/EnemyBullet.h"
#include "game/battle/enemy/TaggedPlayer.h"

namespace qv {
class Transform;
}

namespace quelvar {

// What the player ship's enemy-bullet test plugs in.
struct EnemyBulletShipTest {
    qv::Ref<qv::Transform> hitPoint;  // the ship's hit point; null: no ship
    float radius = 0;                 // the largest distance the test cares about
    // When 0 or more and below `radius`: the bullets beyond it are the far
    // ones, offered only while `farWanted` (the field drops the rest of a
    // frame's far bullets once the test clears it).
    float nearRadius = -1;
    // When set, called as each frame's probe is set to fit `radius`,
    // `nearRadius`, `hitReach` and `farWanted` to the rules in force (a bomb growing,
    // satellites coming free), which change from frame to frame.
    std::function<void(EnemyBulletShipTest&)> fit;
    // Called once per frame for each bullet within `radius` of the hit point,
    // with its distance, after every bullet has moved. It may return the
    // bullet or any other. Bullets farther than `hitReach` (when it is 0 or
    // more) are offered only while `farWanted`: the test clears it for the
    // rest of a frame once nothing beyond that distance can matter to it.
    std::function<void(EnemyBulletRef, float distance)> hitTest;
    float hitReach = -1;
    bool farWanted = true;
    // Whether the battle runs; unset means it does.
    std::function<bool()> isGameStart;
};

class BulletEnemyPool : public qv::Component, private qv::BulletFieldEvents {
public:
    static constexpr std::string_view POOL_NAME = "BulletEnemy";

    BulletEnemyPool();

    // The newest pool of the current world, or null.
    static BulletEnemyPool* Current();

    // The screen-fitting factors of launches (screen width / 768, height /
    // 1024 when the pool is made, as the game manager computes them).
    float scaleRatioWidth = 1;
    float scaleRatioHeight = 1;
    EnemyBulletShipTest shipTest;
    qv::Ref<qv::Transform> homingTarget;
    // Called after a bullet is launched, and just before one is returned
    // (the ref is still good inside).
    std::function<void(EnemyBulletRef)> onLaunch;
    std::function<void(EnemyBulletRef)> onReturn;

    // --- templates ---
    // False (and logged) for an empty name or one already added.
    bool AddTemplate(std::string templateName, qv::PoolSettings settings = {}, EnemyBullet values = {});
    bool HasTemplate(std::string_view templateName) const { return FindTemplate(templateName) >= 0; }

    // --- take and return ---
    EnemyBulletRef Spawn(std::string_view templateName, qv::Vector3 position, float rotationZ);
    bool Despawn(qv::BulletId id);
    void DespawnAll();
    // Returns every bullet within `radius` of `centre` (a bomb's blast, a
    // particle that clears bullets); how many went back.
    int DespawnWithin(qv::Vector2 centre, float radius);
    bool IsSpawned(qv::BulletId id) const { return field.IsAlive(id); }
    int SpawnedCount(std::string_view templateName) const;
    int SpawnedTotal() const { return field.Count(); }
    // The bullets of a template that are out, oldest first.
    std::vector<qv::BulletId> SpawnedBullets(std::string_view templateName) const;

    // The record of a bullet that is out, else null.
    EnemyBullet* Find(qv::BulletId id);
    const EnemyBullet* Find(qv::BulletId id) const;
    const std::string& TemplateOf(qv::BulletId id) const;

    // --- a taken bullet ---
    // The launch of the enemy bullet (see EnemyBullet.h); ignored while it is Shooting.
    void Launch(qv::BulletId id, const qv::BulletMotion& motion, int damage);
    void SetSprite(qv::BulletId id, std::string_view spriteName);
    void SetSprite(qv::BulletId id, std::uint16_t spriteIndex) { field.SetSprite(id, spriteIndex); }
    void SetOrder(qv::BulletId id, int order) { field.SetOrder(id, order); }
    void SetSpriteAndOrder(qv::BulletId id, std::uint16_t spriteIndex, int order) {
        field.SetSpriteAndOrder(id, spriteIndex, order);
    }

    qv::BulletField& Field() { return field; }
    const qv::BulletField& Field() const { return field; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Template {
        std::string name;
        qv::PoolSettings settings;
        EnemyBullet values;
        int count = 0;
        std::int32_t oldest = -1, newest = -1;  // slots out, oldest first
    };
    struct Slot {
        EnemyBullet record;
        std::int32_t templateIndex = -1;
        std::int32_t older = -1, newer = -1;
    };
    int FindTemplate(std::string_view name) const;
    void Link(std::uint32_t slot, int templateIndex);
    void Unlink(std::uint32_t slot);
    void FollowTarget();
    TaggedPlayer taggedPlayer;
    void OnBulletNear(qv::BulletId id, float distance) override;
    void OnBulletLeft(qv::BulletId id) override;

    static inline qv::Ref<BulletEnemyPool> current;

    qv::BulletField field;
    std::vector<Template> templates;
    std::vector<Slot> slots;          // by field slot
    std::vector<qv::BulletId> found;  // reused by DespawnWithin
    bool drawing = false;
};

}  // namespace quelvar
