/*
 * Carries a pickup through its random hops and its drift, and hands it to the ship once that is
 * near. The hops chain themselves: each tween's completion calls OnHopEnd, which starts another
 * hop or sets isMove for Update to act on. GiveTo lets each kind of item reach its own handler on
 * the ship.
 */
#include "game/battle/player/ItemPickup.h"

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/tween/Tween.h"
#include "game/base/BattleHost.h"
#include "game/battle/player/BasePlayer.h"

namespace quelvar {

void ItemPickup::Awake() {
    trans = &transform();
    if (BasePlayer* ship = BattleHost::playerController.Get()) playerTranform = &ship->transform();
    const float scale = BattleHost::WidthScale();
    for (qv::ParticleSystem* particles : gameObject().GetComponentsInChildren<qv::ParticleSystem>(true)) {
        particles->sortingLayerName = "bullet";
        particles->sortingOrder = 3;
        // The size is multiplied in place, so this must happen once per object and not on each
        // reuse: a size of 2 at scale 1.5 would become 3, then 4.5.
        particles->startSize *= scale;
    }
}

void ItemPickup::BeginHops() {
    numberAuto = 0;
    isMove = false;
    Hop(firstHopSeconds);
}

void ItemPickup::Hop(float seconds) {
    const qv::Vector3 at = transform().Position();
    const float dx = qv::Random::Range(rangeMove_1.x, rangeMove_2.x);
    const float dy = qv::Random::Range(rangeMove_1.y, rangeMove_2.y);
    qv::Ref<ItemPickup> self = this;
    qv::Tween::Move(transform(), {at.x + dx, at.y + dy, 0}, seconds).SetEase(hopEase).OnComplete([self] {
        if (ItemPickup* item = self.Get()) item->OnHopEnd();
    });
}

void ItemPickup::OnHopEnd() {
    numberAuto += 1;
    // With hopCount 4, the ends of hops one to three start another and the fourth sets isMove.
    if (numberAuto > hopCount - 1) {
        isMove = true;
        return;
    }
    Hop(hopSeconds);
}

void ItemPickup::Update() {
    if (!BattleHost::isGameStart) return;
    // The ship may not have existed at Awake, so the lookup is repeated until it succeeds.
    if (!playerTranform) {
        if (BasePlayer* ship = BattleHost::playerController.Get()) playerTranform = &ship->transform();
    }
    qv::Transform* ship = playerTranform.Get();
    if (ship == nullptr) return;
    const qv::Vector3 here = transform().Position();
    const qv::Vector3 target = ship->Position();
    const qv::Vector2 toShip{target.x - here.x, target.y - here.y};
    if (toShip.Magnitude() < PICK_DISTANCE) {
        if (BasePlayer* player = BattleHost::playerController.Get()) {
            GiveTo(*player);
            // The item may be back in its pool by now, so this frame must not spin or move it.
            return;
        }
    }
    const float dt = qv::Time::DeltaTime();
    transform().SetLocalRotationZ(transform().LocalRotationZ() + zRotate * dt);
    if (isMove) {
        const qv::Vector2 u = toShip.Normalized();
        // The point is measured from the world origin, not from the item. An item at (1, 1) with
        // the ship at (4, 5) and speed 2 heads for (1.2, 1.6), covering the fraction dt of the
        // remaining way each frame.
        const qv::Vector2 point = u * speed;
        transform().SetPosition({here.x + (point.x - here.x) * dt, here.y + (point.y - here.y) * dt, 0});
    }
}

void ItemPickup::OnPlayerGot() {
    qv::SpawnPool* pool = qv::PoolManager::Pools()[POOL_NAME];
    if (pool != nullptr && pool->IsSpawned(&gameObject())) pool->Despawn(&gameObject());
}

void ItemPickup::OnDespawned() {
    // A hop still running would move the object in its next life and count as one of its hops.
    qv::Tween::Cancel(&gameObject());
    numberAuto = 4;
    isMove = false;
}

void ItemBullet::GiveTo(BasePlayer& ship) { ship.OnGetItem(*this); }
void ItemCrystal::GiveTo(BasePlayer& ship) { ship.OnGetCrystal(*this); }
void ItemHP::GiveTo(BasePlayer& ship) { ship.OnGetHP(*this); }

}  // namespace quelvar
