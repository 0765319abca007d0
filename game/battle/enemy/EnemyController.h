#pragma once
// An enemy ship: a pooled sprite with gun mount points. The wave director
// takes it from "EnemyPool" and sets it up from its record; the ship mounts
// one gun per mount point, flies in, starts its guns and drifts about the
// upper field until its hull or its last gun is gone. It pays its score and
// crystals when it goes back to its pool, whatever sent it there.
//
// Timeline of a ship (frame 0 = the set-up frame, SetDisplay):
//   frame 0     guns mounted and registered with the director; the ship sits
//               at (0, height), above the field; entry tween of 2 s starts.
//   2 s         OnStartShoot: isStart (damage counts from now), posDropItem,
//               every gun fires; a drift leg of 3 s to a random point, then
//               another, for as long as the ship lives.
//   a gun dies  a burning mark on its mount, a small explosion; the last gun
//               starts DestroyEffect: 1, 2 or 3 large explosions 0.5 s apart
//               (by gun count), a shake for 3 guns or more, back to the pool.
//   HP <= 0     EnemyDie at once: guns returned without marks, one large
//               explosion, the shake by gun count, back to the pool.
//   returned    tweens cancelled, points and crystals paid, parked at (0, height);
//               a ship taken back early (its pool at the cap) also returns the
//               guns and marks it still carries, so none rides into its next life.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/pool/PooledRef.h"
#include "engine/routine/Behaviour.h"
#include "game/tables/EnemyShipConfig.h"

namespace qv {
class SpriteRenderer;
}

namespace quelvar {

class EnemyGun;

class EnemyController : public qv::Behaviour {
public:
    static constexpr const char* POOL_NAME = "EnemyPool";
    static constexpr const char* DESTROY_ROUTINE = "DestroyEffect";

    // --- fields ---
    qv::Ref<qv::Transform> enemyTransform;
    qv::Ref<qv::GameObject> enemyObject;
    qv::Ref<qv::SpriteRenderer> shipSprite;
    EnemyShipConfigRecord enemyShipConfigRecord;
    bool isDead = false;
    std::vector<qv::Ref<qv::Transform>> posGuns;
    qv::Vector2 rangeMove_1, rangeMove_2;
    std::vector<qv::Ref<EnemyGun>> lsCurrentEnemyGun;
    std::string Des;
    float intensity_small = 0.2f;
    float intensity_large = 0.4f;
    int rateDame = 1;
    bool isStart = false;
    int numberCrystal = 0;
    int numberPoint = 0;
    // Held for one life: a mark the pool has taken back and handed out again is no longer ours.
    std::vector<qv::PooledRef<qv::Transform>> effDestroyGun;
    float height = 0;
    float width = 0;

    // --- properties ---
    int HP() const { return hp; }
    // Ignored until the entry ends; at 0 or less the ship dies at once.
    void SetHP(int value);

    // --- operations ---
    void SetDisplay(const EnemyShipConfigRecord& record, int indexInWave, int numberCrystal, int numberPoint,
                    int rateDame);
    void OnUpdateGunDestroy(EnemyGun* gun);
    void EnemyDie();
    void OnStartShoot();
    void OnCompleteMove();
    void OnSpawn();
    qv::Routine DestroyEffect();

    // The gun count the death rules go by: the record's gun list.
    int GunCount() const { return gunCount; }

    void Awake() override;
    void Start() override;
    void OnDespawned() override;

private:
    qv::Vector3 RandomDriftPoint() const;
    void MoveTo(qv::Vector3 target, float seconds, bool startShooting);
    void ShakeByGunCount() const;
    void ReturnBurningMarks();
    void ReleaseParts();
    void ReturnToPool();

    int hp = 0;
    int gunCount = 0;
    bool intensityScaled = false;
};

}  // namespace quelvar
