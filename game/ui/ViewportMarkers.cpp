/*
 * Spreads two marker transforms to opposite corners of the UI root's virtual size, skipping the
 * work while that size is unchanged.
 */
#include "game/ui/ViewportMarkers.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "game/ui/ViewManager.h"

namespace quelvar {

void ViewportMarkers::Place() {
    ViewManager* views = manager.Get();
    const qv::UIRoot* root = qv::UIRoot::Find(gameObject());
    if (views == nullptr || root == nullptr) return;
    const int width = root->ManualWidth(), height = root->ManualHeight();
    qv::Transform* topLeft = views->viewportTopLeft.Get();
    qv::Transform* bottomRight = views->viewportBottomRight.Get();
    if (topLeft == nullptr || bottomRight == nullptr) return;
    if (width == placedWidth && height == placedHeight) return;
    // The size is recorded only once both markers exist, so a missing marker is retried on the
    // next call. For 1280 by 720 they go to (-640, 360) and (640, -360).
    placedWidth = width;
    placedHeight = height;
    const float halfWidth = static_cast<float>(width) * 0.5f, halfHeight = static_cast<float>(height) * 0.5f;
    topLeft->SetLocalPosition({-halfWidth, halfHeight, 0});
    bottomRight->SetLocalPosition({halfWidth, -halfHeight, 0});
}

}  // namespace quelvar
