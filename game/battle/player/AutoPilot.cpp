/*
 * Steers the ship by queueing touch events, so it moves along the same input path as a player's
 * drag. Each update first looks for the result dialog, then copies the ship's figures, and only
 * then tests whether the battle runs. While it does, the steering vectors are summed as a
 * velocity, cut to the speed limit and passed on as a finger movement. The finger position and the
 * pickup target persist between frames.
 */
#include "game/battle/player/AutoPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/ItemPickup.h"
#include "game/battle/ui/VictoryDialog.h"
#include "game/ui/DialogManager.h"

namespace quelvar {
namespace {
constexpr float DEG2RAD = 3.14159265f / 180.0f;
const qv::Vector2 HOME{0, -3.0f};
}  // namespace

qv::Vector2 AutoPilot::Push(qv::Vector2 ship) const {
    const BulletEnemyPool* pool = BulletEnemyPool::Current();
    if (pool == nullptr) return {};
    const qv::BulletField& field = pool->Field();
    qv::Vector2 push;
    for (int i = 0; i < field.Count(); ++i) {
        const qv::BulletId id = field.IdAt(i);
        const qv::Vector2 p = field.Position(id);
        const float r = field.Rotation(id) * DEG2RAD;
        // Rotation is counter-clockwise from straight up: 0 degrees gives (0, 1), 90 degrees gives
        // (-1, 0).
        const qv::Vector2 ahead = p + qv::Vector2{-std::sin(r), std::cos(r)} * (field.Speed(id) * LOOK_AHEAD);
        for (const qv::Vector2 at : {p, ahead}) {
            const qv::Vector2 away = ship - at;
            const float d = away.Magnitude();
            // A bullet exactly on the ship gives no direction, and dividing by its distance would
            // blow up.
            if (d >= DANGER_RADIUS || d < 1e-4f) continue;
            const float strength = (DANGER_RADIUS - d) / DANGER_RADIUS;
            push += away / d * (strength * strength * 14.0f);
        }
    }
    return push;
}

qv::Vector2 AutoPilot::PickupPull(qv::Vector2 ship) {
    // The pickups change slowly; look for them a few times a second.
    if (--framesToPickupScan <= 0) {
        // The target stays fixed for ten calls, even if the pickup moves or is taken meanwhile.
        framesToPickupScan = 10;
        hasPickup = false;
        float best = 1e9f;
        if (const qv::SpawnPool* items = qv::PoolManager::Pools()[ItemPickup::POOL_NAME]) {
            for (const char* name : {"ItemBulletDrop", "ItemBulletDropRandom", "HP", "crystal"}) {
                for (const qv::GameObject* item : items->SpawnedInstances(name)) {
                    const qv::Vector3 p = item->transform().Position();
                    const float d = qv::Vector2::Distance(ship, {p.x, p.y});
                    if (d < best) {
                        best = d;
                        pickupTarget = {p.x, p.y};
                        hasPickup = true;
                    }
                }
            }
        }
    }
    if (!hasPickup) return {};
    const qv::Vector2 to = pickupTarget - ship;
    const float d = to.Magnitude();
    // The pull is 4 from about 1.33 units outward and fades below that, for example 1.5 at
    // distance 0.5, so the ship settles on the pickup instead of overshooting.
    return d > 1e-3f ? to / d * std::min(4.0f, d * 3) : qv::Vector2{};
}

void AutoPilot::MoveFinger(qv::Vector2 worldMove) {
    qv::InputState& input = world().Input();
    const qv::Vector2 screen{static_cast<float>(qv::Screen::Width()), static_cast<float>(qv::Screen::Height())};
    const qv::Vector2 pixels = worldMove / PIXEL_TO_WORLD;
    const qv::Vector2 next = finger + pixels;
    // A finger at the screen's edge lifts and comes down again in the middle.
    if (!fingerDown || next.x < 20 || next.y < 20 || next.x > screen.x - 20 || next.y > screen.y - 20) {
        // The old touch must end before the finger jumps to the middle, or the jump would count as
        // a drag. This frame's move is dropped; dragging resumes on the next one.
        if (fingerDown) input.QueueTouchUp(FINGER, finger);
        finger = {screen.x * 0.5f, screen.y * 0.4f};
        input.QueueTouchDown(FINGER, finger);
        fingerDown = true;
        return;
    }
    finger = next;
    input.QueueTouchMove(FINGER, finger);
}

void AutoPilot::Update() {
    ReportIfEnded();
    const BasePlayer* ship = BattleHost::playerController.Get();
    if (ship != nullptr) {
        lastScore = ship->currentPoint;
        lastCrystals = ship->currentCrystal;
        lastShip = ship->configShip.name;
    }
    if (ship == nullptr || !BattleHost::isGameStart) {
        // Lifting the finger here leaves no touch held after the battle; the next running frame
        // starts with a fresh touch.
        if (fingerDown) world().Input().QueueTouchUp(FINGER, finger);
        fingerDown = false;
        return;
    }
    battleSeconds += qv::Time::DeltaTime();
    const qv::Vector3 p3 = ship->transform().Position();
    const qv::Vector2 p{p3.x, p3.y};
    qv::Vector2 move = Push(p) + PickupPull(p) + (HOME - p) * 0.6f;
    const float dt = qv::Time::DeltaTime();
    // At 60 frames a second the limit is 9 / 60 = 0.15 units, about 13.6 pixels of finger travel.
    const float limit = MAX_SPEED * dt;
    qv::Vector2 step = move * dt;
    if (step.Magnitude() > limit) step = step.Normalized() * limit;
    wanted = step;
    MoveFinger(step);
}

void AutoPilot::ReportIfEnded() {
    if (reported) return;
    DialogManager* dialogs = DialogManager::FindInstance();
    if (dialogs == nullptr || !dialogs->isHaveDialog()) return;
    const auto* result = dynamic_cast<VictoryDialog*>(DialogManager::CurrentDialog());
    if (result == nullptr) return;
    // Set before the callback runs and not cleared here, so one bot reports one battle.
    reported = true;
    BattleResult out;
    out.score = lastScore;
    out.crystals = lastCrystals;
    out.ship = lastShip;
    if (const EnemyRateController* waves = EnemyRateController::FindInstance()) out.waves = waves->WavesSpawned();
    out.seconds = battleSeconds;
    if (onBattleEnded) onBattleEnded(out);
}

}  // namespace quelvar
