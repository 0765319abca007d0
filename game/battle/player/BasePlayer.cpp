#include "game/battle/player/BasePlayer.h"

namespace quelvar {

void BasePlayer::StartGame(int shipId, InGameView*) { startedShipId = shipId; }

}  // namespace quelvar
