#pragma once
// The ship carousel's row: a horizontal strip of cards that the first finger
// drags sideways and that snaps to the card nearest the middle when let go.
// The row carries a grid (the cards' cells) and a box collider for touches;
// each card carries a CoverFlowItem that shrinks it with its distance from
// the middle.
//
//   table->callBackScrollEnd = [](int seq) { ... the card now in the middle ... };
//   table->OnStart();            // once the cards are children of the row
//
// A drag, frame by frame:
//   press        : start points remembered, the row's collider off
//   first drag   : only marks the drag (the row does not move yet)
//   later drags  : the row's world x follows the finger, no inertia
//   release      : seq = nearest card (halves to the even one), clamped;
//                  the row slides there in 0.1 s; callBackScrollEnd(seq) at once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "engine/ui/UIEventHandler.h"

namespace quelvar {

class CoverFlowTable : public qv::Behaviour, public qv::UIEventHandler {
public:
    std::vector<qv::Ref<qv::Transform>> lsItem;
    qv::Ref<qv::Transform> mTrans;
    bool mIsDragging = false;
    qv::Vector3 mPosition, mLocalPosition;
    qv::Vector3 mDragStartPosition, mDragPosition, mStartPosition;
    float cellWidth = 160;
    float cellHeight = 300;
    float downScale = 0.4f;
    int cellTotal = 6;
    int seq = 0;
    std::function<void(int)> callBackScrollEnd;

    void Awake() override;
    // Lays the cards out: run once the cards are the row's children.
    void OnStart();
    // Picks the card nearest the middle (the argument is not used).
    void SetSequence(bool isRight);
    // Puts the row on card seq, sliding with isMotion, and reports seq.
    void SetPosition(bool isMotion);
    void Drop();

    void OnPress(bool isPressed) override;
    void OnDrag(qv::Vector2 delta) override;

    // Index of the card nearest the middle for a row at local x, before
    // clamping (halves go to the even neighbour).
    static int NearestCard(float restX, float rowX, float cellWidth);

private:
    // The finger behind the event in world space; false for a finger that
    // does not drag the row.
    static bool FirstFingerWorldPoint(qv::Vector3& point);
    bool pressed = false;
};

}  // namespace quelvar
