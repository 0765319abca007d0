#pragma once
// Steers the ship by dragging anywhere on the battle display's touch area:
// the ship moves by 0.011 world units per pixel of finger travel, relative to
// where it was, clamped to the field (limitX x limitY). Drags before the
// battle runs, or before SetUp, move nothing.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "engine/ui/UIEventHandler.h"

namespace quelvar {

class TouchDetectMoveShip : public qv::Behaviour, public qv::UIEventHandler {
public:
    static constexpr float PIXEL_TO_WORLD = 0.011f;

    qv::Ref<qv::Transform> transformPlayer;
    qv::Vector2 limitX, limitY;  // (min, max)
    qv::Vector3 temPos;
    bool isStartTouch = false;
    float speed = 0.55f;
    qv::Vector2 temp;
    bool isDrag = false;

    void SetUp(qv::Transform& ship);
    void OnDrag(qv::Vector2 delta) override;
    void OnDragEnd() override { isDrag = false; }
    void SetStep(float step) { speed = step; }
    qv::Vector3 ConstrainToMoveArea(qv::Vector3 position) const;

    // Keys and pads drive the same drag as a finger (the desktop's controls).
    void Update() override;
};

}  // namespace quelvar
