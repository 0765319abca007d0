#pragma once
// The bot: flies the battle's ship with the same finger a player uses (a
// touch held on the battle display and dragged), steering away from the
// enemy bullets about to reach the ship and toward the nearest pickup, and
// drifting back to the lower middle of the field when nothing calls it. It
// reports the battle's result once the result dialog shows.
//
// Each frame, with the battle running: the wanted move is the sum of a push
// from every enemy bullet within DANGER_RADIUS of where it will be in
// LOOK_AHEAD seconds (stronger the closer), a pull toward the nearest pickup
// and a weak pull home, limited to MAX_SPEED; the finger moves by that much
// in screen pixels (0.011 world units per pixel, the drag's own ratio).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

struct BattleResult {
    std::string ship;
    int score = 0;
    int crystals = 0;
    int waves = 0;
    float seconds = 0;
};

class AutoPilot : public qv::Behaviour {
public:
    static constexpr int FINGER = 7;
    static constexpr float DANGER_RADIUS = 1.6f;
    static constexpr float LOOK_AHEAD = 0.25f;
    static constexpr float MAX_SPEED = 9;  // world units per second
    static constexpr float PIXEL_TO_WORLD = 0.011f;

    // Set by the command line (--autoplay): the battle scene then carries a bot.
    static inline bool enabled = false;
    // Told once per battle, when the result dialog shows.
    static inline std::function<void(const BattleResult&)> onBattleEnded;

    void Update() override;

    // The move the bot wants this frame, in world units (tests read it).
    qv::Vector2 WantedMove() const { return wanted; }

private:
    qv::Vector2 Push(qv::Vector2 ship) const;
    qv::Vector2 PickupPull(qv::Vector2 ship);
    void MoveFinger(qv::Vector2 worldMove);
    void ReportIfEnded();

    bool fingerDown = false;
    qv::Vector2 finger;
    qv::Vector2 wanted;
    qv::Vector2 pickupTarget;
    bool hasPickup = false;
    int framesToPickupScan = 0;
    float battleSeconds = 0;
    bool reported = false;
    // The ship is gone by the time the result shows: its figures as last seen.
    int lastScore = 0, lastCrystals = 0;
    std::string lastShip;
};

}  // namespace quelvar
