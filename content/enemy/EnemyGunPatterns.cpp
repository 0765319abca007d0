#include "content/enemy/EnemyGunPatterns.h"

#include "engine/core/GameObject.h"

namespace quelvar::content {

GunLook GunLookOf(int gunNumber) {
    GunLook look;
    look.weight = gunNumber <= 7 ? 0 : (gunNumber <= 14 ? 1 : 2);
    return look;
}

void AddGunPattern(qv::GameObject&, int) {}

}  // namespace quelvar::content
