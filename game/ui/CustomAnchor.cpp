/*
 * Start launches a routine that waits for the end of the frame and then calls Apply, which reads
 * the two viewport markers and places the widget through PositionFor. Nothing calls Apply again,
 * so the widget does not follow markers that move later.
 */
#include "game/ui/CustomAnchor.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

// Left x and top y come from topLeft, right x and bottom y from bottomRight. With markers (-5, 3,
// 0) and (5, -3, 0), TopRight gives (5, 3, 0). Only the TopLeft and BottomRight cases pass on a
// marker's z; the others set it to 0.
qv::Vector3 CustomAnchor::PositionFor(Side side, qv::Vector3 topLeft, qv::Vector3 bottomRight) {
    switch (side) {
        case Side::BottomLeft: return {topLeft.x, bottomRight.y, 0};
        case Side::Left: return {topLeft.x, 0, 0};
        case Side::TopLeft: return topLeft;
        case Side::Top: return {0, topLeft.y, 0};
        case Side::TopRight: return {bottomRight.x, topLeft.y, 0};
        case Side::Right: return {bottomRight.x, 0, 0};
        case Side::BottomRight: return bottomRight;
        case Side::Bottom: return {0, bottomRight.y, 0};
        case Side::Center: return {0, 0, 0};
    }
    // Reached only by a number outside the enumeration, which is then placed like Center.
    return {0, 0, 0};
}

void CustomAnchor::Start() { StartRoutine("AnchorAtEndOfFrame", AnchorAtEndOfFrame()); }

qv::Routine CustomAnchor::AnchorAtEndOfFrame() {
    co_await qv::WaitForEndOfFrame();
    Apply();
}

void CustomAnchor::Apply() {
    ViewManager* views = ViewManager::FindInstance();
    qv::Transform* topLeft = views != nullptr ? views->viewportTopLeft.Get() : nullptr;
    qv::Transform* bottomRight = views != nullptr ? views->viewportBottomRight.Get() : nullptr;
    // If either marker is absent the widget keeps its position, with no second attempt.
    if (topLeft == nullptr || bottomRight == nullptr) {
        qv::Log::Error("[CustomAnchor] The view manager has no viewport markers");
        return;
    }
    transform().SetLocalPosition(PositionFor(side, topLeft->LocalPosition(), bottomRight->LocalPosition()));
}

}  // namespace quelvar
