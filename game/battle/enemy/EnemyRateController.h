#pragma once
// The wave director: the enemy side of a battle. It fills the pools of enemy
// ships and guns, spawns each wave from the wave table, keeps the guns alive
// on the field (the targets of the player's homing and locking weapons), pays
// the wave's score and crystals out through the ships it spawns, drops the
// end-of-wave items, counts the no-hit combo and picks the next wave: the
// first ninety in table order, then random ones in rounds of 30 (the first)
// and 31 (every later one, each raising the enemy bullets' damage by one).
//
// Timeline of a wave (frame 0 = the frame StartEmemys finds the pools ready,
// or the frame after the previous wave's EndWave):
//   frame 0     combo += 1 (at most 4); the gun list is cleared; every ship of
//               the battle's formation list is taken and set up, its guns
//               registered here.
//   frame 1     the wave sequence ends; the ships fly in (2 s) and fire.
//   last gun    OnRomoveEnemyGun empties the list: the end-of-wave sequence
//   removed     starts (a running one is stopped first): combo banner for a
//               combo of 2 or more, then 0.3 s later EndWave: drops at
//               posDropItem, the next wave chosen and spawned at once.
// StartEmemys waits in 0.5 s steps until the pools are ready.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/base/SingletonBehaviour.h"
#include "game/tables/WaveConfig.h"

namespace quelvar {

class EnemyGun;

class EnemyRateController : public SingletonBehaviour<EnemyRateController> {
public:
    static constexpr int ORDERED_WAVES = 90;
    static constexpr int MAX_COMBO = 4;
    static constexpr int RANDOM_WAVES_PER_ROUND = 30;  // and one more that raises rateDame
    static constexpr int HP_DROP = 30;

    // --- fields ---
    WaveConfigRecord currentWaveConfig;
    int currentIndexWave = 0;
    int currentRound = 0;
    int indexWaveList = 1;
    int rateDame = 1;
    int totalWaveRandom = 0;
    int maxIndexWave = 0;
    qv::Ref<qv::Transform> posDropItem;
    std::vector<qv::Ref<EnemyGun>> lsCurrentEnemyGun;
    int combo = 0;
    bool isPrepare = false;

    // --- interface ---
    void PrepareEnemy();
    void StartEmemys();
    void OnAddEnemyGun(EnemyGun* gun);
    void OnRomoveEnemyGun(EnemyGun* gun, int numbergun);
    EnemyGun* GetTargetForPlayer();
    EnemyGun* GetOneTargetForPlayer();
    void EndWave();

    // Waves spawned since the battle began (the demo's caption, the soak).
    int WavesSpawned() const { return wavesSpawned; }

    void Awake() override;

private:
    qv::Routine StartWhenPrepared();
    qv::Routine SpawnWave();
    qv::Routine EndOfWave();
    void CreatePools();
    void Drop(const char* templateName, int payload) const;
    void ChooseNextWave();
    bool LoadCurrentWave();

    int wavesSpawned = 0;
};

}  // namespace quelvar
