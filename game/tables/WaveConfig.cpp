/*
 * Each getter parses one formation's text with ParseNumberList, passing along the table name, the
 * record's id and the column name so that a logged failure can be traced to its cell.
 */
#include "game/tables/WaveConfig.h"

#include "game/tables/ListSyntax.h"

namespace quelvar {

std::optional<std::vector<int>> WaveConfigRecord::GetShipidlist_1() const {
    return ParseNumberList(shipidlist_1, {"WaveConfig", id, "shipidlist_1"});
}
std::optional<std::vector<int>> WaveConfigRecord::GetShipidlist_2() const {
    return ParseNumberList(shipidlist_2, {"WaveConfig", id, "shipidlist_2"});
}
std::optional<std::vector<int>> WaveConfigRecord::GetShipidlist_3() const {
    return ParseNumberList(shipidlist_3, {"WaveConfig", id, "shipidlist_3"});
}

}  // namespace quelvar
