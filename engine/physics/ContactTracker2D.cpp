#include "engine/physics/ContactTracker2D.h"

#include <utility>

namespace qv {
namespace {
std::uint64_t Pack(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

std::size_t ContactTracker2D::Hash(std::uint64_t a, std::uint64_t b) {
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

bool ContactTracker2D::Table::Contains(std::uint64_t a, std::uint64_t b) const {
    if (slots.empty()) return false;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Hash(a, b) & mask;; i = (i + 1) & mask) {
        const Key& k = slots[i];
        if (k.a == 0) return false;
        if (k.a == a && k.b == b) return true;
    }
}

void ContactTracker2D::Table::Insert(std::uint64_t a, std::uint64_t b) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Hash(a, b) & mask;; i = (i + 1) & mask) {
        Key& k = slots[i];
        if (k.a == 0) {
            k = {a, b};
            used.push_back(static_cast<std::uint32_t>(i));
            return;
        }
        if (k.a == a && k.b == b) return;
    }
}

void ContactTracker2D::Table::Reset(std::size_t expected) {
    std::size_t size = 64;
    while (size < expected * 2) size *= 2;  // at most half full keeps probes short
    if (slots.size() < size) {
        slots.assign(size, Key{});
        // At most half the slots are ever used, so the list never grows mid-step.
        used.reserve(size / 2);
    } else {
        for (std::uint32_t i : used) slots[i] = Key{};
    }
    used.clear();
}

void ContactTracker2D::Add(ObjectId idA, std::int32_t indexA, ObjectId idB, std::int32_t indexB) {
    Pair p{Pack(idA), Pack(idB), indexA, indexB};
    if (p.b < p.a) {
        std::swap(p.a, p.b);
        std::swap(p.first, p.second);
    }
    current.push_back(p);
}

void ContactTracker2D::EndStep(std::vector<Pair>& fresh) {
    fresh.clear();
    const Table& previous = tables[live];
    Table& next = tables[1 - live];
    next.Reset(current.size());
    for (const Pair& p : current) {
        if (!previous.Contains(p.a, p.b)) fresh.push_back(p);
        next.Insert(p.a, p.b);
    }
    live = 1 - live;
    current.clear();
}

}  // namespace qv
