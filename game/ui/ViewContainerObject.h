#pragma once
// Marks the "Content" child of a view or a dialog: the part of a screen that
// slides sideways. originX is where it rests off screen, targetX where it
// rests on screen; an x of 0 passed to the operations means "the usual one".
#include <functional>

#include "engine/core/Object.h"
#include "game/base/CachedBehaviour.h"

namespace qv {
class Transform;
}

namespace quelvar {

class ViewContainerObject : public CachedBehaviour {
public:
    static constexpr const char* CONTENT_CHILD_NAME = "Content";

    // The container of `owner`'s child "Content", added to that child if it
    // has none; null (and logged) when there is no such child.
    static ViewContainerObject* BindTo(qv::Transform& owner);

    float originX = 0;
    float targetX = 0;
    float time = 0.5f;

    void ForceIn(float toX);
    void ForceOut(float toX);
    // Puts the content at its start (fromX, or originX / targetX for 0) and
    // returns how long a caller should give the slide. Nothing animates, so
    // the move is complete at once and onComplete runs before returning.
    float WalkIn(float delay, float fromX, float toX, std::function<void()> onComplete);
    float WalkOut(float delay, float fromX, float toX, std::function<void()> onComplete);
    float WalkIn(std::function<void()> onComplete) { return WalkIn(0, 0, 0, std::move(onComplete)); }
    float WalkOut(std::function<void()> onComplete) { return WalkOut(0, 0, 0, std::move(onComplete)); }
    void Setup() {}
    void FadeInUpdate(int /*i*/) {}

private:
    void SetLocalX(float x);
};

}  // namespace quelvar
