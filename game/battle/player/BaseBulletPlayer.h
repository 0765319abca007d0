#pragma once
// The base of every player weapon: a child object of the ship that fires by
// itself. SetDisplay hands it the ship's mount points and its record and arms
// it (level 1); each InCreaseBullet raises it one level up to the record's
// linemax; a one-shot weapon (linemax 0) fires again on ReFire.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "game/tables/PlayerBulletConfig.h"

namespace quelvar {

class BaseBulletPlayer : public qv::Behaviour {
public:
    std::vector<qv::Ref<qv::Transform>> lsGunPoint;
    PlayerBulletConfigRecord playerBulletConfigRecord;

    virtual void SetUp() {}
    virtual void InCreaseBullet() {}
    virtual void ReFire() {}

    void SetDisplay(const PlayerBulletConfigRecord& record, const std::vector<qv::Ref<qv::Transform>>& gunPoints) {
        playerBulletConfigRecord = record;
        lsGunPoint = gunPoints;
        SetUp();
    }
};

}  // namespace quelvar
