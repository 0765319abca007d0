#pragma once
// Medals: texts, bonuses (0 to 100 each), picture, unlock prices and missions.
#include <string>
#include <tuple>
#include <vector>

#include "game/base/RecordLayout.h"
#include "game/tables/Mission.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct MedalConfigRecord {
    int id = 0;
    std::string name;
    std::string description;
    int hp = 0;
    int shield = 0;
    int damage = 0;
    std::string textureName;  // picture "Medal/" + textureName
    int cash = 0;             // sold for cash when above 0, else for crystals
    int crystal = 0;
    std::string missionConfigString;  // mission list syntax; may be empty
    // Not read by the game.
    std::string missionDescription;
    std::string rarity;
    std::string modelName;

    // Parsed afresh on every call.
    std::vector<Mission> GetMissions() const;
};

template <>
struct RecordLayout<MedalConfigRecord> {
    using R = MedalConfigRecord;
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
        RecordField<R, std::string>{"description", &R::description}, RecordField<R, int>{"hp", &R::hp},
        RecordField<R, int>{"shield", &R::shield}, RecordField<R, int>{"damage", &R::damage},
        RecordField<R, std::string>{"textureName", &R::textureName}, RecordField<R, int>{"cash", &R::cash},
        RecordField<R, int>{"crystal", &R::crystal},
        RecordField<R, std::string>{"missionConfigString", &R::missionConfigString},
        RecordField<R, std::string>{"missionDescription", &R::missionDescription},
        RecordField<R, std::string>{"rarity", &R::rarity},
        RecordField<R, std::string>{"modelName", &R::modelName});
};

class MedalConfig : public VQDataTable<MedalConfigRecord> {};

}  // namespace quelvar
