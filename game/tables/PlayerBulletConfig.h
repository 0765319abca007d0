#pragma once
// Player weapons: template "Player/Gun/" + name (whose bullets live in the
// object pool of that name), damage, top level and bullet template.
#include <string>
#include <tuple>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct PlayerBulletConfigRecord {
    int id = 0;
    std::string name;
    std::string description;  // not read by the game
    int damage = 0;
    int linemax = 0;     // top level; 0 marks a one-shot weapon fired again by its item
    std::string prefab;  // bullet template under "Player/Bullet/"; empty for weapons that need none
};

template <>
struct RecordLayout<PlayerBulletConfigRecord> {
    using R = PlayerBulletConfigRecord;
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
        RecordField<R, std::string>{"description", &R::description},
        RecordField<R, int>{"damage", &R::damage}, RecordField<R, int>{"linemax", &R::linemax},
        RecordField<R, std::string>{"prefab", &R::prefab});
};

class PlayerBulletConfig : public VQDataTable<PlayerBulletConfigRecord> {};

}  // namespace quelvar
