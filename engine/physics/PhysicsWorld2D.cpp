#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace qv {
namespace {

bool InMask(std::uint32_t mask, int layer) {
    return (mask >> layer) & 1u;
}

// Tells every active and enabled component of `self`'s object about `other`
// (those whose type handles contacts; the others are not visited).
// Callbacks may destroy either side or add components, so both refs are read
// again before every call and the component list is walked by index.
}  // namespace

void PhysicsWorld2D::Tell(const Ref<Collider2D>& self, std::uint32_t selfStay, const Ref<Collider2D>& other) {
    for (std::size_t k = 0;; ++k) {
        Collider2D* receiver = self.Get();
        Collider2D* sender = other.Get();
        if (receiver == nullptr || sender == nullptr) return;
        // The receiver left and came back since the contact was found (the
        // other side may have: the contact still happened to the receiver).
        if (receiver->stay != selfStay) return;
        const GameObject& go = receiver->gameObject();
        k = go.NextTriggerHandler(k);
        const auto& components = go.Components();
        if (k >= components.size()) return;
        Component* c = components[k].get();
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter2D(*sender);
    }
}

PhysicsWorld2D::PhysicsWorld2D(World& w) : world(w) {
    world.AddPhaseSystem(FramePhase::FixedStep, this);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    for (LayerSet& set : sets) {
        for (const ColliderProxy& p : set.proxies) {
            p.collider->physics = nullptr;
            p.collider->physicsSlot = -1;
        }
    }
}

// ---------------------------------------------------------------- the arrays

std::uint32_t PhysicsWorld2D::PutIn(const ColliderProxy& proxy, Source&& source) {
    LayerSet& set = sets[static_cast<std::size_t>(proxy.layer)];
    const std::uint32_t slot = SlotOf(proxy.layer, set.proxies.size());
    source.watch.slot = slot;
    set.proxies.push_back(proxy);
    set.sources.push_back(std::move(source));
    if (set.sources.back().moved) movedSlots.push_back(slot);
    Changed(slot);
    return slot;
}

void PhysicsWorld2D::TakeOut(std::uint32_t slot, ColliderProxy& proxy, Source& source) {
    LayerSet& set = sets[static_cast<std::size_t>(LayerOfSlot(slot))];
    const std::size_t index = IndexOfSlot(slot), last = set.proxies.size() - 1;
    proxy = set.proxies[index];
    source = std::move(set.sources[index]);
    if (index != last) {
        // The layer's last entry fills the hole and its collider learns the new place.
        set.proxies[index] = set.proxies[last];
        set.sources[index] = std::move(set.sources[last]);
        set.proxies[index].collider->physicsSlot = static_cast<std::int32_t>(slot);
        set.sources[index].watch.slot = slot;
        if (set.sources[index].moved) movedSlots.push_back(slot);
    }
    set.proxies.pop_back();
    set.sources.pop_back();
    Changed(slot);
}

void PhysicsWorld2D::Register(Collider2D* collider) {
    if (collider->physics != nullptr) return;
    GameObject& go = collider->gameObject();
    const ColliderProxy proxy{{}, {}, collider, &go, go.Layer(), collider->Id()};
    // Watched from the moment it joins: the shape is worked out now and
    // again only after the transform (or a parent) changes.
    Source source;
    source.watch.physics = this;
    source.watch.Start(go.transform());
    source.local = collider->local;
    collider->physicsSlot = static_cast<std::int32_t>(PutIn(proxy, std::move(source)));
    collider->physics = this;
    ++collider->stay;
    ++colliderCount;
}

void PhysicsWorld2D::Unregister(Collider2D* collider) {
    if (collider->physics != this || collider->physicsSlot < 0) return;
    ColliderProxy proxy;
    Source source;
    TakeOut(static_cast<std::uint32_t>(collider->physicsSlot), proxy, source);
    collider->physics = nullptr;
    collider->physicsSlot = -1;
    --colliderCount;
}

void PhysicsWorld2D::LayerChanged(Collider2D* collider) {
    if (collider->physics != this || collider->physicsSlot < 0) return;
    ColliderProxy proxy;
    Source source;
    TakeOut(static_cast<std::uint32_t>(collider->physicsSlot), proxy, source);
    proxy.layer = collider->gameObject().Layer();
    collider->physicsSlot = static_cast<std::int32_t>(PutIn(proxy, std::move(source)));
}

void PhysicsWorld2D::MoveWatch::OnTransformChanged() {
    if (Target().Parent() != nullptr) {
        physics->MarkMoved(slot);
        return;
    }
    physics->RefreshOne(LayerOfSlot(slot), IndexOfSlot(slot));
    physics->Changed(slot);
}

void PhysicsWorld2D::MarkMoved(std::uint32_t slot) {
    Source& source = sets[static_cast<std::size_t>(LayerOfSlot(slot))].sources[IndexOfSlot(slot)];
    if (!source.moved) {
        source.moved = true;
        movedSlots.push_back(slot);
    }
    Changed(slot);
}

void PhysicsWorld2D::ShapeChanged(const Collider2D* collider) {
    const auto slot = static_cast<std::uint32_t>(collider->physicsSlot);
    sets[static_cast<std::size_t>(LayerOfSlot(slot))].sources[IndexOfSlot(slot)].local = collider->local;
    MarkMoved(slot);
}

void PhysicsWorld2D::RefreshOne(int layer, std::size_t index) const {
    LayerSet& set = sets[static_cast<std::size_t>(layer)];
    Source& source = set.sources[index];
    ColliderProxy& proxy = set.proxies[index];
    // Reading the placement makes the transform current again, which is
    // what lets it tell the collider about its next change.
    source.local.PlaceAt(source.watch.Target().Placement(), proxy.shape);
    proxy.bounds = proxy.shape.Bounds();
    source.moved = false;
}

void PhysicsWorld2D::Refresh() const {
    for (const std::uint32_t slot : movedSlots) {
        const int layer = LayerOfSlot(slot);
        const std::size_t index = IndexOfSlot(slot);
        const LayerSet& set = sets[static_cast<std::size_t>(layer)];
        if (index < set.sources.size() && set.sources[index].moved) RefreshOne(layer, index);
    }
    movedSlots.clear();
}

std::span<const ColliderProxy> PhysicsWorld2D::LayerShapes(int layer) const {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    return sets[static_cast<std::size_t>(layer)].proxies;
}

void PhysicsWorld2D::GatherShapes(std::uint32_t layerMask, std::vector<ColliderProxy>& out) const {
    Refresh();
    out.clear();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(layerMask, layer)) continue;
        for (const ColliderProxy& p : sets[static_cast<std::size_t>(layer)].proxies) {
            // An object destroyed later in the frame still has its colliders
            // until then; it takes part in nothing meanwhile.
            if (!p.object->IsDestroyed()) out.push_back(p);
        }
    }
}

// ---------------------------------------------------------------- the step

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

void PhysicsWorld2D::FindContacts() {
    Refresh();
    // Which layers go into the grid: the largest layers that meet neither
    // themselves nor one another only look their boxes up in it.
    std::array<int, LAYER_COUNT> bySize{};
    int present = 0;
    std::uint32_t presentMask = 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (sets[static_cast<std::size_t>(layer)].proxies.empty()) continue;
        presentMask |= 1u << layer;
        // Insertion by size, largest first (ties by layer, so the choice is stable).
        int k = present++;
        const std::size_t size = sets[static_cast<std::size_t>(layer)].proxies.size();
        for (; k > 0 && sets[static_cast<std::size_t>(bySize[k - 1])].proxies.size() < size; --k) bySize[k] = bySize[k - 1];
        bySize[k] = layer;
    }
    std::uint32_t lookups = 0, paired = 0;
    for (int k = 0; k < present; ++k) {
        const int layer = bySize[k];
        const std::uint32_t meets = layers.MaskOf(layer) & presentMask;
        if (meets == 0) continue;  // nothing here for it to meet
        if (InMask(meets, layer) || (meets & lookups) != 0) {
            paired |= 1u << layer;
        } else {
            lookups |= 1u << layer;
        }
    }

    bounds.clear();
    filters.clear();
    gridSlots.clear();
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(paired, layer)) continue;
        const GridFilter filter{1u << layer, layers.MaskOf(layer) & paired};
        const auto& proxies = sets[static_cast<std::size_t>(layer)].proxies;
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            bounds.push_back(proxies[i].bounds);
            filters.push_back(filter);
            gridSlots.push_back(SlotOf(layer, i));
        }
    }
    grid.Build(bounds, filters);

    contacts.BeginStep();
    pending.clear();
    grid.ForEachPair([this](std::int32_t i, std::int32_t j) { TestPair(gridSlots[i], gridSlots[j]); });
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(lookups, layer)) continue;
        const std::uint32_t meets = layers.MaskOf(layer) & paired;
        // Finding runs no callback, so the array stands still meanwhile.
        const ColliderProxy* proxies = sets[static_cast<std::size_t>(layer)].proxies.data();
        const std::size_t count = sets[static_cast<std::size_t>(layer)].proxies.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t slot = SlotOf(layer, i);
            grid.ForEachOverlap(proxies[i].bounds, meets, [&](std::int32_t j) { TestPair(slot, gridSlots[j]); });
        }
    }
    contacts.EndStep();
}

void PhysicsWorld2D::TestPair(std::uint32_t slotA, std::uint32_t slotB) {
    const ColliderProxy& a = ProxyOf(slotA);
    const ColliderProxy& b = ProxyOf(slotB);
    if (a.object == b.object || !Overlap(a.shape, b.shape)) return;
    // Objects destroyed later in the frame are left out here, pair by pair,
    // which spares the step a visit to every object.
    if (a.object->IsDestroyed() || b.object->IsDestroyed()) return;
    bool aFirst = true;
    if (!contacts.Touch(a.colliderId, b.colliderId, aFirst)) return;
    // The collider with the lower id hears first, whatever order the grid found them in.
    if (aFirst) {
        pending.push_back({a.collider, b.collider, a.collider->stay, b.collider->stay, a.object, b.object});
    } else {
        pending.push_back({b.collider, a.collider, b.collider->stay, a.collider->stay, b.object, a.object});
    }
}

void PhysicsWorld2D::PrefetchForDelivery() const {
    // Three passes, each asking for what the one before brought in: the
    // registry slots and objects, then the component lists of the objects
    // that handle contacts, then their components (a handler commonly acts
    // on its own object: a bullet goes back to its pool, every component
    // of it hearing so).
    for (const PendingContact& p : pending) {
        ObjectRegistry::Prefetch(p.a.RawId());
        ObjectRegistry::Prefetch(p.b.RawId());
        __builtin_prefetch(p.objectA);
        __builtin_prefetch(p.objectB);
    }
    auto handles = [](const GameObject* go) { return go->NextTriggerHandler(0) < go->Components().size(); };
    for (const PendingContact& p : pending) {
        for (const GameObject* go : {p.objectA, p.objectB})
            if (handles(go)) __builtin_prefetch(go->Components().data());
    }
    constexpr std::size_t MOST = 8;  // past this, the object is no bullet
    for (const PendingContact& p : pending) {
        for (const GameObject* go : {p.objectA, p.objectB}) {
            if (!handles(go)) continue;
            const auto& components = go->Components();
            for (std::size_t k = 0; k < components.size() && k < MOST; ++k) __builtin_prefetch(components[k].get());
        }
    }
}

void PhysicsWorld2D::DeliverNewContacts() {
    PrefetchForDelivery();
    delivering = true;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const PendingContact contact = pending[i];
        Tell(contact.a, contact.stayA, contact.b);
        Tell(contact.b, contact.stayB, contact.a);
    }
    pending.clear();
    delivering = false;
}

// ---------------------------------------------------------------- ray casts

RaycastHit2D PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                     std::uint32_t layerMask) const {
    RaycastHit2D best;
    const Vector2 dir = direction.Normalized();
    if ((dir.x == 0 && dir.y == 0) || !(distance >= 0)) return best;
    float nearest = distance;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!InMask(layerMask, layer)) continue;
        const auto& proxies = sets[static_cast<std::size_t>(layer)].proxies;
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            ShapeRayHit hit;
            if (!CastRay(ShapeOf(layer, i), origin, dir, nearest, 0, hit)) continue;
            if (best.collider != nullptr && hit.distance >= best.distance) continue;
            const ColliderProxy& p = proxies[i];
            if (p.object->IsDestroyed()) continue;
            best = {p.collider, origin + dir * hit.distance, hit.normal, hit.distance};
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
        const auto& proxies = sets[static_cast<std::size_t>(layer)].proxies;
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            ShapeRayHit hit;
            if (!CastRay(ShapeOf(layer, i), origin, dir, distance, 0, hit)) continue;
            const ColliderProxy& p = proxies[i];
            if (p.object->IsDestroyed()) continue;
            hits.push_back({p.collider, origin + dir * hit.distance, hit.normal, hit.distance});
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

}  // namespace qv
