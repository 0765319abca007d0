/*
 * Turns a medal's mission text into missions, each starting with nothing collected yet.
 */
#include "game/tables/MedalConfig.h"

#include "game/tables/ListSyntax.h"

namespace quelvar {

std::vector<Mission> MedalConfigRecord::GetMissions() const {
    return ParseMissionList(missionConfigString, {"MedalConfig", id, "missionConfigString"});
}

}  // namespace quelvar
