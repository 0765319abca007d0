#pragma once
// Waves: three alternative formations of enemy ships (a battle plays one of
// them throughout), the end-of-wave drops and the wave's payout.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/base/RecordLayout.h"
#include "game/tables/VQDataTable.h"

namespace quelvar {

struct WaveConfigRecord {
    int id = 0;               // sequence index + 1, without gaps
    std::string name;         // not read by the game
    std::string description;  // not read by the game
    std::string shipidlist_1;
    std::string shipidlist_2;
    std::string shipidlist_3;
    int isbulletdrop = 0;        // 1: drop a weapon item of the ship's bulletidlist
    int isbulletdroprandom = 0;  // 1: random weapon item; 2: only with the weapon-drop support item
    int hpdrop = 0;              // 1: repair item; 2: only with the repair-drop support item
    int crystaldrop = 0;         // shared out over the wave's guns
    int pointdrop = 0;           // shared out over the wave's guns, times the combo

    // Enemy ship ids in spawn order; parsed afresh on every call; none when
    // empty or malformed (logged).
    std::optional<std::vector<int>> GetShipidlist_1() const;
    std::optional<std::vector<int>> GetShipidlist_2() const;
    std::optional<std::vector<int>> GetShipidlist_3() const;
};

template <>
struct RecordLayout<WaveConfigRecord> {
    using R = WaveConfigRecord;
    static constexpr auto FIELDS = std::make_tuple(
        RecordField<R, int>{"id", &R::id}, RecordField<R, std::string>{"name", &R::name},
        RecordField<R, std::string>{"description", &R::description},
        RecordField<R, std::string>{"shipidlist_1", &R::shipidlist_1},
        RecordField<R, std::string>{"shipidlist_2", &R::shipidlist_2},
        RecordField<R, std::string>{"shipidlist_3", &R::shipidlist_3},
        RecordField<R, int>{"isbulletdrop", &R::isbulletdrop},
        RecordField<R, int>{"isbulletdroprandom", &R::isbulletdroprandom},
        RecordField<R, int>{"hpdrop", &R::hpdrop}, RecordField<R, int>{"crystaldrop", &R::crystaldrop},
        RecordField<R, int>{"pointdrop", &R::pointdrop});
};

class WaveConfig : public VQDataTable<WaveConfigRecord> {};

}  // namespace quelvar
