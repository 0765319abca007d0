/*
 * Wraps the static hooks for views and dialogs, so that callers need not test whether a hook is
 * set.
 */
#include "game/ui/UiSeams.h"

#include "engine/core/Transform.h"

namespace quelvar {

// The hooks are static and outlive whoever set them, so a new hook needs its own line here.
void UiSeams::Reset() {
    animationWalkInInRanking = nullptr;
    setBackButton = nullptr;
    widthRateFull = nullptr;
    releaseTexture = nullptr;
    releaseUnusedAssets = nullptr;
    holdForBackgroundWork = nullptr;
}

void UiSeams::ReleaseTextures(const std::vector<std::string>& texturePaths) {
    if (!releaseTexture) return;
    for (const std::string& path : texturePaths) {
        if (!path.empty()) releaseTexture(path);
    }
}

void UiSeams::ReleaseUnusedAssets() {
    if (releaseUnusedAssets) releaseUnusedAssets();
}

void UiSeams::ScaleByWidthRate(qv::Transform& target) {
    if (!widthRateFull) return;
    const float rate = widthRateFull();
    // Replaces the scale instead of multiplying it, so repeated calls do not compound.
    target.SetLocalScale({rate, rate, rate});
}

}  // namespace quelvar
