/*
 * Turns the UI root's height into one scale for x and y, and touches the transform only when the
 * height or rate has changed.
 */
#include "game/ui/FitToDesignHeight.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "game/ui/UiSeams.h"

namespace quelvar {

void FitToDesignHeight::Fit() {
    const qv::UIRoot* root = qv::UIRoot::Find(gameObject());
    if (root == nullptr || designHeight <= 0) return;
    const int height = root->ManualHeight();
    const float rate = byWidthRate && UiSeams::widthRateFull ? UiSeams::widthRateFull() : 1.0f;
    if (height == fittedHeight && rate == fittedRate) return;
    fittedHeight = height;
    fittedRate = rate;
    // A root 1280 tall with designHeight 1024 and rate 1 gives 1.25.
    scale = static_cast<float>(height) / designHeight * rate;
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace quelvar
