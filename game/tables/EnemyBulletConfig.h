#pragma once
// Enemy bullet kinds. Loaded at start-up with the other tables; no game code
// reads its rows (bullet looks live in the gun templates).
#include <string>
#include <tuple>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct EnemyBulletConfigRecord {
    int id = 0;
    std::string name;
    std::string description;
};

template <>
struct RecordLayout<EnemyBulletConfigRecord> {
    using R = EnemyBulletConfigRecord;
    static constexpr auto FIELDS =
        std::make_tuple(RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
                        RecordField<R, std::string>{"description", &R::description});
};

class EnemyBulletConfig : public VQDataTable<EnemyBulletConfigRecord> {};

}  // namespace quelvar
