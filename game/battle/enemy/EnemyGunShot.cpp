// The gun's side of its bullet pattern: firing a volley and carrying the
// pattern's origin along with the turret's muzzle.
#include "engine/core/Transform.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyGun.h"

namespace quelvar {

bool EnemyGun::HasPattern() const { return shot.Get() != nullptr; }

bool EnemyGun::FirePattern(int sortingOrder, int damage) {
    EnemyBulletShot* pattern = shot.Get();
    return pattern != nullptr && pattern->Shot(sortingOrder, damage);
}

void EnemyGun::FollowAnchor() {
    const qv::Transform* anchor = anchorPosShot.Get();
    EnemyBulletShot* pattern = shot.Get();
    if (anchor == nullptr || pattern == nullptr) return;
    pattern->transform().SetPosition(anchor->Position());
}

}  // namespace quelvar
