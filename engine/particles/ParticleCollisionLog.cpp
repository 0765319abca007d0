/*
 * Strikes pile up in one flat array, which Finish sorts by object key so that each object's events
 * lie side by side. A group then records where such a run starts and its length. Count and Copy
 * binary-search the groups, so they miss whatever was added since the last Finish.
 */
#include "engine/particles/ParticleCollisionLog.h"

#include <algorithm>

namespace qv {
namespace {
std::uint64_t KeyOf(const GameObject& object) {
    const ObjectId id = object.Id();
    // The index fills the high half, so index 2 with generation 5 gives 0x200000005.
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

void ParticleCollisionLog::Reserve(int events) {
    if (events <= 0) return;
    entries.reserve(static_cast<std::size_t>(events));
    // At worst every event strikes a different object, needing as many groups as entries.
    groups.reserve(static_cast<std::size_t>(events));
}

void ParticleCollisionLog::Clear() {
    entries.clear();
    groups.clear();
}

void ParticleCollisionLog::Add(const GameObject& struck, const ParticleCollisionEvent& event) {
    entries.push_back({KeyOf(struck), static_cast<std::uint32_t>(entries.size()),
                       Ref<GameObject>(const_cast<GameObject*>(&struck)), event});
}

void ParticleCollisionLog::Finish() {
    groups.clear();
    // std::sort works in place; a stable sort would allocate, so the order field keeps the tie-break.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    // Sorted keys A, A, B become groups {A, first 0, count 2} and {B, first 2, count 1}.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (groups.empty() || groups.back().key != entries[i].key)
            groups.push_back({entries[i].key, entries[i].object, static_cast<std::int32_t>(i), 0});
        ++groups.back().count;
    }
}

const ParticleCollisionLog::Group* ParticleCollisionLog::Find(const GameObject& struck) const {
    const std::uint64_t key = KeyOf(struck);
    auto it = std::lower_bound(groups.begin(), groups.end(), key,
                               [](const Group& g, std::uint64_t k) { return g.key < k; });
    return it != groups.end() && it->key == key ? &*it : nullptr;
}

int ParticleCollisionLog::Count(const GameObject& struck) const {
    const Group* g = Find(struck);
    return g != nullptr ? g->count : 0;
}

int ParticleCollisionLog::Copy(const GameObject& struck, std::span<ParticleCollisionEvent> out) const {
    const Group* g = Find(struck);
    if (g == nullptr) return 0;
    // A short span gets the object's earliest events; Count still tells the full number.
    const int n = std::min(g->count, static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i) out[i] = entries[g->first + i].event;
    return n;
}

}  // namespace qv
