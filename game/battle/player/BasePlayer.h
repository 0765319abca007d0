#pragma once
// The player's ship during a battle: hit points, the battle's score and
// crystals, the weapons mounted on it and their levels, the shield and the
// bomb, the test every enemy bullet runs against it, and the sequences
// around its death (BasePlayerDeath.cpp). The game manager creates it from
// "Player/Ship/" + the ship record's name, keeps it as BattleHost's
// playerController, loads the medal bonuses and calls StartGame.
//
// Timeline of a battle's start (t = seconds since StartGame):
//   t = 0    below the field, full bar, score 0; the wave director prepares.
//   t = 2    the arrival tween ends: SetupSkipWave (skip-wave item) or
//            OnEnemyStart: weapons armed, the drag set up, waves started.
// Shield: 10 s of ignored hits, a new activation restarts the full 10 s.
// Bomb: the radius grows from limitDamge + step to limitDamge + 10 steps,
// one step every 0.1 s, and clears every enemy bullet inside it.
// Death (hp <= 0), with t = seconds since the killing hit:
//   t = 0.5, 1.0, ... 2.5   five explosions around the ship;
//   t = 2.5                 the extra life (full hp, shield) if bought, else
//                           SetGameOver: the first time the revive dialog
//                           (weapons off), the second time the result dialog
//                           and the ship destroyed.
// A heal that leaves the ship in (0, 0.3] of its hit points stops the death.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/Obscured.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/tables/PlayerBulletConfig.h"
#include "game/tables/PlayerShipConfig.h"

namespace quelvar {

class BaseBulletPlayer;
class InGameView;
class ItemBullet;
class ItemCrystal;
class ItemHP;
class ProtectedSat;

class BasePlayer : public qv::Behaviour {
public:
    static constexpr float SHIELD_SECONDS = 10;
    static constexpr int BOMB_STEPS = 10;
    static constexpr float BOMB_STEP_SECONDS = 0.1f;

    // --- fields ---
    int shipID = 0;
    int hp = 0;
    qv::ObscuredInt currentPoint;
    qv::ObscuredInt currentCrystal;
    qv::Ref<qv::Transform> tfPlayer;
    PlayerShipConfigRecord configShip;
    std::vector<qv::Ref<qv::Transform>> lsPosGun;  // 0 main, 1 left, 2 right (burning marks)
    std::map<int, qv::Ref<BaseBulletPlayer>> dicBullet;
    std::map<int, bool> dicBulletFull;
    qv::Ref<qv::Transform> posHp;
    qv::Ref<qv::GameObject> convoyShip_;
    qv::Ref<qv::GameObject> protectedSat_;
    float disBomb = -1;
    float disProtectedSat = 1.5f;
    bool isActiveBomb = false;
    float disBombStep = 0.85f;
    qv::Ref<InGameView> inGameView;
    qv::Ref<qv::Transform> effShipBurn1, effShipBurn2;
    bool isDead = false;
    qv::Ref<qv::ParticleSystem> parShield, parBomb;
    bool isActiveShield = false;
    qv::Ref<qv::GameObject> extraLifeEf;
    bool isSetTouch = false;
    bool isReborn = false;

    // A battle with one chosen weapon (quelvar --weapon): armed at
    // OnEnemyStart in place of the ship's own list, then raised to the chosen
    // level (at most its linemax).
    int soloWeaponId = 0;
    int soloWeaponLevel = 1;

    // The satellites' catch (ProtectedSat.DetroyEnemyBullet), set by whoever
    // brings the satellites into the battle; unset, no bullet is handed over.
    std::function<void(EnemyBulletRef)> protectedSatComponent;

    // --- ship-type operations ---
    virtual void Settup() {}
    virtual void OnFire() {}
    virtual void OnDead();
    virtual void OnMove(qv::Vector3 /*position*/) {}

    // --- interface ---
    void StartGame(int idShip, InGameView* inGameView_);
    void OnGetItem(ItemBullet& item);
    void OnGetCrystal(ItemCrystal& item);
    void OnGetHP(ItemHP& item);
    void OnGetHP(int amount);
    void SetDamge(int change);
    void UpdatePoint(int point);
    void UpdateCrystal(int crystal);
    void ActiveShieldItem();
    void ActiveBombClear();
    void Reborn();
    void SetGameOver();
    void SetupSkipWave();
    void GetWeapon(const PlayerBulletConfigRecord& record);
    void GetFullWeapon();
    void OnEnemyStart();
    // The enemy-bullet test for one bullet near the hit point (the bullet
    // pool calls it after moving its bullets, while the battle runs).
    void TestEnemyBullet(EnemyBulletRef bullet, float distance);
    // How near a bullet must come for the test to care about it now: the
    // farthest any rule in force reaches (the hit distance, the bomb as it
    // grows, the satellites' catch while one of them is free). The bullet
    // pool offers the test only bullets this close: asking about thousands
    // of far bullets a frame, only to ignore them, would cost more than all
    // the rest of the test.
    float BulletTestRadius() const;
    // Fits the pool's probe to the rules in force as a frame's probe is set:
    // the radius above, and how far the hit and the bomb reach (beyond it
    // only the satellites' catch can want a bullet).
    void FitBulletTest(EnemyBulletShipTest& test) const;

    void Awake() override;
    void OnDestroy() override;

private:
    qv::Routine ShieldSequence();
    qv::Routine ActiveBombClearItem();
    qv::Routine DestroyEffect();
    qv::Routine SetupSkipWaveEffect();
    qv::Routine SetupSkipWaveRebornEffect();
    qv::Routine WindSteps(bool reborn);
    void ShowHpBar(float ratio);
    void RemoveBurning(qv::Ref<qv::Transform>& effect);
    void AttachBurning(qv::Ref<qv::Transform>& effect, int mountIndex);
    void SetWeaponsActive(bool active);
    void HookBulletTest();
    bool SatellitesCouldTake() const;
    // The farthest the hit and the bomb reach now, and whether the
    // satellites' catch could take a bullet now.
    float HitReach() const;
    bool CatchOn() const;
    void ArmSoloWeapon();
    void StartDeath();
    void StopDeath();
    void UseExtraLife();

    bool skipWave = false;
    // The satellites' holder once OnEnemyStart brought it: while every
    // satellite is busy (a zap holds one for six frames) the catch takes no
    // bullet, so it need not widen the probe.
    qv::Ref<ProtectedSat> satellites;
};

}  // namespace quelvar
