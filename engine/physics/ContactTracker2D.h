#pragma once
// Remembers which collider pairs touched in the previous step, so that only
// new contacts are reported. Pairs are named by both colliders' ids, index and
// generation: a collider that dies and whose slot is taken again (or that a
// pool renews) is a stranger to the old pair. Both steps' pairs are kept
// sorted, so finding the new ones is one merge.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace qv {

class ContactTracker2D {
public:
    struct Pair {
        std::uint64_t a = 0, b = 0;  // ids packed as index << 32 | generation, a < b
        std::int32_t first = 0, second = 0;  // the caller's indices for this step (first goes with a)
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
    };

    void BeginStep() { current.clear(); }
    void Add(ObjectId idA, std::int32_t indexA, ObjectId idB, std::int32_t indexB);
    // Ends the step: `fresh` receives this step's pairs that did not touch in the previous one.
    void EndStep(std::vector<Pair>& fresh);
    // Pairs touching as of the last finished step.
    int Count() const { return static_cast<int>(previous.size()); }
    void Forget() {
        previous.clear();
        current.clear();
    }

private:
    std::vector<Pair> previous;
    std::vector<Pair> current;
};

}  // namespace qv
