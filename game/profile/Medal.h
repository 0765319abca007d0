#pragma once
// A medal the player has: whether it is unlocked, the progress of its unlock
// missions and the equip slot it sits in (0: not equipped).
#include <cstdint>
#include <vector>

#include "game/tables/Mission.h"

namespace quelvar {

struct Medal {
    Medal() = default;
    explicit Medal(int32_t medalId) : id(medalId) {}
    Medal(int32_t medalId, bool isComplete) : id(medalId), complete(isComplete) {}

    int32_t id = 0;  // a MedalConfigRecord id
    std::vector<Mission> missions;
    bool complete = false;
    int32_t slot = 0;

    bool operator==(const Medal&) const = default;
};

}  // namespace quelvar
