#pragma once
// Mission kinds with their pictures. Loaded at start-up with the other
// tables; no game code reads its rows.
#include <string>
#include <tuple>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct MissionConfigRecord {
    int id = 0;
    std::string name;
    std::string textureName;
};

template <>
struct RecordLayout<MissionConfigRecord> {
    using R = MissionConfigRecord;
    static constexpr auto FIELDS =
        std::make_tuple(RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
                        RecordField<R, std::string>{"textureName", &R::textureName});
};

class MissionConfig : public VQDataTable<MissionConfigRecord> {};

}  // namespace quelvar
