// The wave table against the enemy pools, and the shape of a battle: the first
// ninety waves grow harder and pay more, weapon items come every few waves and
// a repair item comes before a wave that is much harder than the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/tables/EnemyTemplateMounts.h"
#include "tests/game/tables/GameTables.h"

using namespace quelvar;
using quelvar::table_test::GameTables;

namespace {

constexpr int ORDERED_WAVES = 90;  // waves 1..90 come in table order, later ones at random
constexpr int REVIVE_WAVE = 21;    // after a revive the waves go on with the 21st
constexpr int FORMATIONS = 3;

struct Formation {
    std::vector<const EnemyShipConfigRecord*> ships;
    int guns = 0;
    long clearHp = 0;  // hit points the guns hold: each gun's own plus its share of the hull
};

Formation FormationOf(const WaveConfigRecord& wave, int f) {
    const std::optional<std::vector<int>> lists[] = {wave.GetShipidlist_1(), wave.GetShipidlist_2(),
                                                     wave.GetShipidlist_3()};
    Formation formation;
    for (int id : lists[f].value_or(std::vector<int>{})) {
        const EnemyShipConfigRecord* ship = GameTables::Get().enemyShips->GetRecord(id);
        if (ship == nullptr) continue;  // reported by the reference test
        formation.ships.push_back(ship);
        std::vector<int> guns = ship->GetGunidlist().value_or(std::vector<int>{});
        formation.guns += static_cast<int>(guns.size());
        for (int gunId : guns) {
            const GunConfigRecord* gun = GameTables::Get().guns->GetRecord(gunId);
            formation.clearHp += ship->HP / static_cast<int>(guns.size()) + (gun != nullptr ? gun->hp : 0);
        }
    }
    return formation;
}

std::map<std::string, int> ShipsPerTemplate(const Formation& formation, bool lingeringOnly) {
    std::map<std::string, int> counts;
    for (const auto* ship : formation.ships) {
        int guns = static_cast<int>(ship->GetGunidlist().value_or(std::vector<int>{}).size());
        if (!lingeringOnly || guns >= EnemyTemplateMounts::LINGERING_GUN_COUNT) ++counts[ship->description];
    }
    return counts;
}

// The waves whose ships may still be out of their pools when wave `id` spawns.
std::vector<int> WavesBefore(int id, int waveCount) {
    std::vector<int> before;
    if (id >= 2 && id <= ORDERED_WAVES) before.push_back(id - 1);
    if (id == REVIVE_WAVE) {
        for (int w = 1; w <= ORDERED_WAVES; ++w) before.push_back(w);
    }
    if (id > ORDERED_WAVES) {
        // Any random wave may follow the 90th or any random wave, itself included.
        for (int w = ORDERED_WAVES; w <= waveCount; ++w) before.push_back(w);
    }
    return before;
}

const std::vector<WaveConfigRecord>& Waves() {
    return GameTables::Get().waves->records;
}

}  // namespace

TEST(WaveContent, NoWaveNeedsMoreShipsOrGunsOfATemplateThanItsPoolHolds) {
    ASSERT_TRUE(GameTables::Get().waves && GameTables::Get().enemyShips);
    const int count = static_cast<int>(Waves().size());
    for (int f = 0; f < FORMATIONS; ++f) {
        std::vector<Formation> formations;
        for (const WaveConfigRecord& wave : Waves()) formations.push_back(FormationOf(wave, f));
        for (const WaveConfigRecord& wave : Waves()) {
            SCOPED_TRACE("wave " + std::to_string(wave.id) + " formation " + std::to_string(f + 1));
            const Formation& formation = formations[wave.id - 1];
            for (const auto& [name, ships] : ShipsPerTemplate(formation, false)) {
                int lingering = 0;
                for (int before : WavesBefore(wave.id, count)) {
                    auto left = ShipsPerTemplate(formations[before - 1], true);
                    lingering = std::max(lingering, left.count(name) ? left[name] : 0);
                }
                EXPECT_LE(ships + lingering, EnemyTemplateMounts::PoolCap(name))
                    << name << ": " << ships << " in the wave, " << lingering
                    << " still dying from the one before";
            }
            std::map<std::string, int> gunsPerTemplate;
            for (const auto* ship : formation.ships) {
                for (int id : ship->GetGunidlist().value_or(std::vector<int>{})) {
                    if (const GunConfigRecord* gun = GameTables::Get().guns->GetRecord(id))
                        ++gunsPerTemplate[gun->description];
                }
            }
            for (const auto& [name, guns] : gunsPerTemplate) {
                EXPECT_LE(guns, EnemyTemplateMounts::GUN_POOL_CAP) << name;
            }
        }
    }
}

TEST(WaveContent, TheOrderedWavesGrowHarderAndPayMoreTenByTen) {
    ASSERT_GE(Waves().size(), static_cast<std::size_t>(ORDERED_WAVES));
    constexpr int BLOCK = 10;
    for (int f = 0; f < FORMATIONS; ++f) {
        SCOPED_TRACE("formation " + std::to_string(f + 1));
        double previousHp = 0, previousGuns = 0, previousPoints = 0, previousCrystals = 0;
        for (int start = 0; start < ORDERED_WAVES; start += BLOCK) {
            double hp = 0, guns = 0, points = 0, crystals = 0;
            for (int k = start; k < start + BLOCK; ++k) {
                Formation formation = FormationOf(Waves()[k], f);
                hp += formation.clearHp;
                guns += formation.guns;
                points += Waves()[k].pointdrop;
                crystals += Waves()[k].crystaldrop;
            }
            SCOPED_TRACE("waves " + std::to_string(start + 1) + " to " + std::to_string(start + BLOCK));
            EXPECT_GT(hp, previousHp);
            EXPECT_GE(guns, previousGuns);
            EXPECT_GT(points, previousPoints);
            EXPECT_GT(crystals, previousCrystals);
            previousHp = hp;
            previousGuns = guns;
            previousPoints = points;
            previousCrystals = crystals;
        }
    }
}

TEST(WaveContent, WeaponItemsComeEveryFewWavesAndRepairsBeforeHardWaves) {
    ASSERT_GE(Waves().size(), static_cast<std::size_t>(ORDERED_WAVES));
    constexpr int MAX_WAVES_WITHOUT_WEAPON_ITEM = 3;
    constexpr double HARD_STEP = 1.5;  // a wave this much harder than the one before is a hard wave
    int sinceWeaponItem = 0;
    for (int k = 0; k < ORDERED_WAVES; ++k) {
        const WaveConfigRecord& wave = Waves()[k];
        SCOPED_TRACE("wave " + std::to_string(wave.id));
        sinceWeaponItem = wave.isbulletdrop == 1 ? 0 : sinceWeaponItem + 1;
        EXPECT_LT(sinceWeaponItem, MAX_WAVES_WITHOUT_WEAPON_ITEM);
        if (k == 0) continue;
        for (int f = 0; f < FORMATIONS; ++f) {
            long before = FormationOf(Waves()[k - 1], f).clearHp;
            if (FormationOf(wave, f).clearHp >= HARD_STEP * before) {
                EXPECT_EQ(Waves()[k - 1].hpdrop, 1)
                    << "formation " << f + 1 << ": no repair before a hard wave";
            }
        }
    }
}

TEST(WaveContent, EveryRandomWaveBringsABoss) {
    for (const WaveConfigRecord& wave : Waves()) {
        if (wave.id <= ORDERED_WAVES) continue;
        for (int f = 0; f < FORMATIONS; ++f) {
            const Formation formation = FormationOf(wave, f);
            const bool boss = std::any_of(formation.ships.begin(), formation.ships.end(), [](const auto* ship) {
                // Enemy6 .. Enemy10: three guns and more, the big hulls.
                return EnemyTemplateMounts::TemplateNumber(ship->description) >= 6;
            });
            EXPECT_TRUE(boss) << "wave " << wave.id << " formation " << f + 1;
        }
    }
}
