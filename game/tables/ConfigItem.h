#pragma once
// Support items. Loaded at start-up with the other tables; no game code reads
// its rows (the item screen's prices live in its template).
#include <string>
#include <tuple>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct ConfigItemRecord {
    int id = 0;
    std::string name;
    std::string description;
    int damage = 0;
    int hp = 0;
    int life = 0;
    int coinpack = 0;
    int coin = 0;
    int price = 0;
};

template <>
struct RecordLayout<ConfigItemRecord> {
    using R = ConfigItemRecord;
    static constexpr auto FIELDS =
        std::make_tuple(RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
                        RecordField<R, std::string>{"description", &R::description},
                        RecordField<R, int>{"damage", &R::damage}, RecordField<R, int>{"hp", &R::hp},
                        RecordField<R, int>{"life", &R::life}, RecordField<R, int>{"coinpack", &R::coinpack},
                        RecordField<R, int>{"coin", &R::coin}, RecordField<R, int>{"price", &R::price});
};

class ConfigItem : public VQDataTable<ConfigItemRecord> {};

}  // namespace quelvar
