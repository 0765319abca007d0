#pragma once
// The two list syntaxes stored in text fields of the tables.
//
// Number lists ("3;12;7"): split at ';', empty pieces dropped, each piece a
// decimal 32-bit integer (surrounding blanks and a leading sign allowed).
// The empty text is none; a text of separators only is an empty list. A piece
// that is not such a number makes the whole list unusable: it is logged and
// the result is none, the same answer callers already treat as a data error,
// rather than a shorter list that would quietly drop a gun or a ship.
//
// Mission lists ("8,1|2,3"): split at '|', empty items skipped, each item
// "type,target". The result is always a list (empty for the empty text). An
// item that is not two decimal numbers is logged and kept as a mission of
// type UNREADABLE_MISSION_TYPE, which no mission check satisfies: dropping it
// would make the medal easier to win than its data says, and a list left with
// no missions at all would even hand the medal out for free.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/tables/Mission.h"

namespace quelvar {

inline constexpr int UNREADABLE_MISSION_TYPE = 0;

// Where a list comes from, for log lines ("EnemyShipConfig id 7 gunidlist");
// only put into words when something is wrong, so a parse allocates no text.
struct ListSource {
    std::string_view table;
    int id = 0;
    std::string_view field;
};

// A decimal 32-bit integer, or none.
std::optional<int> ParseDecimalInt(std::string_view text);

std::optional<std::vector<int>> ParseNumberList(std::string_view text, const ListSource& source);
std::vector<Mission> ParseMissionList(std::string_view text, const ListSource& source);

}  // namespace quelvar
