// The gun's bullet pattern.
#include "game/battle/enemy/EnemyGun.h"

namespace quelvar {

bool EnemyGun::HasPattern() const { return false; }
bool EnemyGun::FirePattern(int, int) { return false; }
void EnemyGun::FollowAnchor() {}

}  // namespace quelvar
