// The gun's side of its bullet pattern: firing a volley and carrying the
// pattern's origin along with the turret's muzzle.
#include "engine/core/Transform.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyGun.h"

namespace quelvar {

bool EnemyGun::HasPattern() const { return shot.Get() != nullptr; }

bool EnemyGun::FirePattern(int sortingOrder, int damage) {
    EnemyBulletShot* pattern = shot.Get();
    if (pattern == nullptr) return false;
    // The volley starts where the muzzle is now (it was not carried along
    // between volleys).
    FollowAnchor(*pattern);
    return pattern->Shot(sortingOrder, damage);
}

void EnemyGun::FollowAnchorWhileFiring() {
    // Only a running volley reads the origin again (each later step at its
    // time); between volleys nothing does, and placing it every frame for every
    // gun cost more than the guns' aim.
    EnemyBulletShot* pattern = shot.Get();
    if (pattern != nullptr && pattern->IsFiring()) FollowAnchor(*pattern);
}

void EnemyGun::FollowAnchor(EnemyBulletShot& pattern) {
    if (const qv::Transform* anchor = anchorPosShot.Get()) pattern.transform().SetPosition(anchor->Position());
}

}  // namespace quelvar
