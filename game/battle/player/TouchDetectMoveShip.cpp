/*
 * Turns drag deltas, from a finger or from keys and pads, into a clamped ship position. SetUp must
 * come first: it works out the limits, takes the starting position and opens the gate that OnDrag
 * checks.
 */
#include "game/battle/player/TouchDetectMoveShip.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameControls.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/BattleHost.h"

namespace quelvar {

void TouchDetectMoveShip::SetUp(qv::Transform& ship) {
    qv::Vector2 size;
    if (const qv::SpriteRenderer* sprite = ship.gameObject().GetComponentInChildren<qv::SpriteRenderer>()) {
        const qv::Rect bounds = sprite->Bounds();
        size = {bounds.width, bounds.height};
    }
    BattleHost* host = BattleHost::Current();
    const float k = BattleHost::WidthScale();
    const float a = 0.01f * static_cast<float>(qv::Screen::Width()) - size.x * k;
    const float c = 0.01f * static_cast<float>(qv::Screen::Height()) - size.y * k;
    // A width of 768 pixels, a sprite 0.68 wide and k = 1 give a = 7, so x runs from -4.2 to 4.2.
    limitX = {-0.6f * a, 0.6f * a};
    limitY = {-0.52f * c, 0.5f * c};
    transformPlayer = &ship;
    temPos = ship.Position();
    isStartTouch = true;
    if (host != nullptr) {
        host->limitX = limitX;
        host->limitY = limitY;
    }
}

qv::Vector3 TouchDetectMoveShip::ConstrainToMoveArea(qv::Vector3 position) const {
    position.x = std::clamp(position.x, limitX.x, limitX.y);
    position.y = std::clamp(position.y, limitY.x, limitY.y);
    return position;
}

void TouchDetectMoveShip::OnDrag(qv::Vector2 delta) {
    if (!BattleHost::isGameStart || !isStartTouch) return;
    qv::Transform* ship = transformPlayer.Get();
    if (ship == nullptr) return;
    temp = delta * PIXEL_TO_WORLD;
    // The sum builds on temPos, not on the transform, so a position set elsewhere is overwritten
    // by the next drag. Because the clamped value is stored, travel beyond an edge is dropped and
    // dragging back moves the ship at once.
    temPos = ConstrainToMoveArea({temPos.x + temp.x, temPos.y + temp.y, 0});
    ship->SetPosition(temPos);
    isDrag = true;
}

void TouchDetectMoveShip::Update() {
    const qv::Vector2 keys = world().System<qv::GameControls>().DragDelta();
    // Idle frames are skipped so that they don't set isDrag.
    if (keys.x != 0 || keys.y != 0) OnDrag(keys);
}

}  // namespace quelvar
