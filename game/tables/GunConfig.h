#pragma once
// Enemy gun types: template name in the enemy-gun pool, hit points, damage.
// A gun's bullet pattern, bullet speed and fire rate live in its template.
#include <string>
#include <tuple>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct GunConfigRecord {
    int id = 0;
    std::string name;         // not read by the game
    std::string description;  // template name in "EnemyGunPool": "Gun1" .. "GunN"
    int hp = 0;
    int bullettype = 0;   // not read by the game
    int bulletspeed = 0;  // not read by the game
    int gunspeed = 0;     // not read by the game
    int damage = 0;       // per bullet, before the round multiplier
};

template <>
struct RecordLayout<GunConfigRecord> {
    using R = GunConfigRecord;
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
        RecordField<R, std::string>{"description", &R::description}, RecordField<R, int>{"hp", &R::hp},
        RecordField<R, int>{"bullettype", &R::bullettype},
        RecordField<R, int>{"bulletspeed", &R::bulletspeed}, RecordField<R, int>{"gunspeed", &R::gunspeed},
        RecordField<R, int>{"damage", &R::damage});
};

class GunConfig : public VQDataTable<GunConfigRecord> {};

}  // namespace quelvar
