#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"

namespace qv {
namespace {

bool InMask(std::uint32_t mask, int layer) {
    return (mask >> layer) & 1u;
}

// Tells every active and enabled component of `self`'s object about `other`.
// Callbacks may destroy either side or add components, so both refs are read
// again before every call and the component list is walked by index.
void Tell(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    for (std::size_t k = 0;; ++k) {
        Collider2D* receiver = self.Get();
        Collider2D* sender = other.Get();
        if (receiver == nullptr || sender == nullptr) return;
        const auto& components = receiver->gameObject().Components();
        if (k >= components.size()) return;
        Component* c = components[k].get();
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter2D(*sender);
    }
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(World& w) : world(w) {
    world.AddPhaseSystem(FramePhase::FixedStep, this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    for (const Registered& r : colliders) {
        r.collider->Unwatch();
        r.collider->physics = nullptr;
        r.collider->physicsSlot = -1;
    }
}

void PhysicsWorld2D::Register(Collider2D* collider) {
    if (collider->physics != nullptr) return;
    collider->physics = this;
    const auto slot = static_cast<std::int32_t>(colliders.size());
    collider->physicsSlot = slot;
    GameObject& go = collider->gameObject();
    colliders.push_back({collider, &go, &go.transform(), collider->Id(), go.Layer(), -1, true, {}});
    AddToLayer(slot);
}

void PhysicsWorld2D::Unregister(Collider2D* collider) {
    const int slot = collider->physicsSlot;
    if (collider->physics != this || slot < 0) return;
    RemoveFromLayer(slot);
    const std::size_t last = colliders.size() - 1;
    if (static_cast<std::size_t>(slot) != last) {
        // The last slot fills the hole; its layer index learns the new place.
        colliders[static_cast<std::size_t>(slot)] = colliders[last];
        Registered& moved = colliders[static_cast<std::size_t>(slot)];
        moved.collider->physicsSlot = slot;
        byLayer[static_cast<std::size_t>(moved.layer)][static_cast<std::size_t>(moved.layerSlot)] = slot;
    }
    colliders.pop_back();
    collider->physics = nullptr;
    collider->physicsSlot = -1;
}

void PhysicsWorld2D::Moved(const Collider2D* collider) {
    colliders[static_cast<std::size_t>(collider->physicsSlot)].moved = true;
}

void PhysicsWorld2D::LayerChanged(Collider2D* collider) {
    const std::int32_t slot = collider->physicsSlot;
    if (slot < 0) return;
    RemoveFromLayer(slot);
    colliders[static_cast<std::size_t>(slot)].layer = collider->gameObject().Layer();
    AddToLayer(slot);
}

void PhysicsWorld2D::AddToLayer(std::int32_t slot) {
    Registered& r = colliders[static_cast<std::size_t>(slot)];
    auto& members = byLayer[static_cast<std::size_t>(r.layer)];
    r.layerSlot = static_cast<std::int32_t>(members.size());
    members.push_back(slot);
}

void PhysicsWorld2D::RemoveFromLayer(std::int32_t slot) {
    Registered& r = colliders[static_cast<std::size_t>(slot)];
    auto& members = byLayer[static_cast<std::size_t>(r.layer)];
    const std::int32_t last = members.back();
    members[static_cast<std::size_t>(r.layerSlot)] = last;
    colliders[static_cast<std::size_t>(last)].layerSlot = r.layerSlot;
    members.pop_back();
    r.layerSlot = -1;
}

Shape2D PhysicsWorld2D::ShapeOf(std::int32_t slot) const {
    Registered& r = colliders[static_cast<std::size_t>(slot)];
    if (r.moved) {
        // Reading the placement makes the transform current again, which is
        // what lets it tell the collider about its next change.
        r.placement = r.transform->Placement();
        r.moved = false;
    }
    return r.collider->ShapeAt(r.placement);
}

void PhysicsWorld2D::RunPhase(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step();
}

void PhysicsWorld2D::Step() {
    if (delivering) {
        Log::Error("[Physics2D] A step was asked for while contacts were being delivered; ignored");
        return;
    }
    FindContacts();
    DeliverNewContacts();
}

void PhysicsWorld2D::GatherShapes(std::uint32_t layerMask, std::vector<ColliderProxy>& out) const {
    out.clear();
    AppendLayers(layerMask, true, out);
}

void PhysicsWorld2D::AppendLayers(std::uint32_t layerMask, bool skipDestroyed,
                                  std::vector<ColliderProxy>& out) const {
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(layerMask, layer)) continue;
        for (const std::int32_t slot : byLayer[static_cast<std::size_t>(layer)]) {
            const Registered& r = colliders[static_cast<std::size_t>(slot)];
            // An object destroyed later in the frame still has its colliders
            // until then; it takes part in nothing meanwhile.
            if (skipDestroyed && r.object->IsDestroyed()) continue;
            out.push_back({ShapeOf(slot), r.collider, r.object, layer, r.colliderId});
        }
    }
}

void PhysicsWorld2D::FindContacts() {
    // Gathered by layer, the grid's cells hold long runs of one layer, which
    // it can pass over whole when the layer does not meet itself (bullets).
    proxies.clear();
    AppendLayers(ALL_LAYERS, false, proxies);
    bounds.resize(proxies.size());
    filters.resize(proxies.size());
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        bounds[i] = proxies[i].shape.Bounds();
        // The matrix is symmetric, so "a meets b's layer" is the whole layer test.
        filters[i] = {1u << proxies[i].layer, layers.MaskOf(proxies[i].layer)};
    }
    grid.Build(bounds, filters);

    contacts.BeginStep();
    grid.ForEachPair([this](std::int32_t i, std::int32_t j) {
        const ColliderProxy& a = proxies[i];
        const ColliderProxy& b = proxies[j];
        if (a.object == b.object || !Overlap(a.shape, b.shape)) return;
        if (a.object->IsDestroyed() || b.object->IsDestroyed()) return;
        contacts.Add(a.colliderId, i, b.colliderId, j);
    });
    contacts.EndStep(freshPairs);

    pending.clear();
    for (const auto& p : freshPairs)
        pending.push_back({proxies[p.first].collider, proxies[p.second].collider});
}

void PhysicsWorld2D::DeliverNewContacts() {
    delivering = true;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const PendingContact contact = pending[i];
        Tell(contact.a, contact.b);
        Tell(contact.b, contact.a);
    }
    pending.clear();
    delivering = false;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                     std::uint32_t layerMask) const {
    RaycastHit2D best;
    const Vector2 dir = direction.Normalized();
    if ((dir.x == 0 && dir.y == 0) || !(distance >= 0)) return best;
    float nearest = distance;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(layerMask, layer)) continue;
        for (const std::int32_t slot : byLayer[static_cast<std::size_t>(layer)]) {
            ShapeRayHit hit;
            if (!CastRay(ShapeOf(slot), origin, dir, nearest, 0, hit)) continue;
            if (best.collider != nullptr && hit.distance >= best.distance) continue;
            const Registered& r = colliders[static_cast<std::size_t>(slot)];
            if (r.object->IsDestroyed()) continue;
            best = {r.collider, origin + dir * hit.distance, hit.normal, hit.distance};
            nearest = hit.distance;
        }
    }
    return best;
}

int PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                               std::vector<RaycastHit2D>& hits) const {
    hits.clear();
    const Vector2 dir = direction.Normalized();
    if ((dir.x == 0 && dir.y == 0) || !(distance >= 0)) return 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(layerMask, layer)) continue;
        for (const std::int32_t slot : byLayer[static_cast<std::size_t>(layer)]) {
            ShapeRayHit hit;
            if (!CastRay(ShapeOf(slot), origin, dir, distance, 0, hit)) continue;
            const Registered& r = colliders[static_cast<std::size_t>(slot)];
            if (r.object->IsDestroyed()) continue;
            hits.push_back({r.collider, origin + dir * hit.distance, hit.normal, hit.distance});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

}  // namespace qv
