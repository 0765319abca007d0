#include "engine/physics/ContactTracker2D.h"

#include <utility>

namespace qv {

std::size_t ContactTracker2D::Home(std::uint64_t a, std::uint64_t b) const {
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(h ^ (h >> 32)) & (table.size() - 1);
}

std::size_t ContactTracker2D::Find(std::uint64_t a, std::uint64_t b) const {
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = Home(a, b);; i = (i + 1) & mask) {
        const std::int32_t r = table[i];
        if (r == EMPTY) return i;
        const Record& record = pairs[static_cast<std::size_t>(r)];
        if (record.a == a && record.b == b) return i;
    }
}

bool ContactTracker2D::Contains(ObjectId idA, ObjectId idB) const {
    if (table.empty()) return false;
    std::uint64_t a = Pack(idA), b = Pack(idB);
    if (b < a) std::swap(a, b);
    return table[Find(a, b)] != EMPTY;
}

void ContactTracker2D::Grow() {
    // At most half full keeps probes short; growing is the only allocation.
    table.assign(table.empty() ? 64 : table.size() * 2, EMPTY);
    pairs.reserve(table.size() / 2);
    for (std::size_t r = 0; r < pairs.size(); ++r) table[Find(pairs[r].a, pairs[r].b)] = static_cast<std::int32_t>(r);
}

bool ContactTracker2D::Touch(ObjectId idA, ObjectId idB, bool& aFirst) {
    std::uint64_t a = Pack(idA), b = Pack(idB);
    aFirst = a < b;
    if (!aFirst) std::swap(a, b);
    if ((pairs.size() + 1) * 2 > table.size()) Grow();
    const std::size_t slot = Find(a, b);
    if (table[slot] != EMPTY) {
        pairs[static_cast<std::size_t>(table[slot])].stamp = stamp;
        return false;
    }
    table[slot] = static_cast<std::int32_t>(pairs.size());
    pairs.push_back({a, b, stamp});
    return true;
}

void ContactTracker2D::Erase(std::size_t hole) {
    // Shifting back: each later entry of the probe run that may live in the
    // hole moves there, so lookups never need tombstones.
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = (hole + 1) & mask; table[i] != EMPTY; i = (i + 1) & mask) {
        const Record& record = pairs[static_cast<std::size_t>(table[i])];
        const std::size_t home = Home(record.a, record.b);
        // The entry may fill the hole unless its home lies cyclically in (hole, i].
        const bool homeAfterHole = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (homeAfterHole) continue;
        table[hole] = table[i];
        hole = i;
    }
    table[hole] = EMPTY;
}

void ContactTracker2D::EndStep() {
    for (std::size_t r = 0; r < pairs.size();) {
        if (pairs[r].stamp == stamp) {
            ++r;
            continue;
        }
        Erase(Find(pairs[r].a, pairs[r].b));
        const std::size_t last = pairs.size() - 1;
        if (r != last) {
            // The last record fills the gap; its table entry learns the new place.
            pairs[r] = pairs[last];
            table[Find(pairs[r].a, pairs[r].b)] = static_cast<std::int32_t>(r);
        }
        pairs.pop_back();
    }
}

}  // namespace qv
