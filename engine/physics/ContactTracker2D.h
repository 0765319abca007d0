#pragma once
// Remembers which collider pairs touched in the previous step, so that only
// new contacts are reported. Pairs are named by both colliders' ids, index and
// generation: a collider that dies and whose slot is taken again is a
// stranger to the old pair. The previous step's pairs sit
// in an open-addressing hash table, so each pair of this step costs one probe;
// two tables take turns and are cleared slot by slot, keeping a steady scene
// free of allocations.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace qv {

class ContactTracker2D {
public:
    struct Pair {
        std::uint64_t a = 0, b = 0;          // ids packed as index << 32 | generation, a < b
        std::int32_t first = 0, second = 0;  // the caller's indices for this step (first goes with a)
    };

    void BeginStep() { current.clear(); }
    void Add(ObjectId idA, std::int32_t indexA, ObjectId idB, std::int32_t indexB);
    // Ends the step: `fresh` receives this step's pairs that did not touch in
    // the previous one, in the order they were added.
    void EndStep(std::vector<Pair>& fresh);
    // Pairs touching as of the last finished step.
    int Count() const { return static_cast<int>(tables[live].used.size()); }

private:
    struct Key {
        std::uint64_t a = 0, b = 0;  // a == 0: an empty slot (generation 0 names no object)
    };
    struct Table {
        std::vector<Key> slots;  // a power of two long
        std::vector<std::uint32_t> used;
        bool Contains(std::uint64_t a, std::uint64_t b) const;
        void Insert(std::uint64_t a, std::uint64_t b);
        void Reset(std::size_t expected);
    };
    static std::size_t Hash(std::uint64_t a, std::uint64_t b);

    std::vector<Pair> current;
    Table tables[2];
    int live = 0;  // the table holding the previous step's pairs
};

}  // namespace qv
