#pragma once
// The set of collider pairs touching as of the last step, kept up to date in
// place: a step touches the pairs it finds (a pair not yet in the set is new
// and reported) and then drops the pairs it did not find. Nothing is rebuilt
// from nothing, so a step costs in proportion to the pairs touching, not to
// the set's capacity, and a steady scene allocates nothing.
//
// Pairs are named by both colliders' ids, index and generation: a collider
// that dies and whose slot is taken again is a stranger to the old pair.
// The pairs sit in a dense array; an open-addressing table (linear probing,
// at most half full, deletion by shifting back) finds a pair's record.
//
//   tracker.BeginStep();
//   for each touching pair: if (tracker.Touch(a, b)) report it (new this step)
//   tracker.EndStep();     // pairs not touched this step are gone
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace qv {

class ContactTracker2D {
public:
    void BeginStep() { ++stamp; }
    // Marks the pair as touching in this step; true when it did not touch in
    // the previous one. `aFirst` says whether `a` has the lower id, which is
    // the side told first.
    bool Touch(ObjectId a, ObjectId b, bool& aFirst);
    void EndStep();
    // Pairs touching as of the last finished step.
    int Count() const { return static_cast<int>(pairs.size()); }
    bool Contains(ObjectId a, ObjectId b) const;

private:
    struct Record {
        std::uint64_t a = 0, b = 0;  // packed ids (index << 32 | generation), a < b
        std::uint32_t stamp = 0;     // the last step that found the pair
    };
    static constexpr std::int32_t EMPTY = -1;
    static std::uint64_t Pack(ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
    std::size_t Home(std::uint64_t a, std::uint64_t b) const;
    // The table slot holding the pair's record, or the empty slot where it would go.
    std::size_t Find(std::uint64_t a, std::uint64_t b) const;
    void Erase(std::size_t slot);
    void Grow();

    std::vector<Record> pairs;
    std::vector<std::int32_t> table;  // record indexes; a power of two long
    std::uint32_t stamp = 0;
};

}  // namespace qv
