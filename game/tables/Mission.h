#pragma once
// The progress of one unlock mission of a medal. Produced by the medal table's
// mission list and kept in the player profile's medals.
#include <cstdint>

namespace quelvar {

struct Mission {
    int32_t id = 0;  // a MissionType value
    int32_t collected = 0;
    int32_t target = 0;

    bool operator==(const Mission&) const = default;
};

}  // namespace quelvar
