#pragma once
// Player ships: template name, weapon lists and hit points. Ids run 1, 2, 3,
// ... in table order (ship selection uses its card index as the ship id);
// ship 1 is the one every new player owns.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct PlayerShipConfigRecord {
    int id = 0;
    std::string name;                 // template "Player/Ship/" + name; picture and caption key
    std::string description;          // not read by the game
    std::string bulletidlist;         // weapons the ship can win; the wave weapon drops
    std::string bulletidlistrandom;   // weapons of the random weapon drops
    std::string bulletiddefaultlist;  // weapons mounted at the start of a battle
    int hp = 0;
    int price = 0;  // not read by the game
    int speed = 0;  // not read by the game

    // Weapon ids; parsed afresh on every call; none when empty or malformed (logged).
    std::optional<std::vector<int>> GetBulletidlist() const;
    std::optional<std::vector<int>> GetBulletIdListRandom() const;
    std::optional<std::vector<int>> GetBulletiddefaultlist() const;
};

template <>
struct RecordLayout<PlayerShipConfigRecord> {
    using R = PlayerShipConfigRecord;
    static constexpr auto FIELDS =
        std::make_tuple(RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
                        RecordField<R, std::string>{"description", &R::description},
                        RecordField<R, std::string>{"bulletidlist", &R::bulletidlist},
                        RecordField<R, std::string>{"bulletidlistrandom", &R::bulletidlistrandom},
                        RecordField<R, std::string>{"bulletiddefaultlist", &R::bulletiddefaultlist},
                        RecordField<R, int>{"hp", &R::hp}, RecordField<R, int>{"price", &R::price},
                        RecordField<R, int>{"speed", &R::speed});
};

class PlayerShipConfig : public VQDataTable<PlayerShipConfigRecord> {};

}  // namespace quelvar
