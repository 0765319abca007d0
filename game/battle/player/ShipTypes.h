#pragma once
// The six ship types. Four of them time how long the ship stands still and
// tell their special weapons through OnMovePlayer: 0 on the first frame
// after a move, then 1, 2, 3, ... one idle period apart while it stays put
// (the period counts fixed steps, not frame time).
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/OnMovePlayerHandler.h"

namespace quelvar {

class IdleTimerShip : public BasePlayer {
public:
    float time = 0;
    qv::Vector3 tempPos;
    float timeRateIncreaseLazer;
    int countIndexLazer = 1;
    OnMovePlayerHandler OnMovePlayer;

    void Update() override;

protected:
    explicit IdleTimerShip(float period) : timeRateIncreaseLazer(period) {}
};

class Corsair : public IdleTimerShip {
public:
    Corsair() : IdleTimerShip(0.5f) {}
};
class Shogun : public IdleTimerShip {
public:
    Shogun() : IdleTimerShip(2) {}
};
class Striker : public IdleTimerShip {
public:
    Striker() : IdleTimerShip(2) {}
};
class Trinity : public IdleTimerShip {
public:
    Trinity() : IdleTimerShip(2) {}
};

class Phoenix : public BasePlayer {};
class Mirage : public BasePlayer {};

}  // namespace quelvar
