/*
 * Builds the display name, checks for the full set of ships and adds medals, working directly on
 * the profile's own lists.
 */
#include "game/profile/PlayerData.h"

#include <algorithm>

namespace quelvar {

std::string PlayerData::Name() const {
    if (firstName.empty()) return lastName;
    return firstName + " " + lastName;
}

bool PlayerData::IsFullShip() const {
    for (int32_t shipId = 1; shipId <= 5; ++shipId) {
        if (std::find(Ships.begin(), Ships.end(), shipId) == Ships.end()) return false;
    }
    return true;
}

void PlayerData::AddMedal(int32_t medalID) {
    bool owned =
        std::any_of(medals.begin(), medals.end(), [&](const Medal& medal) { return medal.id == medalID; });
    // A medal already present is left as it is, even if still locked.
    if (!owned) medals->emplace_back(medalID, true);
}

}  // namespace quelvar
