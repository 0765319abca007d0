#pragma once
// One player in a ranking list. The server fills these; the own player's entry
// is built from the profile and shares its ships and medals lists.
#include <cstdint>
#include <string>

#include "game/profile/Medal.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SharedList.h"

namespace quelvar {

struct UserRanking {
    UserRanking() = default;
    // Takes lastName as the name.
    explicit UserRanking(const PlayerData& player);
    // The same, but takes the full Name().
    void CopyData(const PlayerData& player);

    int64_t uuid = 0;
    std::string fbID;
    std::string name;
    int32_t bestScore = 0;
    int32_t cash = 0;
    int32_t crystal = 0;
    SharedList<int32_t> ships;
    SharedList<Medal> medals;

private:
    void CopyFrom(const PlayerData& player, std::string displayName);
};

}  // namespace quelvar
