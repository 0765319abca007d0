#pragma once
// The strikes of one particle system in its last step, grouped by the struck
// object. Filled during the step, sorted once at its end, read by the
// system's components in their OnParticleCollision and until the next step.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace qv {

struct ParticleCollisionEvent {
    Vector2 intersection;  // where the particle met the collider, world space
    Vector2 normal;        // the collider's surface normal there
    Vector2 velocity;      // the particle's world velocity as it struck
    Ref<Collider2D> collider;
};

class ParticleCollisionLog {
public:
    void Reserve(int events);
    void Clear();
    void Add(const GameObject& struck, const ParticleCollisionEvent& event);
    // Groups the step's events by struck object; call once after the last Add.
    void Finish();

    int Total() const { return static_cast<int>(entries.size()); }
    int Count(const GameObject& struck) const;
    // Copies up to out.size() events for `struck`; returns how many it copied.
    int Copy(const GameObject& struck, std::span<ParticleCollisionEvent> out) const;

    // The struck objects of the step, in no particular order.
    int StruckCount() const { return static_cast<int>(groups.size()); }
    GameObject* Struck(int index) const { return groups[index].object.Get(); }

private:
    struct Entry {
        std::uint64_t key;    // the struck object's id
        std::uint32_t order;  // keeps the events of one object in step order
        Ref<GameObject> object;
        ParticleCollisionEvent event;
    };
    struct Group {
        std::uint64_t key;
        Ref<GameObject> object;
        std::int32_t first, count;
    };
    const Group* Find(const GameObject& struck) const;

    std::vector<Entry> entries;
    std::vector<Group> groups;
};

}  // namespace qv
