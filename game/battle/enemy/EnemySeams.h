#pragma once
// Hook points through which the enemy side of a battle reaches what lives
// above it or beside it: the game manager (screen metrics, whether the battle
// runs, camera shake), the sound manager, the player ship (score, pickups,
// its weapons) and the support items bought for the battle. The battle start
// (or a demo scene) sets the hooks; an unset hook is skipped, and the
// metrics keep the values of a 768 x 1024 screen, so the enemy side runs on
// its own in tests.
#include <functional>
#include <string_view>

#include "engine/core/Math.h"

namespace quelvar {

struct PlayerShipConfigRecord;

struct EnemyBattleMetrics {
    float scaleRatioWidth = 1;   // screen width / 768
    float scaleRatioHeight = 1;  // screen height / 1024
    float rate = 1;              // UI width / 768
    int screenWidth = 768;       // pixels
    int screenHeight = 1024;
};

struct EnemySeams {
    static inline EnemyBattleMetrics metrics;

    // The game manager's isGameStart; unset reads as a running battle.
    static inline std::function<bool()> isGameStart;
    static inline std::function<void(float time, float intensity)> shakeCamera;
    static inline std::function<void()> smallExplosion;
    static inline std::function<void()> largeExplosion;

    // The player ship: its score (UpdatePoint), the record of the ship it
    // flies (configShip), whether a weapon is at its top level
    // (dicBulletFull).
    static inline std::function<void(int points)> updatePoint;
    static inline std::function<const PlayerShipConfigRecord*()> configShip;
    static inline std::function<bool(int bulletId)> isBulletFull;
    // Takes `templateName` ("ItemBulletDrop", "ItemBulletDropRandom", "HP",
    // "crystal") from the pool "ItemBullet", unparented, at `position`, and
    // sets it up with `payload` (a weapon id, hit points or crystals).
    static inline std::function<void(std::string_view templateName, int payload, qv::Vector3 position)> dropPickup;
    // The combo banner: SetActiveWithCombo(index) of the battle's Perfect.
    static inline std::function<void(int index)> showComboBanner;

    // The support items of the battle (DataManager.isBuyBulletDrop, isBuyHpDrop).
    static inline std::function<bool()> isBuyBulletDrop;
    static inline std::function<bool()> isBuyHpDrop;

    static bool IsGameStart() { return !isGameStart || isGameStart(); }
    static bool Flag(const std::function<bool()>& hook) { return hook && hook(); }
    // Unsets every hook and puts the metrics back (tests, end of a battle).
    static void Reset();
};

}  // namespace quelvar
