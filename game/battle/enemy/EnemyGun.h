#pragma once
// One gun on an enemy ship: it fires its bullet pattern at the player ship,
// turns its picture to face it, and takes the player's damage once it has
// started firing. Guns come from the pool "EnemyGunPool"; the ship that
// carries one mounts it and sets it up, the wave director lists it as a
// target for the player's weapons.
//
// Timeline of a gun (frame 0 = the frame its ship's entry ends):
//   set-up     SetDisplay on the ship's set-up frame: hit points, damage,
//              draw order 4k + 1; damage is ignored (isStart false).
//   frame 0    StartShoot: isStart; the first volley at once.
//   +timeRepeatShot s   the second volley; then one every repeatRate s.
//   each volley         the picture recoils (0.2 s out, 0.1 s back) and,
//                       while the battle runs, the pattern fires at draw
//                       order 4k + 2 with the gun's damage.
//   every frame         the picture turns toward the player ship.
//   HP <= 0             the ship is told, the gun goes back to its pool.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "game/tables/GunConfig.h"

namespace qv {
class SpriteRenderer;
}

namespace quelvar {

class EnemyBulletShot;
class EnemyController;

class EnemyGun : public qv::Behaviour {
public:
    static constexpr const char* POOL_NAME = "EnemyGunPool";

    // --- fields ---
    qv::Ref<qv::Transform> playerTransform;
    qv::Ref<qv::Transform> transFormGun;
    bool isRotate = true;
    bool isDestroy = false;
    GunConfigRecord gunConfigRecord;
    qv::Ref<EnemyController> enemyController;
    int damge = 0;
    bool isStart = false;
    int indexSorttinglayer = 0;
    float timeRepeatShot = 1;
    float repeatRate = 1;
    qv::Ref<qv::SpriteRenderer> imageGun;
    bool isBack = true;
    qv::Ref<qv::Transform> anchorPosShot;
    // The bullet pattern, on a child of the gun so that following the anchor
    // moves the pattern's origin and not the gun.
    qv::Ref<EnemyBulletShot> shot;

    // --- properties ---
    int HP() const { return hp; }
    // Ignored until the gun fires; at 0 or less the gun is destroyed.
    void SetHP(int value);
    int CountTarget() const { return countTarget; }
    void SetCountTarget(int value) { countTarget = value < 0 ? 0 : value; }
    // The wave director writes the counter without the clamp.
    int& CountTargetField() { return countTarget; }

    // --- operations ---
    void SetDisplay(const GunConfigRecord& record, EnemyController* ship, int indexShipInWave, int hpIncrease,
                    int rateDame);
    void StartShoot();
    void ShotBullet();
    void OndestroyGun();

    // Volleys fired since the gun was taken (tests and the demo's caption).
    int VolleyCount() const { return volleys; }

    void Awake() override;
    void Update() override;
    void OnSpawned() override;
    void OnDespawned() override;

private:
    qv::Routine Shooting();
    // The pattern component `shot` (EnemyGunShot.cpp).
    bool HasPattern() const;
    // Fires it from the muzzle with a draw order and a damage; false without one.
    bool FirePattern(int sortingOrder, int damage);
    // Moves the pattern's origin to anchorPosShot, when there is one: at each
    // volley's start and in every frame of a volley that is still running.
    void FollowAnchorWhileFiring();
    void FollowAnchor(EnemyBulletShot& pattern);
    void StopShooting();
    void ReturnToPool();

    // imageGun's transform, asked again only when imageGun is another
    // renderer: sixty guns aim every frame, and each renderer and its object
    // lie cold in memory.
    qv::Transform* PictureTransform();

    int hp = 0;
    int countTarget = 0;
    int volleys = 0;
    qv::Ref<qv::Transform> picture;
    qv::Ref<qv::SpriteRenderer> pictureOf;
};

}  // namespace quelvar
