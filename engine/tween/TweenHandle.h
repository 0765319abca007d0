#pragma once
// Names one tween of one engine by slot and generation: once the tween ends
// or is cancelled the handle goes stale and every call on it does nothing.
// The setters return the handle, so a tween is configured where it is made:
//   Tween::Move(t, to, 0.5f).SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete(fn);
// Settings take effect from the tween's next step, so set them before the
// next frame's tween phase. A handle belongs to its world's engine: do not
// use one after that world is gone.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace qv {

class GameObject;
class TweenEngine;

class TweenHandle {
public:
    TweenHandle() = default;

    // Waiting out its delay or running.
    bool IsRunning() const;

    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    // Unscaled time keeps the tween going while the time scale is 0 (menus).
    TweenHandle SetUnscaledTime(bool unscaled = true) const;
    // Runs once when the tween reaches its end (not when cancelled, unless
    // the cancel asks for it; not when its object is destroyed).
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Runs every step once started: a value tween's value, else the eased progress.
    TweenHandle OnUpdate(std::function<void(float)> callback) const;
    // Binds a value tween to an object: cancelled with it and ended silently with it.
    TweenHandle SetOwner(GameObject* owner) const;

    // Ends the tween; false if it had ended already.
    bool Cancel(bool callComplete = false) const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenEngine;
    TweenHandle(TweenEngine* e, std::uint32_t i, std::uint32_t g) : engine(e), index(i), generation(g) {}
    TweenEngine* engine = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

}  // namespace qv
