#include "game/profile/UserRanking.h"

#include <utility>

namespace quelvar {

UserRanking::UserRanking(const PlayerData& player) {
    CopyFrom(player, player.lastName);
}

void UserRanking::CopyData(const PlayerData& player) {
    CopyFrom(player, player.Name());
}

void UserRanking::CopyFrom(const PlayerData& player, std::string displayName) {
    uuid = player.uuid;
    fbID = player.fbID;
    name = std::move(displayName);
    bestScore = player.BestScore;
    cash = player.Cash;
    crystal = player.Crystal;
    ships = player.Ships;    // shared, so later purchases show here too
    medals = player.medals;  // shared, so later unlocks and equips show here too
}

}  // namespace quelvar
