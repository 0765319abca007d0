#include "engine/physics/ContactTracker2D.h"

#include <algorithm>

namespace qv {
namespace {
std::uint64_t Pack(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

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
    std::sort(current.begin(), current.end());
    std::size_t k = 0;
    for (const Pair& p : current) {
        while (k < previous.size() && previous[k] < p) ++k;
        if (k < previous.size() && previous[k].SameAs(p)) continue;
        fresh.push_back(p);
    }
    previous.swap(current);
    current.clear();
}

}  // namespace qv
