/*
 * Turns a ship's gun id text into numbers, naming the record in any error.
 */
#include "game/tables/EnemyShipConfig.h"

#include "game/tables/ListSyntax.h"

namespace quelvar {

std::optional<std::vector<int>> EnemyShipConfigRecord::GetGunidlist() const {
    return ParseNumberList(gunidlist, {"EnemyShipConfig", id, "gunidlist"});
}

}  // namespace quelvar
