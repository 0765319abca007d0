#pragma once
// Enemy ship types: which template of the enemy-ship pool, which guns on its
// mount points, and the hull's hit points.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct EnemyShipConfigRecord {
    int id = 0;
    std::string name;         // not read by the game
    std::string description;  // template name in "EnemyPool": "Enemy1" .. "Enemy10"
    int speed = 0;            // not read by the game
    std::string gunidlist;    // gun ids, one per mount point in mount order
    int HP = 0;

    // Parsed afresh on every call; none when empty or malformed (logged).
    std::optional<std::vector<int>> GetGunidlist() const;
};

template <>
struct RecordLayout<EnemyShipConfigRecord> {
    using R = EnemyShipConfigRecord;
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
        RecordField<R, std::string>{"description", &R::description}, RecordField<R, int>{"speed", &R::speed},
        RecordField<R, std::string>{"gunidlist", &R::gunidlist}, RecordField<R, int>{"HP", &R::HP});
};

class EnemyShipConfig : public VQDataTable<EnemyShipConfigRecord> {};

}  // namespace quelvar
