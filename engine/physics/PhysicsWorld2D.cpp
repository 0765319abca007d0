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

// The shape without a virtual call: the collider types are a closed set.
Shape2D ShapeOf(const Collider2D* c) {
    return c->Kind() == ShapeKind::Circle ? static_cast<const CircleCollider2D*>(c)->WorldShape()
                                          : static_cast<const BoxCollider2D*>(c)->WorldShape();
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
        r.collider->physics = nullptr;
        r.collider->physicsSlot = -1;
    }
}

void PhysicsWorld2D::Register(Collider2D* collider) {
    if (collider->physics != nullptr) return;
    collider->physics = this;
    collider->physicsSlot = static_cast<int>(colliders.size());
    colliders.push_back({collider, &collider->gameObject()});
}

void PhysicsWorld2D::Unregister(Collider2D* collider) {
    const int slot = collider->physicsSlot;
    if (collider->physics != this || slot < 0) return;
    const Registered last = colliders.back();
    colliders[slot] = last;
    last.collider->physicsSlot = slot;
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
    for (const Registered& r : colliders) {
        GameObject& go = *r.object;
        if (go.IsDestroyed() || !InMask(layerMask, go.Layer())) continue;
        out.push_back({ShapeOf(r.collider), r.collider, &go, go.Layer(), r.collider->Id()});
    }
}

void PhysicsWorld2D::FindContacts() {
    GatherShapes(ALL_LAYERS, gathered);
    // Ordered by layer, the grid's cells hold long runs of one layer, which it
    // can pass over whole when the layer does not meet itself (bullets).
    std::uint32_t perLayer[LAYER_COUNT + 1] = {};
    for (const ColliderProxy& p : gathered) ++perLayer[p.layer + 1];
    for (int l = 0; l < LAYER_COUNT; ++l) perLayer[l + 1] += perLayer[l];
    proxies.resize(gathered.size());
    for (const ColliderProxy& p : gathered) proxies[perLayer[p.layer]++] = p;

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
    for (const Registered& r : colliders) {
        const GameObject& go = *r.object;
        if (go.IsDestroyed() || !InMask(layerMask, go.Layer())) continue;
        Collider2D* c = r.collider;
        ShapeRayHit hit;
        if (!CastRay(ShapeOf(c), origin, dir, nearest, 0, hit)) continue;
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
    for (const Registered& r : colliders) {
        const GameObject& go = *r.object;
        if (go.IsDestroyed() || !InMask(layerMask, go.Layer())) continue;
        ShapeRayHit hit;
        if (CastRay(ShapeOf(r.collider), origin, dir, distance, 0, hit))
            hits.push_back({r.collider, origin + dir * hit.distance, hit.normal, hit.distance});
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

}  // namespace qv
