/*
 * Converts between screen pixels, root-local units and world space. Everything rests on one
 * factor, PixelSizeAdjustment, used for both axes so that shapes keep their proportions, with the
 * origin moved between the screen's corner and its centre. The screen size is asked for on each
 * call, so a resized screen takes effect at once.
 */
#include "engine/ui/UIRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace qv {

int UIRoot::ScreenWidth() {
    // At least 1, because the other methods divide by the screen size.
    return Screen::Width() > 0 ? Screen::Width() : 1;
}
int UIRoot::ScreenHeight() {
    return Screen::Height() > 0 ? Screen::Height() : 1;
}

int UIRoot::ManualWidth() const {
    if (scaling == UIScaling::FixedWidth) return manualWidth;
    // The product is formed in 64 bits, where two int factors cannot overflow, and the division
    // then drops the fraction.
    return static_cast<int>(static_cast<long long>(manualHeight) * ScreenWidth() / ScreenHeight());
}

int UIRoot::ManualHeight() const {
    if (scaling == UIScaling::FixedHeight) return manualHeight;
    return static_cast<int>(static_cast<long long>(manualWidth) * ScreenHeight() / ScreenWidth());
}

void UIRoot::SetManualWidth(int value) {
    manualWidth = value > 1 ? value : 1;
}
void UIRoot::SetManualHeight(int value) {
    manualHeight = value > 1 ? value : 1;
}

float UIRoot::PixelSizeAdjustment() const {
    if (scaling == UIScaling::FixedWidth)
        return static_cast<float>(manualWidth) / static_cast<float>(ScreenWidth());
    return static_cast<float>(manualHeight) / static_cast<float>(ScreenHeight());
}

Vector2 UIRoot::ScreenToLocal(Vector2 pixels) const {
    const float adjust = PixelSizeAdjustment();
    // With a manual width of 640 on a screen 1080 wide, pixel x 1080 gives 540 * 640 / 1080 = 320,
    // the right edge.
    return {(pixels.x - ScreenWidth() * 0.5f) * adjust, (pixels.y - ScreenHeight() * 0.5f) * adjust};
}

Vector2 UIRoot::LocalToScreen(Vector2 local) const {
    const float adjust = PixelSizeAdjustment();
    return {local.x / adjust + ScreenWidth() * 0.5f, local.y / adjust + ScreenHeight() * 0.5f};
}

Vector3 UIRoot::ScreenToWorld(Vector2 pixels) const {
    return transform().TransformPoint(ScreenToLocal(pixels));
}

Vector2 UIRoot::WorldToScreen(Vector3 world) const {
    return LocalToScreen(transform().InverseTransformPoint(world).XY());
}

UIRoot* UIRoot::Find(const GameObject& object) {
    return object.GetComponentInParent<UIRoot>();
}

}  // namespace qv
