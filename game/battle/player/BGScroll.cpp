/*
 * Wraps the background between two heights that Start scales by the screen's width ratio, and
 * scales pictures with the same ratio helper.
 */
#include "game/battle/player/BGScroll.h"

#include "engine/core/Engine.h"
#include "game/base/BattleHost.h"

namespace quelvar {
namespace {
// Without a host, or with a ratio that is not positive, 1 keeps the sizes as they are.
float Ratio(bool width) {
    const BattleHost* host = BattleHost::Current();
    if (host == nullptr) return 1;
    const float r = width ? host->scaleRatioWidth : host->scaleRatioHeight;
    return r > 0 ? r : 1;
}
}  // namespace

void BGScroll::Start() {
    tempTransform = &transform();
    ogrinPosY = transform().Position().y * Ratio(true);
    if (BattleHost* host = BattleHost::Current()) host->SetbgScrollSpeed(1);
    // Scaled in place, so a second Start would scale it again.
    limit *= Ratio(true);
    transform().SetPosition({0, ogrinPosY, 0});
}

void BGScroll::Update() {
    float y = transform().Position().y;
    if (y < limit) {
        transform().SetPosition({0, ogrinPosY, 0});
        // This frame's move then continues from the start height.
        y = ogrinPosY;
    }
    const BattleHost* host = BattleHost::Current();
    const float speed = host != nullptr ? host->bgScrollSpeed() : 1;
    transform().SetPosition({0, y - speed * qv::Time::DeltaTime(), 0});
}

void BGScaleImage::Start() { transform().SetLocalScale(transform().LocalScale() * Ratio(isScaleWidth)); }

}  // namespace quelvar
