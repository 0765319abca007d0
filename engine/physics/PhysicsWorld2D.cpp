#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace qv {
namespace {

bool InMask(std::uint32_t mask, int layer) { return (mask >> layer) & 1u; }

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

PhysicsWorld2D::PhysicsWorld2D(World& w) : world(w) { world.AddPhaseSystem(FramePhase::FixedStep, this); }

PhysicsWorld2D::~PhysicsWorld2D() {
    for (Collider2D* c : colliders) {
        c->physics = nullptr;
        c->physicsSlot = -1;
    }
}

void PhysicsWorld2D::Register(Collider2D* collider) {
    if (collider->physics != nullptr) return;
    collider->physics = this;
    collider->physicsSlot = static_cast<int>(colliders.size());
    colliders.push_back(collider);
}

void PhysicsWorld2D::Unregister(Collider2D* collider) {
    const int slot = collider->physicsSlot;
    if (collider->physics != this || slot < 0) return;
    Collider2D* last = colliders.back();
    colliders[slot] = last;
    last->physicsSlot = slot;
    colliders.pop_back();
    collider->physics = nullptr;
    collider->physicsSlot = -1;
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
    for (Collider2D* c : colliders) {
        GameObject& go = c->gameObject();
        if (go.IsDestroyed() || !InMask(layerMask, go.Layer())) continue;
        out.push_back({c->WorldShape(), c, &go, go.Layer()});
    }
}

void PhysicsWorld2D::FindContacts() {
    GatherShapes(ALL_LAYERS, proxies);
    bounds.resize(proxies.size());
    for (std::size_t i = 0; i < proxies.size(); ++i) bounds[i] = proxies[i].shape.Bounds();
    grid.Build(bounds);

    contacts.BeginStep();
    grid.ForEachPair([this](std::int32_t i, std::int32_t j) {
        const ColliderProxy& a = proxies[i];
        const ColliderProxy& b = proxies[j];
        if (!layers.Collides(a.layer, b.layer) || a.object == b.object) return;
        if (!Overlap(a.shape, b.shape)) return;
        contacts.Add(a.collider->Id(), i, b.collider->Id(), j);
    });
    contacts.EndStep(freshPairs);

    pending.clear();
    for (const auto& p : freshPairs) pending.push_back({proxies[p.first].collider, proxies[p.second].collider});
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
    for (Collider2D* c : colliders) {
        GameObject& go = c->gameObject();
        if (go.IsDestroyed() || !InMask(layerMask, go.Layer())) continue;
        ShapeRayHit hit;
        if (!CastRay(c->WorldShape(), origin, dir, nearest, 0, hit)) continue;
        if (best.collider != nullptr && hit.distance >= best.distance) continue;
        best = {c, origin + dir * hit.distance, hit.normal, hit.distance};
        nearest = hit.distance;
    }
    return best;
}

int PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask,
                               std::vector<RaycastHit2D>& hits) const {
    hits.clear();
    const Vector2 dir = direction.Normalized();
    if ((dir.x == 0 && dir.y == 0) || !(distance >= 0)) return 0;
    for (Collider2D* c : colliders) {
        GameObject& go = c->gameObject();
        if (go.IsDestroyed() || !InMask(layerMask, go.Layer())) continue;
        ShapeRayHit hit;
        if (CastRay(c->WorldShape(), origin, dir, distance, 0, hit))
            hits.push_back({c, origin + dir * hit.distance, hit.normal, hit.distance});
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

}  // namespace qv
