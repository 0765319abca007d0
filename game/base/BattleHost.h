#pragma once
// What the battle reads from and asks of the game manager, without seeing
// the menu shell that the game manager wires together. The game manager is
// the one real host (`GameManager : SingletonBehaviour<GameManager, BattleHost>`);
// battle code and its tests reach it as `BattleHost::Current()` and may put
// a small host of their own in a test world instead.
//
//   if (BattleHost* host = BattleHost::Current()) {
//       speed *= host->scaleRatioHeight;
//       host->ShakeCamera(0.3f, 0.1f);
//   }
//   if (BattleHost::isGameStart) ...   // statics need no instance
//
// Lifetime: the host lives in the boot scene for the whole run. Current()
// answers null when no host is in the loaded scenes; never keep the pointer
// past the call (keep a Ref<BattleHost> when it must outlive one).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class BasePlayer;

class BattleHost : public qv::Behaviour {
public:
    // The host in the loaded scenes, or null.
    static BattleHost* Current() {
        if (BattleHost* known = current.Get()) return known;
        qv::World* world = qv::World::Current();
        BattleHost* found = world != nullptr ? world->FindObjectOfType<BattleHost>() : nullptr;
        current = found;
        return found;
    }
    // The running host's width ratio, 1 without a host or before it is known:
    // what battle objects scale their sizes and distances by.
    static float WidthScale() {
        const BattleHost* host = Current();
        return host != nullptr && host->scaleRatioWidth > 0 ? host->scaleRatioWidth : 1;
    }

    // --- statics ---
    // The running battle's ship.
    static inline qv::Ref<BasePlayer> playerController;
    // The battle runs and the ship can be steered.
    static inline bool isGameStart = false;
    // The enemy-bullet hit distance on a 768-pixel-wide screen; the host
    // scales it to the real width when it measures the screen.
    static constexpr float LIMIT_DAMGE_BASE = 0.46f;
    static inline float limitDamge = LIMIT_DAMGE_BASE;
    // The screen's aspect relative to 3:4.
    static inline float widthRateFull = 0;

    // --- screen metrics and the ship's battle figures ---
    int32_t screenHeight = 1024, screenWidth = 768;
    float rate = 1;
    float scaleRatioWidth = 0;
    float scaleRatioHeight = 0;
    int32_t currentShipID = 1;
    // The ship's drag limits, shared with its escort.
    qv::Vector2 limitX, limitY;
    int32_t medalShield = 0, medalHP = 0, medalATK = 0;

    // The background's scroll speed: reads the stored value; a write stores
    // the value times scaleRatioWidth.
    float bgScrollSpeed() const { return bgScrollSpeedValue; }
    void SetbgScrollSpeed(float value) { bgScrollSpeedValue = value * scaleRatioWidth; }

    virtual void ShakeCamera(float time, float intensity) = 0;
    // Leaving a battle: the menu scene opens on the rankings.
    virtual void OpenMenuOnRankings() = 0;

private:
    float bgScrollSpeedValue = 0;
    static inline qv::Ref<BattleHost> current;
};

}  // namespace quelvar
