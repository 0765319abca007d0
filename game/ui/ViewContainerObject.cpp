/*
 * Finds or adds the container component on a "Content" child and places that child sideways in a
 * single step.
 */
#include "game/ui/ViewContainerObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace quelvar {

ViewContainerObject* ViewContainerObject::BindTo(qv::Transform& owner) {
    qv::Transform* content = owner.Find(CONTENT_CHILD_NAME);
    if (content == nullptr) {
        qv::Log::Error("[ViewContainerObject] No child \"Content\" under " + owner.gameObject().Name());
        return nullptr;
    }
    qv::GameObject& child = content->gameObject();
    // Reusing the component keeps its originX, targetX and time, and stops a pooled view from
    // gaining another one at each Setup.
    if (auto* existing = child.GetComponent<ViewContainerObject>()) return existing;
    return child.AddComponent<ViewContainerObject>();
}

void ViewContainerObject::SetLocalX(float x) {
    // The whole position is read and written back so that y and z keep their values.
    qv::Vector3 p = transform().LocalPosition();
    p.x = x;
    transform().SetLocalPosition(p);
}

void ViewContainerObject::ForceIn(float toX) {
    // With targetX at 100, a toX of 30 gives 30 and a toX of 0 gives 100; x 0 is reachable only
    // when targetX is 0.
    SetLocalX(toX != 0 ? toX : targetX);
}

void ViewContainerObject::ForceOut(float toX) {
    SetLocalX(toX != 0 ? toX : originX);
}

float ViewContainerObject::WalkIn(float /*delay*/, float fromX, float /*toX*/,
                                  std::function<void()> onComplete) {
    SetLocalX(fromX != 0 ? fromX : originX);
    // A caller that waits for the callback must not be left waiting forever.
    if (onComplete) onComplete();
    return time;
}

float ViewContainerObject::WalkOut(float /*delay*/, float fromX, float /*toX*/,
                                   std::function<void()> onComplete) {
    SetLocalX(fromX != 0 ? fromX : targetX);
    if (onComplete) onComplete();
    return time;
}

}  // namespace quelvar
