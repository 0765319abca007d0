// The game's tables refer to each other and to templates by id and name; every
// such reference must hold, or a battle or a menu meets a missing record.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/tables/EnemyTemplateMounts.h"
#include "tests/game/tables/GameTables.h"

using namespace quelvar;
using quelvar::table_test::GameTables;

namespace {

// Follows the ids and template names in the game's loaded tables to the records they refer to, and
// checks the number ranges that battles and menus count on. The tests share the one object
// returned here and only read from it. Id lists are kept as text and parsed into an optional
// vector, which ListOf turns into a plain one, failing the test if there is none. Checks inside
// the loops are mostly EXPECT, so one run can report many bad records. The last test needs no
// tables and tries the name helpers on literal names.
const GameTables& T() {
    return GameTables::Get();
}

// The list, or a test failure naming where it came from (a malformed or empty list is none).
std::vector<int> ListOf(const std::optional<std::vector<int>>& list, const std::string& where) {
    // An ASSERT cannot stand here, because it returns without a value and this function has a
    // result. After the failure the caller gets an empty vector, so its loops simply run zero
    // times.
    EXPECT_TRUE(list.has_value()) << where << " is empty or malformed";
    return list.value_or(std::vector<int>{});
}

// Comparing neighbours is enough: if each key is less than the next, there is neither a duplicate
// nor a step back anywhere. A table with no record or one record passes.
template <typename Table>
void ExpectStrictlyAscendingIntKeys(const Table& table, const char* name) {
    for (int i = 1; i < table.Count(); ++i) {
        EXPECT_LT(table.records[i - 1].id, table.records[i].id) << name << " position " << i;
    }
}

// The mission kinds a medal can name: InviteFriend (1), TopCash1..3 (2..4),
// TopCrystal1..3 (5..7), TopScore1..3 (8..10).
constexpr int FIRST_MISSION_TYPE = 1;
// Both bounds are inclusive. A further mission kind needs this one raised, or the first medal that
// names it fails.
constexpr int LAST_MISSION_TYPE = 10;
// Upper end, itself allowed, for a medal's hp, shield and damage bonuses alike.
constexpr int BONUS_MAX = 100;

}  // namespace

TEST(GameTables, AllTenLoadAtStartUpWithoutAnError) {
    EXPECT_TRUE(T().calledBack);
    // Not covered by the pointer check below: a repeated key, for example, is logged but still
    // leaves its table in place.
    EXPECT_FALSE(T().loggedErrors);
    ASSERT_TRUE(T().enemyBullets && T().enemyShips && T().guns && T().weapons && T().ships && T().waves &&
                T().items && T().medals && T().missions && T().texts);
}

TEST(GameTables, KeysAreUniqueAndAscending) {
    ASSERT_TRUE(T().waves);
    ExpectStrictlyAscendingIntKeys(*T().enemyBullets, "EnemyBulletConfig");
    ExpectStrictlyAscendingIntKeys(*T().enemyShips, "EnemyShipConfig");
    ExpectStrictlyAscendingIntKeys(*T().guns, "GunConfig");
    ExpectStrictlyAscendingIntKeys(*T().weapons, "PlayerBulletConfig");
    ExpectStrictlyAscendingIntKeys(*T().ships, "PlayerShipConfig");
    ExpectStrictlyAscendingIntKeys(*T().waves, "WaveConfig");
    ExpectStrictlyAscendingIntKeys(*T().items, "ConfigItem");
    ExpectStrictlyAscendingIntKeys(*T().medals, "MedalConfig");
    ExpectStrictlyAscendingIntKeys(*T().missions, "MissionConfig");
    const auto& texts = T().texts->records;
    // The index is unsigned, so the loop starts at 1 to keep i - 1 from wrapping; an empty table
    // skips it.
    for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_LT(texts[i - 1].id, texts[i].id) << texts[i].id;
    const std::string* keyNames[] = {&T().enemyBullets->primaryKeyName, &T().enemyShips->primaryKeyName,
                                     &T().guns->primaryKeyName,         &T().weapons->primaryKeyName,
                                     &T().ships->primaryKeyName,        &T().waves->primaryKeyName,
                                     &T().items->primaryKeyName,        &T().medals->primaryKeyName,
                                     &T().missions->primaryKeyName,     &T().texts->primaryKeyName};
    for (const std::string* keyName : keyNames) EXPECT_EQ(*keyName, "id");
}

TEST(GameTables, GunTemplatesAreGun1ToGunN) {
    ASSERT_TRUE(T().guns);
    const int n = T().guns->Count();
    ASSERT_GT(n, 0);
    std::set<int> numbers;
    for (const GunConfigRecord& gun : T().guns->records) {
        // Passing the record count as the limit turns a number above it into 0. With 21 guns,
        // "Gun21" gives 21 and "Gun22" gives 0.
        int number =
            EnemyTemplateMounts::NumberAfter(EnemyTemplateMounts::GUN_TEMPLATE_PREFIX, gun.description, n);
        EXPECT_NE(number, 0) << "gun " << gun.id << " names template \"" << gun.description << "\"";
        numbers.insert(number);
        EXPECT_GT(gun.hp, 0) << "gun " << gun.id;
        EXPECT_GT(gun.damage, 0) << "gun " << gun.id;
    }
    // Needs the check for 0 above as well. With three guns, Gun1, Gun2, Gun2 gives a set of two
    // and fails here, but Gun1, Gun2, Gun9 gives {0, 1, 2}, which has the right size and is caught
    // only by the 0.
    EXPECT_EQ(static_cast<int>(numbers.size()), n) << "every template Gun1..Gun" << n << " is named once";
}

TEST(GameTables, EnemyShipsUseTheTenTemplatesWithOneExistingGunPerMount) {
    ASSERT_TRUE(T().enemyShips && T().guns);
    std::set<int> templates;
    for (const EnemyShipConfigRecord& ship : T().enemyShips->records) {
        SCOPED_TRACE("enemy ship " + std::to_string(ship.id));
        int number = EnemyTemplateMounts::TemplateNumber(ship.description);
        // Stops the test, since an unknown template has no mount count to compare with: MountCount
        // would return -1.
        ASSERT_NE(number, 0) << "template \"" << ship.description << "\" is not Enemy1..Enemy10";
        templates.insert(number);
        std::vector<int> guns = ListOf(ship.GetGunidlist(), "gunidlist");
        // Enemy3 has two mounts, so "2;3" fits it while "2" or "2;3;4" fails. The same gun id may
        // appear on several mounts.
        EXPECT_EQ(static_cast<int>(guns.size()), EnemyTemplateMounts::MountCount(ship.description));
        for (int gun : guns) EXPECT_NE(T().guns->GetRecord(gun), nullptr) << "gun " << gun;
        EXPECT_GT(ship.HP, 0);
    }
    // The set holds distinct numbers, so several ships may share a template, but leaving one
    // template without any ship fails.
    EXPECT_EQ(static_cast<int>(templates.size()), EnemyTemplateMounts::TEMPLATE_COUNT)
        << "every template is used";
}

TEST(GameTables, WavesRunFromOneWithoutGapsAndNameExistingShips) {
    ASSERT_TRUE(T().waves && T().enemyShips);
    const auto& waves = T().waves->records;
    ASSERT_GE(waves.size(), 91u) << "ninety waves in order, then random ones from the 91st on";
    for (std::size_t k = 0; k < waves.size(); ++k) {
        const WaveConfigRecord& wave = waves[k];
        SCOPED_TRACE("wave " + std::to_string(wave.id));
        // With ids equal to position plus one, wave n can be read as waves[n - 1]. A gap or a
        // removed record shifts every later wave and fails from there on.
        EXPECT_EQ(wave.id, static_cast<int>(k) + 1);
        const std::optional<std::vector<int>> formations[] = {wave.GetShipidlist_1(), wave.GetShipidlist_2(),
                                                              wave.GetShipidlist_3()};
        for (int f = 0; f < 3; ++f) {
            std::vector<int> ships = ListOf(formations[f], "shipidlist_" + std::to_string(f + 1));
            EXPECT_FALSE(ships.empty()) << "formation " << f + 1;
            // Counted afresh for each formation, because the wave's single crystaldrop and
            // pointdrop must cover whichever of the three formations has the most guns.
            int guns = 0;
            for (int id : ships) {
                const EnemyShipConfigRecord* ship = T().enemyShips->GetRecord(id);
                // Ends the whole test at the first unknown ship, as the next line reads through
                // the pointer.
                ASSERT_NE(ship, nullptr) << "formation " << f + 1 << " ship " << id;
                // A ship whose gun list cannot be parsed counts as no guns here; the enemy ship
                // test is the one that reports it.
                guns += static_cast<int>(ship->GetGunidlist().value_or(std::vector<int>{}).size());
            }
            EXPECT_GT(guns, 0) << "a wave without guns could never end";
            // Payouts are shared out per gun with integer division: every gun must be worth something.
            EXPECT_GE(wave.crystaldrop, guns) << "formation " << f + 1;
            EXPECT_GE(wave.pointdrop, guns) << "formation " << f + 1;
        }
        EXPECT_TRUE(wave.isbulletdrop == 0 || wave.isbulletdrop == 1);
        EXPECT_TRUE(wave.isbulletdroprandom >= 0 && wave.isbulletdroprandom <= 2);
        EXPECT_TRUE(wave.hpdrop >= 0 && wave.hpdrop <= 2);
    }
}

TEST(GameTables, PlayerShipsRunOneToNInTableOrderWithExistingWeapons) {
    ASSERT_TRUE(T().ships && T().weapons);
    const auto& ships = T().ships->records;
    ASSERT_EQ(ships.size(), 6u);  // the selection carousel and the ship price tables count on six
    std::set<std::string> names;
    for (std::size_t k = 0; k < ships.size(); ++k) {
        const PlayerShipConfigRecord& ship = ships[k];
        SCOPED_TRACE("ship " + std::to_string(ship.id));
        EXPECT_EQ(ship.id, static_cast<int>(k) + 1) << "ship selection uses the card index as the ship id";
        // insert reports false in second when the name is already in the set, so the failure falls
        // on the later of two ships with the same name.
        EXPECT_TRUE(names.insert(ship.name).second) << "template name \"" << ship.name << "\" is used twice";
        EXPECT_FALSE(ship.name.empty());
        EXPECT_GT(ship.hp, 0);
        // The field name travels with its list, so a failure says which of the three is wrong. The
        // pairs own their vectors, which keeps the parsed lists alive through the loop.
        const std::pair<const char*, std::optional<std::vector<int>>> lists[] = {
            {"bulletiddefaultlist", ship.GetBulletiddefaultlist()},
            {"bulletidlist", ship.GetBulletidlist()},
            {"bulletidlistrandom", ship.GetBulletIdListRandom()},
        };
        for (const auto& [field, list] : lists) {
            std::vector<int> weapons = ListOf(list, field);
            EXPECT_FALSE(weapons.empty()) << field;
            for (int id : weapons)
                EXPECT_NE(T().weapons->GetRecord(id), nullptr) << field << " weapon " << id;
        }
    }
}

TEST(GameTables, EveryWeaponHasItsOwnTemplateAndPool) {
    ASSERT_TRUE(T().weapons);
    std::set<std::string> names;
    for (const PlayerBulletConfigRecord& weapon : T().weapons->records) {
        SCOPED_TRACE("weapon " + std::to_string(weapon.id));
        EXPECT_FALSE(weapon.name.empty());
        EXPECT_TRUE(names.insert(weapon.name).second)
            << "\"" << weapon.name << "\" would share a bullet pool";
        EXPECT_GT(weapon.damage, 0);
        // Unlike damage, linemax may be 0; only a negative value is an error.
        EXPECT_GE(weapon.linemax, 0);
    }
    // Every weapon can be met: mounted, won or dropped on some ship.
    std::set<int> reachable;
    for (const PlayerShipConfigRecord& ship : T().ships->records) {
        for (const auto& list :
             {ship.GetBulletiddefaultlist(), ship.GetBulletidlist(), ship.GetBulletIdListRandom()}) {
            // The set takes the union of all three lists over all ships, so a weapon needs just
            // one mention in any of them. Malformed lists add nothing.
            for (int id : list.value_or(std::vector<int>{})) reachable.insert(id);
        }
    }
    // A second pass over the weapons, because the set is complete only after the last ship has
    // been read.
    for (const PlayerBulletConfigRecord& weapon : T().weapons->records) {
        EXPECT_TRUE(reachable.count(weapon.id)) << weapon.name << " is on no ship";
    }
}

TEST(GameTables, MedalsHaveBonusesOnTheScaleAndKnownMissions) {
    ASSERT_TRUE(T().medals);
    const auto& medals = T().medals->records;
    ASSERT_GE(medals.size(), 12u);
    EXPECT_EQ(medals.front().id, 1) << "medal 1 is the starter";
    for (const MedalConfigRecord& medal : medals) {
        SCOPED_TRACE("medal " + std::to_string(medal.id));
        for (int bonus : {medal.hp, medal.shield, medal.damage}) {
            EXPECT_GE(bonus, 0);
            EXPECT_LE(bonus, BONUS_MAX);
        }
        // The unlock row shows progress as currency / price: a price must be above 0.
        EXPECT_TRUE(medal.cash > 0 || medal.crystal > 0);
        EXPECT_FALSE(medal.textureName.empty());
        // One capture per medal, opened before GetMissions parses the text, so that a logged error
        // is pinned to this medal's mission list. The returned list alone cannot show that
        // something in the text was bad.
        qv::LogCapture log;
        for (const Mission& mission : medal.GetMissions()) {
            EXPECT_GE(mission.id, FIRST_MISSION_TYPE);
            EXPECT_LE(mission.id, LAST_MISSION_TYPE);
            // The target must be positive even where the mission kind is valid; a medal with no
            // missions passes this loop untouched.
            EXPECT_GT(mission.target, 0);
        }
        EXPECT_FALSE(log.HasErrors()) << "mission list \"" << medal.missionConfigString << "\"";
    }
}

TEST(EnemyTemplateMounts, NamesMapToTemplateNumbers) {
    struct Case {
        const char* name;
        int number, mounts, cap;
    };
    // A name that is not a template gives 0, -1 and 0. The near misses show how strict the match
    // is: number out of range, leading zero, small first letter, no number, trailing letter and
    // foreign prefix.
    const Case cases[] = {
        {"Enemy1", 1, 1, 4},  {"Enemy3", 3, 2, 4},   {"Enemy5", 5, 3, 2},   {"Enemy10", 10, 6, 2},
        {"Enemy0", 0, -1, 0}, {"Enemy11", 0, -1, 0}, {"Enemy01", 0, -1, 0}, {"enemy1", 0, -1, 0},
        {"Enemy", 0, -1, 0},  {"Enemy2x", 0, -1, 0}, {"Gun1", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnemyTemplateMounts::TemplateNumber(c.name), c.number);
        EXPECT_EQ(EnemyTemplateMounts::MountCount(c.name), c.mounts);
        EXPECT_EQ(EnemyTemplateMounts::PoolCap(c.name), c.cap);
    }
    // The limit itself is still accepted, and the first number above it gives 0.
    EXPECT_EQ(EnemyTemplateMounts::NumberAfter("Gun", "Gun21", 21), 21);
    EXPECT_EQ(EnemyTemplateMounts::NumberAfter("Gun", "Gun22", 21), 0);
}
