/*
 * Parses the ship's three weapon lists through one shared routine; each getter passes its own
 * column name, so a logged error points at the exact cell that could not be read.
 */
#include "game/tables/PlayerShipConfig.h"

#include "game/tables/ListSyntax.h"

namespace quelvar {

std::optional<std::vector<int>> PlayerShipConfigRecord::GetBulletidlist() const {
    return ParseNumberList(bulletidlist, {"PlayerShipConfig", id, "bulletidlist"});
}
std::optional<std::vector<int>> PlayerShipConfigRecord::GetBulletIdListRandom() const {
    return ParseNumberList(bulletidlistrandom, {"PlayerShipConfig", id, "bulletidlistrandom"});
}
std::optional<std::vector<int>> PlayerShipConfigRecord::GetBulletiddefaultlist() const {
    return ParseNumberList(bulletiddefaultlist, {"PlayerShipConfig", id, "bulletiddefaultlist"});
}

}  // namespace quelvar
