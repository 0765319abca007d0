/*
 * Turns the screen's height-to-width ratio into the UI root's manual height, once in Awake and
 * again when Update finds a size other than the recorded one.
 */
#include "game/ui/UIRootScaleByWidth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIRoot.h"

namespace quelvar {

void UIRootScaleByWidth::Awake() {
    uiRoot = gameObject().GetComponent<qv::UIRoot>();
    UpdateHeight();
}

void UIRootScaleByWidth::Update() {
    if (scalingType == Scaling::None) return;
    if (qv::Screen::Width() != mScreenWidth || qv::Screen::Height() != mScreenHeight) UpdateHeight();
}

void UIRootScaleByWidth::UpdateHeight() {
    mScreenWidth = qv::Screen::Width();
    mScreenHeight = qv::Screen::Height();
    qv::UIRoot* root = uiRoot.Get();
    // A zero width would make the ratio infinite or undefined, and neither converts to int.
    if (root == nullptr || mScreenWidth <= 0) return;
    const float aspect = static_cast<float>(mScreenHeight) / static_cast<float>(mScreenWidth);
    if (scalingType == Scaling::Auto || (scalingType == Scaling::LimitAspect && aspect >= manualAspectRatio)) {
        // The root keeps the height it is given and derives its width from it.
        root->SetScaling(qv::UIScaling::FixedHeight);
        // With manualWidth 640, a 720 x 1280 screen gives 1.7778 x 640 = 1137.8, stored as 1137.
        root->SetManualHeight(static_cast<int>(aspect * static_cast<float>(manualWidth)));
    }
}

}  // namespace quelvar
