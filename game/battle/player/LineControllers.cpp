/*
 * Connects the player's line guns to the bullet line forms that do their firing. Each SetUp hands
 * a form the weapon's record and a mount point; later raises change the form's bullet count or
 * fire rate until the record's linemax is reached, when the weapon is marked full on the ship. Two
 * of the weapons are marked full right at set-up and have their form fire again, on ReFire or on
 * the Trinity's move event.
 */
#include "game/battle/player/LineControllers.h"

#include "engine/core/Engine.h"
#include "game/base/BattleHost.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/ShipTypes.h"

namespace quelvar {
namespace {
// Null when the weapon has fewer gun points than asked for or the point is gone; the forms are
// handed that null as it is.
qv::Transform* Mount(const BaseBulletPlayer& weapon, std::size_t index) {
    return index < weapon.lsGunPoint.size() ? weapon.lsGunPoint[index].Get() : nullptr;
}
}  // namespace

void MarkWeaponFull(const BaseBulletPlayer& weapon) {
    if (BasePlayer* ship = BattleHost::playerController.Get()) {
        ship->dicBulletFull[weapon.playerBulletConfigRecord.id] = true;
    }
}

void BulletLineController::SetUp() {
    if (BulletLineForm* form = bulletLineForm.Get()) form->SetUp(playerBulletConfigRecord, Mount(*this, 0));
}

void BulletLineController::InCreaseBullet() {
    BulletLineForm* form = bulletLineForm.Get();
    if (form == nullptr) return;
    const int top = playerBulletConfigRecord.linemax;
    if (form->bulletCount < top) form->bulletCount += 1;
    // Tested after the raise, so the raise that reaches linemax marks the weapon at once: with
    // linemax 5, going from 4 to 5 does.
    if (form->bulletCount >= top) MarkWeaponFull(*this);
}

void Bullet2LineController::SetUp() {
    if (BulletLineForm* left = bulletLineForm_Left.Get()) left->SetUp(playerBulletConfigRecord, Mount(*this, 1));
    if (BulletLineForm* right = bulletLineForm_Right.Get()) right->SetUp(playerBulletConfigRecord, Mount(*this, 2));
}

void Bullet2LineController::InCreaseBullet() {
    BulletLineForm* left = bulletLineForm_Left.Get();
    BulletLineForm* right = bulletLineForm_Right.Get();
    // The left form's count decides for both sides, so without it no raise happens.
    if (left == nullptr) return;
    const int top = playerBulletConfigRecord.linemax;
    if (left->bulletCount < top) {
        left->bulletCount += 1;
        if (right != nullptr) right->bulletCount += 1;
    }
    if (left->bulletCount >= top) MarkWeaponFull(*this);
}

void BulletLineTrinity_2::SetUp() {
    BulletLineForm* form = bulletLineForm.Get();
    if (form == nullptr) return;
    form->SetUp(playerBulletConfigRecord, Mount(*this, 0));
    // Dividing by linemax + 1 keeps the rate above zero after every raise: from 1.0 with linemax 4
    // the step is 0.2, and four raises leave 0.2.
    rate = form->weaponFireRate / static_cast<float>(playerBulletConfigRecord.linemax + 1);
}

void BulletLineTrinity_2::InCreaseBullet() {
    BulletLineForm* form = bulletLineForm.Get();
    const int top = playerBulletConfigRecord.linemax;
    if (indexIncrease < top) {
        indexIncrease += 1;
        if (form != nullptr) form->weaponFireRate -= rate;
    }
    if (indexIncrease >= top) MarkWeaponFull(*this);
}

void BulletLineRandom_3::SetUp() {
    if (BulletLineForm* form = bulletLineForm.Get()) form->SetUp(playerBulletConfigRecord, Mount(*this, 0));
    MarkWeaponFull(*this);
}

void BulletLineRandom_3::ReFire() {
    if (BulletLineForm* form = bulletLineForm.Get()) form->Refire();
}

void BulletSkillTrini3::SetUp() {
    // The Trinity's idle timer; on any other ship the skill has nothing to follow.
    qv::GameObject* player = world().FindWithTag("Player");
    if (Trinity* ship = player != nullptr ? player->GetComponent<Trinity>() : nullptr) {
        // The callback holds a reference it checks on each call, not a bare this.
        qv::Ref<BulletSkillTrini3> self = this;
        subscription = ship->OnMovePlayer.Subscribe([self](int indexMove) {
            if (BulletSkillTrini3* skill = self.Get()) skill->OnMovePlayer(indexMove);
        });
        subscribedShip = ship;
    }
    if (BulletLineForm* form = bulletLineForm.Get()) form->SetUp(playerBulletConfigRecord, Mount(*this, 0));
    MarkWeaponFull(*this);
}

void BulletSkillTrini3::OnMovePlayer(int indexMove) {
    if (indexMove <= 0) return;
    if (BulletLineForm* form = bulletLineForm.Get()) form->Refire();
}

void BulletSkillTrini3::OnDestroy() {
    // If no Trinity was found at set-up, the cast gives null and nothing is unsubscribed.
    if (auto* ship = dynamic_cast<Trinity*>(subscribedShip.Get())) ship->OnMovePlayer.Unsubscribe(subscription);
}

}  // namespace quelvar
