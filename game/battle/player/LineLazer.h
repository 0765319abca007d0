#pragma once
// The fanned thin beams: BulletLazerNLine places numberLazer LineLazer beams
// on consecutive mount points from indexOgin. Beam i is tilted by a side
// offset at its far end, -angle for even i and +angle for odd i, so pairs
// fan out symmetrically; a beam with isRotate sweeps its offset between the
// starting one and straight up at `speed` units a second. Each deals the
// record's damage per tick (no medal bonus) and shines for the whole battle.
//
//   weapon->numberLazer = 2; weapon->indexOgin = 1; weapon->angle = 0.5f;
//   // mount 1: far end 0.5 to the left; mount 2: 0.5 to the right.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/LaserBeam.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class LineLazer : public qv::Behaviour, public LaserBeam {
public:
    int damge = 0;
    bool isStart = false;
    qv::Ref<qv::Transform> orginTrans;
    float angle = 0;
    float ogrinAngle = 0;
    float speed = 1;
    bool isPlus = true;
    bool isRotate = false;
    std::string nameEffect = "eff_lazer3";

    void Settup(int damge_, qv::Transform* orginTrans_, float angle_);
    // One step of the sweep between ogrinAngle and 0.
    void ChangeAngle(float dt);

    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    qv::Vector3 Mount() const;
};

class BulletLazerNLine : public BaseBulletPlayer {
public:
    int numberLazer = 1;
    int indexOgin = 0;
    float angle = 0;
    // Beams the set-up made (tests, the state dump).
    std::vector<qv::Ref<LineLazer>> lazers;

    void SetUp() override;
};

}  // namespace quelvar
