#pragma once
// The game's entry points. Tweens reaches the current world's two engines;
// Tween makes tweens on the primary one:
//   Tween::Move(ship.transform(), {0, 2, 0}, 2).SetEase(Ease::InOutSine).OnComplete(fn);
//   Tweens::Secondary().Move(...);
// With no current world both log an error and make nothing.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class GameObject;
class Transform;

class Tweens {
public:
    static TweenEngine& Primary();
    static TweenEngine& Secondary();
    // Ends the object's tweens in both engines; returns how many ended.
    static int Cancel(const GameObject* object, bool callComplete = false);
    // Ends the tweens of every object of a hierarchy, in both engines.
    static int CancelHierarchy(const GameObject* root, bool callComplete = false);
    static bool IsTweening(const GameObject* object);
};

class Tween {
public:
    static TweenHandle Move(Transform& target, Vector3 to, float duration) {
        return Tweens::Primary().Move(target, to, duration);
    }
    static TweenHandle LocalMove(Transform& target, Vector3 to, float duration) {
        return Tweens::Primary().LocalMove(target, to, duration);
    }
    static TweenHandle Value(GameObject* owner, float from, float to, float duration,
                             std::function<void(float)> onUpdate) {
        return Tweens::Primary().Value(owner, from, to, duration, std::move(onUpdate));
    }
    static TweenHandle Shake(Transform& target, float duration, Vector3 strength, float amplitude,
                             float period) {
        return Tweens::Primary().Shake(target, duration, strength, amplitude, period);
    }
    static int Cancel(const GameObject* object, bool callComplete = false) {
        return Tweens::Cancel(object, callComplete);
    }
};

}  // namespace qv
