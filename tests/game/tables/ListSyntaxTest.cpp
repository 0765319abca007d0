// The number list and mission list syntaxes, and the record getters that use them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "game/tables/EnemyShipConfig.h"
#include "game/tables/ListSyntax.h"
#include "game/tables/MedalConfig.h"
#include "game/tables/PlayerShipConfig.h"
#include "game/tables/WaveConfig.h"

using namespace quelvar;

namespace {
// Table, record id and field name, which the parsers put into their messages, as in "TestTable id
// 3 list:".
const ListSource SOURCE{"TestTable", 3, "list"};

using MissionFields = std::vector<std::tuple<int, int, int>>;  // id, collected, target
MissionFields Fields(const std::vector<Mission>& missions) {
    MissionFields fields;
    for (const Mission& m : missions) fields.emplace_back(m.id, m.collected, m.target);
    return fields;
}
}  // namespace

TEST(ListSyntax, NumberLists) {
    using Numbers = std::optional<std::vector<int>>;
    struct Case {
        const char* text;
        Numbers expected;
        bool dataError;
    };
    // Three outcomes: "" gives no list and no error, ";" gives an empty list, and malformed text
    // gives no list plus a logged error. Empty items are skipped, so "3;;12;" is 3 and 12, but an
    // item made of a blank, as in "3; ;4", is an error. The lowest int is written as -2147483647 -
    // 1 because 2147483648 alone does not fit in an int.
    const Case cases[] = {
        {"5", std::vector<int>{5}, false},
        {"3;12;7", std::vector<int>{3, 12, 7}, false},
        {";", std::vector<int>{}, false},
        {";;;", std::vector<int>{}, false},
        {"", std::nullopt, false},
        {"3;;12;", std::vector<int>{3, 12}, false},
        {";4", std::vector<int>{4}, false},
        {" 3 ; 12 ", std::vector<int>{3, 12}, false},
        {"-4;+5", std::vector<int>{-4, 5}, false},
        {"2147483647;-2147483648", std::vector<int>{2147483647, -2147483647 - 1}, false},
        {"3;x;5", std::nullopt, true},
        {"3;1.5", std::nullopt, true},
        {"2147483648", std::nullopt, true},
        {"0x10", std::nullopt, true},
        {"3,4", std::nullopt, true},
        {"7 8", std::nullopt, true},
        {"3; ;4", std::nullopt, true},
        {"+-5", std::nullopt, true},
        {"--5", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        qv::LogCapture log;
        EXPECT_EQ(ParseNumberList(c.text, SOURCE), c.expected);
        EXPECT_EQ(log.HasErrors(), c.dataError);
        if (c.dataError) {
            EXPECT_TRUE(log.Contains("[DataTable] TestTable id 3 list:"));
        }
    }
}

TEST(ListSyntax, MissionLists) {
    // What one broken item turns into; it keeps its place in the list, as "8,1|x,2" shows.
    const std::tuple<int, int, int> UNREADABLE{UNREADABLE_MISSION_TYPE, 0, 0};
    struct Case {
        const char* text;
        MissionFields expected;
        bool dataError;
    };
    // Items are split at "|" and hold an id and a target; collected starts at 0. So "8,1|2,3"
    // gives mission 8 with target 1 and mission 2 with target 3. Too few or too many numbers make
    // the item unreadable, as in "8" and "8,1,5".
    const Case cases[] = {
        {"", {}, false},
        {"8,1|2,3", {{8, 0, 1}, {2, 0, 3}}, false},
        {"7,1|", {{7, 0, 1}}, false},
        {"|", {}, false},
        {"||5,2||", {{5, 0, 2}}, false},
        {" 10 , 1 ", {{10, 0, 1}}, false},
        // A broken item stays a mission that nothing satisfies, so the medal does not get easier.
        {"8", {UNREADABLE}, true},
        {"8,1|x,2", {{8, 0, 1}, UNREADABLE}, true},
        {"8,1,5", {UNREADABLE}, true},
        {"8,", {UNREADABLE}, true},
        {",1", {UNREADABLE}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        qv::LogCapture log;
        EXPECT_EQ(Fields(ParseMissionList(c.text, SOURCE)), c.expected);
        EXPECT_EQ(log.HasErrors(), c.dataError);
    }
}

TEST(ListSyntax, RecordGettersReadTheirOwnFieldAfreshEachCall) {
    EnemyShipConfigRecord ship;
    ship.id = 9;
    ship.gunidlist = "4;5";
    EXPECT_EQ(ship.GetGunidlist(), (std::vector<int>{4, 5}));
    // Changing the field must change the next result, so a getter cannot keep a parsed copy that
    // would go stale.
    ship.gunidlist = "6";
    EXPECT_EQ(ship.GetGunidlist(), (std::vector<int>{6}));

    WaveConfigRecord wave;
    wave.shipidlist_1 = "1;2";
    wave.shipidlist_2 = "3";
    wave.shipidlist_3 = "";
    EXPECT_EQ(wave.GetShipidlist_1(), (std::vector<int>{1, 2}));
    EXPECT_EQ(wave.GetShipidlist_2(), (std::vector<int>{3}));
    EXPECT_EQ(wave.GetShipidlist_3(), std::nullopt);

    PlayerShipConfigRecord player;
    player.bulletidlist = "1;2";
    player.bulletidlistrandom = "7";
    player.bulletiddefaultlist = "3;;4";
    EXPECT_EQ(player.GetBulletidlist(), (std::vector<int>{1, 2}));
    EXPECT_EQ(player.GetBulletIdListRandom(), (std::vector<int>{7}));
    EXPECT_EQ(player.GetBulletiddefaultlist(), (std::vector<int>{3, 4}));

    MedalConfigRecord medal;
    medal.missionConfigString = "8,1|2,1";
    EXPECT_EQ(Fields(medal.GetMissions()), (MissionFields{{8, 0, 1}, {2, 0, 1}}));
    // Unlike the number lists, an empty mission text is an empty list, with no optional to test.
    medal.missionConfigString = "";
    EXPECT_TRUE(medal.GetMissions().empty());
}

TEST(ListSyntax, AMalformedListNamesItsTableRecordAndField) {
    qv::LogCapture log;
    EnemyShipConfigRecord ship;
    ship.id = 12;
    ship.gunidlist = "4;five";
    EXPECT_EQ(ship.GetGunidlist(), std::nullopt);
    // The message quotes the whole list and then the item that failed.
    EXPECT_TRUE(log.Contains("[DataTable] EnemyShipConfig id 12 gunidlist: \"4;five\" holds \"five\""));

    WaveConfigRecord wave;
    wave.id = 40;
    // The empty item in the middle is skipped, so "?" is what fails, and the field name tells
    // which of the three lists it was in.
    wave.shipidlist_2 = "1;;?";
    EXPECT_EQ(wave.GetShipidlist_2(), std::nullopt);
    EXPECT_TRUE(log.Contains("[DataTable] WaveConfig id 40 shipidlist_2:"));

    MedalConfigRecord medal;
    medal.id = 5;
    // A semicolon is not a mission separator, so "8;1" is one item without a comma and comes back
    // as one unreadable mission.
    medal.missionConfigString = "8;1";
    EXPECT_EQ(medal.GetMissions().size(), 1u);
    EXPECT_TRUE(log.Contains("[DataTable] MedalConfig id 5 missionConfigString:"));
}
