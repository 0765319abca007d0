#include "engine/pool/PoolBroadcast.h"

#include "engine/core/GameObject.h"

namespace qv {

void BroadcastPoolCallback(Transform& root, PoolCallback callback) {
    GameObject& object = root.gameObject();
    // Only active objects: an object that never was active has not woken.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // Index loops: a callback may add components or children.
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsDestroyed()) (c->*callback)();
    }
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Transform* child = root.GetChild(i)) BroadcastPoolCallback(*child, callback);
    }
}

}  // namespace qv
