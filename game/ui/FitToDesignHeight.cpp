#include "game/ui/FitToDesignHeight.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace quelvar {

void FitToDesignHeight::Fit() {
    const qv::UIRoot* root = qv::UIRoot::Find(gameObject());
    if (root == nullptr || designHeight <= 0) return;
    const int height = root->ManualHeight();
    if (height == fittedHeight) return;
    fittedHeight = height;
    scale = static_cast<float>(height) / designHeight;
    transform().SetLocalScale({scale, scale, 1});
}

}  // namespace quelvar
