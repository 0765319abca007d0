/*
 * Times how long a ship stays put and sends a rising count while it does; a change of position
 * sends 0 and starts over.
 */
#include "game/battle/player/ShipTypes.h"

#include "engine/core/Time.h"

namespace quelvar {

void IdleTimerShip::Update() {
    const qv::Vector3 position = transform().Position();
    if (position != tempPos) {
        tempPos = position;
        OnMovePlayer.Invoke(0);
        countIndexLazer = 0;
        time = 0;
        return;
    }
    time += qv::Time::FixedDeltaTime();
    // With a period of 0.5, the first still update after a move passes the threshold 0 and sends 0
    // again; 1 follows once time exceeds 0.5.
    if (time > timeRateIncreaseLazer * static_cast<float>(countIndexLazer)) {
        OnMovePlayer.Invoke(countIndexLazer);
        countIndexLazer += 1;
    }
}

}  // namespace quelvar
