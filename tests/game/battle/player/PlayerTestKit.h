/*
 * Builds a small battle in memory and steps it by hand. The fixture's SetUp resets the static
 * state, fills the tables, registers the templates and then creates the host, the profile and the
 * pools, in that order because the later parts draw on the earlier ones. A test then takes a ship,
 * either bare from MakeShip or flown in and fighting from FlyingShip, and moves time on with Step
 * or StepSeconds. Probe weapons write what the ship asks of them into one shared list, which the
 * tests compare with the expected calls. TearDown clears the static state again.
 */
#pragma once
// A hand-stepped battle for the player ship's rules: small tables built in
// the test, a test host standing in for the game manager, probe weapons that
// note every call, bare effect templates, the enemy bullet pool, and a ship
// assembled by hand (mount points, hit point, shield and bomb particles).
// Frames are 1/60 s from a fixed seed on a 768 x 1024 screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/BasePlayer.h"
#include "game/battle/player/ItemPickup.h"
#include "game/battle/player/ShipTypes.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/TempFolder.h"

namespace quelvar::player_test {

// One list for the whole test program, since the static of an inline function is shared by all the
// sources that include it. It outlives a test, so SetUp empties it.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Camera shakes are swallowed, and a request for the rankings menu only sets a flag that a test
// can read.
class TestHost : public BattleHost {
public:
    void ShakeCamera(float, float) override {}
    void OpenMenuOnRankings() override { openedOnRankings = true; }
    bool openedOnRankings = false;
};

// Notes SetUp / InCreaseBullet / ReFire with the weapon's record name.
class ProbeWeapon : public BaseBulletPlayer {
public:
    // 0 until SetUp, which makes it 1; InCreaseBullet adds one without any cap, so a raise past
    // linemax would show here. ReFire leaves it alone.
    int level = 0;
    void SetUp() override {
        level = 1;
        Calls().push_back(playerBulletConfigRecord.name + ".SetUp");
    }
    void InCreaseBullet() override {
        ++level;
        Calls().push_back(playerBulletConfigRecord.name + ".InCreaseBullet");
    }
    void ReFire() override { Calls().push_back(playerBulletConfigRecord.name + ".ReFire"); }
};

// The name does double duty: it starts the entries in Calls() and matches a template under
// "Player/Gun/". A linemax of 0 marks a one-shot weapon.
inline PlayerBulletConfigRecord Weapon(int id, std::string name, int linemax) {
    PlayerBulletConfigRecord r;
    r.id = id;
    r.name = std::move(name);
    r.damage = 10;
    r.linemax = linemax;
    return r;
}

class PlayerBattle : public ::testing::Test {
protected:
    static constexpr int SHIP_HP = 150;

    // Declared ahead of the runtime on purpose: members are built in this order, and the runtime
    // takes both the world and this folder's path when it is constructed. They are destroyed the
    // other way round, so the folder goes last.
    qv::test::TempFolder data;
    qv::World world;
    qv::HeadlessRuntime runtime{world, {.screenWidth = 768, .screenHeight = 1024, .seed = 20261224, .dataFolder = data.Path()}};
    // The fixture and ConfigManager share these tables, so a derived fixture can still change a
    // record after SetUp and before the ship starts.
    std::shared_ptr<PlayerShipConfig> shipTable = std::make_shared<PlayerShipConfig>();
    std::shared_ptr<PlayerBulletConfig> weaponTable = std::make_shared<PlayerBulletConfig>();
    std::shared_ptr<WaveConfig> waveTable = std::make_shared<WaveConfig>();
    TestHost* host = nullptr;
    DataManager* profile = nullptr;
    BulletEnemyPool* bullets = nullptr;
    qv::SpawnPool* effects = nullptr;
    qv::SpawnPool* items = nullptr;

    void SetUp() override {
        Calls().clear();
        // The encrypted store opens afresh in this test's data folder.
        SecurePrefs::Close();
        // The battle scene is the loaded one, as in a real battle.
        world.Scenes().Register("Game", 1, [](qv::World&) {});
        world.Scenes().LoadScene("Game");
        // The tables are static, so any left by an earlier test are dropped before the new ones go
        // in.
        ConfigManager::ClearTables();
        shipTable->primaryKeyName = weaponTable->primaryKeyName = waveTable->primaryKeyName = "id";
        PlayerShipConfigRecord ship;
        ship.id = 1;
        ship.name = "Probe";
        ship.hp = SHIP_HP;
        ship.bulletiddefaultlist = "1";
        ship.bulletidlist = "1;2;3";
        shipTable->records.push_back(ship);
        // GunD is on no list of the ship, which lets a test tell the ship's own weapons from all
        // known ones.
        weaponTable->records = {Weapon(1, "GunA", 3), Weapon(2, "GunB", 0), Weapon(3, "GunC", 1),
                                Weapon(4, "GunD", 2)};
        // Twenty-five waves whose point drop equals their id, so a wrong wave shows up in the
        // number.
        for (int k = 1; k <= 25; ++k) {
            WaveConfigRecord wave;
            wave.id = k;
            wave.pointdrop = k;
            wave.crystaldrop = 2;
            waveTable->records.push_back(wave);
        }
        ConfigManager::playerShipConfig = shipTable;
        ConfigManager::playerBulletConfig = weaponTable;
        ConfigManager::waveConfig = waveTable;
        RegisterTemplates();

        host = world.CreateObject("GameManager")->AddComponent<TestHost>();
        host->scaleRatioWidth = host->scaleRatioHeight = host->rate = 1;
        // Static values that a ship or a test may have changed; they start from the same point
        // every time.
        BattleHost::limitDamge = BattleHost::LIMIT_DAMGE_BASE;
        BattleHost::isGameStart = false;
        profile = world.CreateObject("Managers")->AddComponent<DataManager>();
        // The managers outlive scene loads, as the boot scene's do.
        world.DontDestroyOnLoad(&host->gameObject());
        // Host and profile both need this, or the next scene load would destroy them and leave the
        // fixture's pointers dangling.
        world.DontDestroyOnLoad(&profile->gameObject());
        effects = qv::PoolManager::Of(world).CreatePool("Effects");
        // The template path is built from the name, and has to match what RegisterTemplates
        // registered.
        for (const char* name : {"Burning", "fireExplosion", "eff_BulletEnemy"}) {
            effects->AddTemplate(name, std::string("Test/Effects/") + name, {.preload = 2, .cap = 64});
        }
        items = qv::PoolManager::Of(world).CreatePool(ItemPickup::POOL_NAME);
        items->AddTemplate("crystal", "Test/Items/crystal", {.preload = 2});
        items->AddTemplate("HP", "Test/Items/HP", {.preload = 2});
        items->AddTemplate("ItemBulletDrop", "Test/Items/ItemBulletDrop", {.preload = 2});
        bullets = world.CreateObject("BulletEnemy")->AddComponent<BulletEnemyPool>();
        // At most 128 enemy bullets; a test that spawns one should be ready for an empty
        // reference.
        bullets->AddTemplate("EnemyBullet", {.preload = 64, .cap = 128});
    }

    // Everything reset here is static and would leak into the next test. The store is closed while
    // its data folder still exists, because the folder member is destroyed only after TearDown.
    void TearDown() override {
        SecurePrefs::Close();
        qv::Paths::ResetOverrides();
        BattleHost::isGameStart = false;
        BattleHost::playerController.Reset();
        ConfigManager::ClearTables();
    }

    static void RegisterTemplates() {
        for (const char* name : {"GunA", "GunB", "GunC", "GunD"}) {
            // The lambda outlives this loop, so it captures its own copy of the name.
            const std::string n = name;
            qv::Resources::RegisterTemplate("Player/Gun/" + n, [n](qv::World& w, qv::Transform* parent) {
                qv::GameObject* root = w.CreateObject(n, parent);
                root->AddComponent<ProbeWeapon>();
                return root;
            });
        }
        // Bare objects are enough here, since the tests look only at whether an effect is spawned
        // and what it is attached to.
        for (const char* name : {"Burning", "fireExplosion", "eff_BulletEnemy"}) {
            const std::string n = name;
            qv::Resources::RegisterTemplate("Test/Effects/" + n,
                                            [n](qv::World& w, qv::Transform* parent) { return w.CreateObject(n, parent); });
        }
        qv::Resources::RegisterTemplate("Test/Items/crystal", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("crystal", parent);
            root->AddComponent<ItemCrystal>();
            return root;
        });
        qv::Resources::RegisterTemplate("Test/Items/HP", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("HP", parent);
            root->AddComponent<ItemHP>();
            return root;
        });
        qv::Resources::RegisterTemplate("Test/Items/ItemBulletDrop", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("ItemBulletDrop", parent);
            root->AddComponent<ItemBullet>();
            return root;
        });
    }

    // A ship of type T with three mount points, a hit point, a shield glow and a bomb blast.
    template <typename T = Phoenix>
    T* MakeShip() {
        // Only builds the ship; StartGame is left to the caller, so that medal values or a chosen
        // weapon can be set first.
        qv::World::BuildScope scope(world);
        qv::GameObject* root = world.CreateObject("Ship");
        root->SetTag("Player");
        auto* sprite = root->AddComponent<qv::SpriteRenderer>();
        (void)sprite;
        T* ship = root->AddComponent<T>();
        // The order counts: the burning marks are expected on mounts 1 and 2.
        for (int i = 0; i < 3; ++i) {
            qv::GameObject* mount = world.CreateObject("Mount" + std::to_string(i), &root->transform());
            ship->lsPosGun.push_back(&mount->transform());
        }
        qv::GameObject* point = world.CreateObject("posHp", &root->transform());
        ship->posHp = &point->transform();
        ship->parShield = world.CreateObject("Shield", &root->transform())->AddComponent<qv::ParticleSystem>();
        ship->parBomb = world.CreateObject("Bomb", &root->transform())->AddComponent<qv::ParticleSystem>();
        return ship;
    }

    // A started ship whose arrival has ended and whose battle runs.
    template <typename T = Phoenix>
    T* FlyingShip() {
        T* ship = MakeShip<T>();
        // The controller is set before StartGame, and the battle is switched on only after the 2.1
        // s that cover the arrival and the mounting of the default weapons. Calls() therefore
        // already holds their SetUp when a test receives the ship.
        BattleHost::playerController = ship;
        ship->StartGame(1, nullptr);
        StepSeconds(2.1f);
        BattleHost::isGameStart = true;
        return ship;
    }

    // An enemy bullet placed relative to the ship's hit point (not launched: it stays put).
    EnemyBulletRef BulletAt(const BasePlayer& ship, qv::Vector2 offset, int damage) {
        // Offsets count from posHp, the point the hit test measures from, and not from the ship's
        // centre.
        const qv::Vector3 p = ship.posHp->Position();
        EnemyBulletRef b = bullets->Spawn("EnemyBullet", {p.x + offset.x, p.y + offset.y, 0}, 0);
        // If the pool gives no bullet, the empty reference is passed on and the damage is not
        // written.
        if (b) b->damge = damage;
        return b;
    }

    void Step(int frames = 1) { runtime.RunFrames(frames); }
    // Adding 0.5 rounds to the nearest whole frame: 0.95 s gives 57 and 2.1 s gives 126. Without
    // it a product just under a whole number would lose a frame.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace quelvar::player_test
