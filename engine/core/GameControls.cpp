/*
 * Once per frame, in the input phase, folds what the backends have stored into one frame's state.
 * Presses move from queued to pressed and so last one run, while held directions persist until
 * replaced or released. Their sum gives the direction, from which both the drag and the menu step
 * are derived.
 */
#include "engine/core/GameControls.h"

#include <cmath>

#include "engine/core/Screen.h"

namespace qv {

GameControls::GameControls(World& w) : world(w) {
    world.AddPhaseSystem(FramePhase::Input, this);
}

void GameControls::SetHeld(ControlSource source, Vector2 value) {
    held[static_cast<int>(source)] = value;
}

void GameControls::QueuePress(ControlButton button) {
    queued[static_cast<int>(button)] = true;
}

void GameControls::ReleaseAll() {
    held.fill(Vector2{});
}

void GameControls::RunPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    pressed = queued;
    queued.fill(false);

    Vector2 sum;
    for (const Vector2& v : held) sum = sum + v;
    const float length = sum.Magnitude();
    // Only shortens: two sources at (1, 0) add up to length 2 and come back to (1, 0), while a
    // stick alone at 0.5 keeps its 0.5.
    direction = length > 1.0f ? sum * (1.0f / length) : sum;
    const float speed = DRAG_SPEED_WIDTHS_PER_SECOND * static_cast<float>(Screen::Width());
    dragDelta = direction * (speed * world.Time().deltaTime);

    // The axis the direction leans along most, if it leans far enough.
    Vector2 lean;
    if (std::fabs(direction.x) >= std::fabs(direction.y)) {
        if (std::fabs(direction.x) >= STEP_THRESHOLD) lean.x = direction.x > 0 ? 1.0f : -1.0f;
    } else if (std::fabs(direction.y) >= STEP_THRESHOLD) {
        lean.y = direction.y > 0 ? 1.0f : -1.0f;
    }
    step = Vector2{};
    if (lean == Vector2{}) {
        heldFor = 0;
    } else if (!(lean == lastStepDirection)) {
        step = lean;
        heldFor = 0;
        nextRepeat = REPEAT_DELAY;
    } else {
        heldFor += world.Time().unscaledDeltaTime;
        if (heldFor + 1e-5f >= nextRepeat) {
            step = lean;
            // Counts on from the due time, not from heldFor, so a late frame does not delay later
            // repeats: 0.4, 0.55, 0.7.
            nextRepeat += REPEAT_INTERVAL;
        }
    }
    lastStepDirection = lean;
}

}  // namespace qv
