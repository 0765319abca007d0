#include "engine/pool/PoolBroadcast.h"

#include "engine/core/GameObject.h"

namespace qv {
namespace {

using PoolCallback = void (Component::*)();

void Deliver(Transform& root, GameObject::Handler kind, PoolCallback callback) {
    GameObject& object = root.gameObject();
    // Only active objects: an object that never was active has not woken.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // Index loops: a callback may add components or children.
    const auto& components = object.Components();
    for (std::size_t i = object.NextHandler(kind, 0); i < components.size(); i = object.NextHandler(kind, i + 1)) {
        Component* c = components[i].get();
        if (!c->IsDestroyed()) (c->*callback)();
    }
    if (!object.HasChildren()) return;
    for (int i = 0; i < root.ChildCount(); ++i) {
        if (Transform* child = root.GetChild(i)) Deliver(*child, kind, callback);
    }
}

}  // namespace

void BroadcastPoolCallback(Transform& root, PoolEvent event) {
    if (event == PoolEvent::Spawned) Deliver(root, GameObject::Handler::Spawned, &Component::OnSpawned);
    else Deliver(root, GameObject::Handler::Despawned, &Component::OnDespawned);
}

}  // namespace qv
