#pragma once
// The battle's background slides down forever at the game manager's shared
// scroll speed (1 in flight, 10 in the skip and revive wind, 5 just after),
// jumping back to its start height once it is below `limit`: the jump comes
// first in the frame, before that frame's move.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class BGScroll : public qv::Behaviour {
public:
    qv::Ref<qv::Transform> tempTransform;
    float ogrinPosY = 0;
    float limit = -10;

    void Start() override;
    void Update() override;
};

// Scales a background picture to the screen by its width or height ratio.
class BGScaleImage : public qv::Behaviour {
public:
    bool isScaleWidth = false;
    void Start() override;
};

}  // namespace quelvar
