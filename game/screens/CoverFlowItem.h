#pragma once
// A carousel card's size: full in the middle of the row, shrinking linearly
// to 1 - downScale one cell away and beyond. Worked out every frame from the
// card's and the row's local x, so it follows drags and snaps alike.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"

namespace quelvar {

class CoverFlowTable;

class CoverFlowItem : public qv::Behaviour {
public:
    qv::Ref<qv::Transform> mTrans;
    qv::Ref<qv::Transform> mParent;
    qv::Vector3 scale{1, 1, 1};
    float cellWidth = 160;
    float downScale = 0.4f;
    qv::Ref<CoverFlowTable> hTable;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The factor for a card whose centre is `offset` from the middle.
    static float ScaleFactor(float offset, float cellWidth, float downScale);
};

}  // namespace quelvar
