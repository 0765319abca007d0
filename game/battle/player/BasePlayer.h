#pragma once
// The player ship of a battle. The battle start creates the ship from its
// template and calls StartGame; the flight, weapons and hit test are built
// with the player ship itself.
#include "game/base/SingletonBehaviour.h"

namespace quelvar {

class InGameView;

class BasePlayer : public qv::Behaviour {
public:
    virtual void StartGame(int shipId, InGameView* inGameView);
    int StartedShipId() const { return startedShipId; }

protected:
    int startedShipId = 0;
};

}  // namespace quelvar
