#pragma once
// Controls beyond touch: a direction held on keys, a d-pad or a stick, and
// the submit and pause buttons. Backends report what is held and pressed;
// the frame's input phase turns it into this frame's state, next to the
// touches (InputState), which it leaves alone.
//
// The direction drives a virtual drag: DragDelta() is how far, in screen
// pixels, a finger dragging at DRAG_SPEED would have moved this frame (game
// time, so a paused battle does not move), in the same units as a touch's
// deltaPosition. The ship's drag control adds it to the finger's.
//
// Menus step through buttons with NavigationStep(): one step when a
// direction is first held, then repeats while it stays held (unscaled time,
// so menus step at time scale 0).
//
//   frame N    key down (backend: SetHeld)      -> N+1: Direction(), first step
//   frame N+k  still held, k >= REPEAT_DELAY     -> a step every REPEAT_INTERVAL
//   frame M    Space (backend: QueuePress)       -> M+1: Pressed(Submit) for one frame
#include <array>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace qv {

enum class ControlSource { Keys, DPad, Stick, Count };
enum class ControlButton { Submit, Pause, Count };

class GameControls final : public FrameSystem {
public:
    // Screen widths a second: a brisk finger crosses a phone in about two
    // thirds of a second.
    static constexpr float DRAG_SPEED_WIDTHS_PER_SECOND = 1.5f;
    static constexpr float REPEAT_DELAY = 0.4f;
    static constexpr float REPEAT_INTERVAL = 0.15f;
    // A stick nearer its centre than this counts as released.
    static constexpr float STICK_DEAD_ZONE = 0.25f;
    // How far along an axis a direction must lean to step a menu that way.
    static constexpr float STEP_THRESHOLD = 0.5f;

    explicit GameControls(World& world);
    void RunPhase(FramePhase phase) override;

    // --- backend side ---
    // The direction one source holds (x right, y up, each -1..1).
    void SetHeld(ControlSource source, Vector2 direction);
    void QueuePress(ControlButton button);
    // Forget everything held (focus lost: keys released elsewhere never reach us).
    void ReleaseAll();

    // --- game side ---
    // The sources together, at most length 1.
    Vector2 Direction() const { return direction; }
    Vector2 DragDelta() const { return dragDelta; }
    bool Pressed(ControlButton button) const { return pressed[static_cast<int>(button)]; }
    // -1, 0 or 1 per axis; at most one axis at a time.
    Vector2 NavigationStep() const { return step; }

private:
    World& world;
    std::array<Vector2, static_cast<int>(ControlSource::Count)> held{};
    std::array<bool, static_cast<int>(ControlButton::Count)> queued{};
    std::array<bool, static_cast<int>(ControlButton::Count)> pressed{};
    Vector2 direction, dragDelta, step, lastStepDirection;
    float heldFor = 0;     // unscaled seconds the current step direction has been held
    float nextRepeat = 0;  // when the next repeat is due, in heldFor's clock
};

}  // namespace qv
