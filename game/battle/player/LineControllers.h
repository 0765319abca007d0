#pragma once
// The weapons built from volley guns. Their template decides which controller
// and which form presets they carry; the level a controller keeps:
//   BulletLineController    bullets per volley, up to linemax;
//   Bullet2LineController   the same on two streams (left and right mounts),
//                           decided by the left one;
//   BulletLineTrinity_2     shorter periods: P x (1 - (L - 1) / (linemax + 1));
//   BulletLineRandom_3      a one-shot burst, fired again by each item;
//   BulletSkillTrini3       an extra volley every idle period of a Trinity.
#include "engine/core/Object.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/BulletLineForm.h"

namespace quelvar {

// Marks this weapon full on the battle's ship.
void MarkWeaponFull(const BaseBulletPlayer& weapon);

class BulletLineController : public BaseBulletPlayer {
public:
    qv::Ref<BulletLineForm> bulletLineForm;
    void SetUp() override;
    void InCreaseBullet() override;
};

class Bullet2LineController : public BaseBulletPlayer {
public:
    qv::Ref<BulletLineForm> bulletLineForm_Left, bulletLineForm_Right;
    void SetUp() override;
    void InCreaseBullet() override;
};

class BulletLineTrinity_2 : public BaseBulletPlayer {
public:
    qv::Ref<BulletLineForm> bulletLineForm;
    float rate = 0;
    int indexIncrease = 1;
    void SetUp() override;
    void InCreaseBullet() override;
};

class BulletLineRandom_3 : public BaseBulletPlayer {
public:
    qv::Ref<BulletLineForm> bulletLineForm;
    void SetUp() override;
    void ReFire() override;
};

class BulletSkillTrini3 : public BaseBulletPlayer {
public:
    qv::Ref<BulletLineForm> bulletLineForm;
    void SetUp() override;
    void OnDestroy() override;

private:
    void OnMovePlayer(int indexMove);
    qv::Ref<qv::Component> subscribedShip;
    unsigned subscription = 0;
};

}  // namespace quelvar
