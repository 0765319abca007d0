#pragma once
// A handle to one bullet of a BulletField: its slot and the slot's generation.
// Removing a bullet bumps its slot's generation, so every handle to it reads
// stale from then on, even after the slot is reused by a new bullet.
// Generation 0 is never live: a default handle is always stale.
#include <cstdint>

namespace qv {

struct BulletId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool operator==(const BulletId&) const = default;
};

}  // namespace qv
