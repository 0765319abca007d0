/*
 * Moves a row of cards sideways under the first finger and settles it on the nearest card. The
 * local position stored in Awake is the rest point from which later targets are computed, so Awake
 * must run before OnStart. A press stores the start points, drags shift the row from them, and the
 * release goes through Drop, which first updates seq and then moves the row to it.
 */
#include "game/screens/CoverFlowTable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIGrid.h"
#include "game/screens/CoverFlowItem.h"

namespace quelvar {

void CoverFlowTable::Awake() {
    mTrans = &transform();
    mPosition = transform().Position();
    mLocalPosition = transform().LocalPosition();
}

void CoverFlowTable::OnStart() {
    qv::UIGrid* grid = gameObject().GetComponent<qv::UIGrid>();
    lsItem.clear();
    if (grid != nullptr) {
        for (qv::Transform* child : grid->GetChildList()) lsItem.emplace_back(child);
    } else {
        for (int i = 0; i < transform().ChildCount(); ++i) lsItem.emplace_back(transform().GetChild(i));
    }
    for (const qv::Ref<qv::Transform>& item : lsItem) {
        if (CoverFlowItem* card = item->gameObject().GetComponent<CoverFlowItem>()) card->downScale = downScale;
    }
    // Runs before the grid lays its cells out; the call at the end puts the row back on card seq
    // once the cells are placed. Both calls report seq, so the callback must bear being told the
    // same card twice.
    SetPosition(false);
    cellTotal = static_cast<int>(lsItem.size());
    if (qv::UIBoxCollider* box = gameObject().GetComponent<qv::UIBoxCollider>()) {
        box->SetSize({cellWidth * static_cast<float>(cellTotal), cellHeight});
        // Cell 0 is centred on the row's origin and the others lie to its right. Six cells of 160
        // give a box 960 wide centred at 400, reaching from -80 to 880.
        box->SetCenter({cellWidth * static_cast<float>(cellTotal - 1) * 0.5f, 0});
    }
    if (grid != nullptr) {
        grid->cellWidth = cellWidth;
        grid->cellHeight = cellHeight;
        grid->Reposition();
    }
    SetPosition(false);
}

int CoverFlowTable::NearestCard(float restX, float rowX, float width) {
    if (width <= 0) return 0;
    // Moving the row left raises the index: with rest 0 and width 160, a row at -400 gives 2.5 and
    // so card 2, while -560 gives 3.5 and so card 4.
    const float c = (restX - rowX) / width;
    // Ties to the even neighbour, as the platform's rounding does.
    return static_cast<int>(std::nearbyint(c));
}

void CoverFlowTable::SetSequence(bool /*isRight*/) {
    const int nearest = NearestCard(mLocalPosition.x, transform().LocalPosition().x, cellWidth);
    // The inner max keeps the upper bound at 0 for an empty row, since clamp needs its bounds in
    // order.
    seq = std::clamp(nearest, 0, std::max(0, cellTotal - 1));
}

void CoverFlowTable::SetPosition(bool isMotion) {
    // Rest 0, width 160 and seq 2 put the row at -320.
    const float targetX = mLocalPosition.x - cellWidth * static_cast<float>(seq);
    if (isMotion) {
        qv::Tween::Cancel(&gameObject());
        qv::Vector3 to = transform().LocalPosition();
        to.x = targetX;
        qv::Tween::LocalMove(transform(), to, 0.1f).SetEase(qv::Ease::Linear);
    } else {
        transform().SetLocalPosition({targetX, mLocalPosition.y, mLocalPosition.z});
    }
    if (callBackScrollEnd) callBackScrollEnd(seq);
}

void CoverFlowTable::Drop() {
    SetSequence(false);
    SetPosition(true);
}

bool CoverFlowTable::FirstFingerWorldPoint(qv::Vector3& point) {
    const int finger = qv::UICamera::CurrentTouchId();
    if (finger != 0 && finger != -1) return false;
    const qv::UITouchInfo* touch = qv::UICamera::CurrentTouch();
    qv::UICamera* camera = qv::UICamera::Current();
    if (touch == nullptr || camera == nullptr) return false;
    point = camera->ScreenToWorld(touch->position);
    return true;
}

void CoverFlowTable::OnPress(bool isPressed) {
    qv::Vector3 finger;
    if (!FirstFingerWorldPoint(finger)) return;
    qv::UIBoxCollider* box = gameObject().GetComponent<qv::UIBoxCollider>();
    if (isPressed) {
        pressed = true;
        mIsDragging = false;
        qv::Tween::Cancel(&gameObject());  // a snap still under way must not pull against the finger
        mDragStartPosition = finger;
        mStartPosition = transform().Position();
        if (box != nullptr) box->SetEnabled(false);
        return;
    }
    if (!pressed) return;
    pressed = false;
    if (box != nullptr) box->SetEnabled(true);
    Drop();
}

void CoverFlowTable::OnDrag(qv::Vector2 /*delta*/) {
    qv::Vector3 finger;
    if (!pressed || !FirstFingerWorldPoint(finger)) return;
    if (!mIsDragging) {
        mIsDragging = true;
        mDragPosition = finger;
        return;
    }
    qv::Vector3 position = transform().Position();
    // Measured from the press, not from the last event, so no error builds up: a press at 1.0 and
    // a finger at 0.4 put the row 0.6 left of its start.
    position.x = mStartPosition.x - (mDragStartPosition.x - finger.x);
    transform().SetPosition(position);
}

}  // namespace quelvar
