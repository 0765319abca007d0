#pragma once
// The player battle of PlayerTestKit with enemies to shoot at: the wave
// director, the pool "EnemyGunPool" with a bare gun (a circle on the beam
// layer, tagged "EnemyGun"), an enemy ship that carries the guns, and bare
// beam hit effects in "Effects". Guns are placed by hand and start firing at
// once, so they take damage from the first hit.
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/LaserBeam.h"
#include "tests/game/battle/player/PlayerTestKit.h"

namespace quelvar::player_test {

inline constexpr int ENEMY_LAYER = 9;

class WeaponBattle : public PlayerBattle {
protected:
    EnemyRateController* director = nullptr;
    qv::SpawnPool* gunPool = nullptr;
    EnemyController* enemyShip = nullptr;

    void SetUp() override {
        PlayerBattle::SetUp();
        // The ship starts unarmed (no record has this id): each test mounts what it measures.
        shipTable->records[0].bulletiddefaultlist = "99";
        qv::Resources::RegisterTemplate("Test/EnemyGun", [](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject("Gun", parent);
            root->SetTag("EnemyGun");
            root->SetLayer(ENEMY_LAYER);
            root->AddComponent<qv::CircleCollider2D>()->SetRadius(0.3f);
            root->AddComponent<EnemyGun>();
            return root;
        });
        for (const char* name : {"eff_lazer1", "eff_lazer2", "eff_lazer3", "eff_lazerTarget"}) {
            const std::string n = name;
            qv::Resources::RegisterTemplate("Test/Effects/" + n, [n](qv::World& w, qv::Transform* parent) {
                qv::GameObject* root = w.CreateObject(n, parent);
                auto* sparks = w.CreateObject("Sparks", &root->transform())->AddComponent<qv::ParticleSystem>();
                sparks->startSize = 0.5f;
                sparks->startSpeed = 2;
                root->AddComponent<BeamHitEffect>();
                return root;
            });
            effects->AddTemplate(n, "Test/Effects/" + n, {.preload = 4, .cap = 32});
        }
        gunPool = qv::PoolManager::Of(world).CreatePool(EnemyGun::POOL_NAME);
        gunPool->AddTemplate("Gun", "Test/EnemyGun", {.preload = 8, .cap = 24});
        enemyShip = world.CreateObject("EnemyShip")->AddComponent<EnemyController>();
    }

    // A firing gun at a world point, listed with the director and carried by the enemy ship.
    // The wave director comes with the first gun, so that the ship's start
    // (which asks it to prepare and start its waves) runs without one.
    EnemyGun* AddGun(qv::Vector2 at, int hp) {
        if (director == nullptr) director = world.CreateObject("EnemyRateController")->AddComponent<EnemyRateController>();
        qv::GameObject* object = gunPool->Spawn("Gun", {at.x, at.y, 0}, 0);
        auto* gun = object->GetComponent<EnemyGun>();
        object->transform().SetParent(&enemyShip->transform(), true);
        gun->enemyController = enemyShip;
        gun->isStart = true;
        gun->SetHP(hp);
        enemyShip->lsCurrentEnemyGun.push_back(gun);
        director->OnAddEnemyGun(gun);
        return gun;
    }

    static bool Alive(const EnemyGun* gun) { return gun != nullptr && !gun->isDestroy; }

    // A weapon record of these tests: damage 10 unless said.
    static PlayerBulletConfigRecord Record(int id, std::string name, int linemax, std::string prefab = "", int damage = 10) {
        PlayerBulletConfigRecord r = Weapon(id, std::move(name), linemax);
        r.prefab = std::move(prefab);
        r.damage = damage;
        return r;
    }

    template <typename W>
    W* Arm(BasePlayer& ship, const PlayerBulletConfigRecord& record) {
        ship.GetWeapon(record);
        return dynamic_cast<W*>(ship.dicBullet[record.id].Get());
    }

    // Mount points a little apart, as on the real ships: main above the centre, wings at the sides.
    static void SpreadMounts(BasePlayer& ship) {
        ship.lsPosGun[0]->SetLocalPosition({0, 0.5f, 0});
        ship.lsPosGun[1]->SetLocalPosition({-0.4f, 0, 0});
        ship.lsPosGun[2]->SetLocalPosition({0.4f, 0, 0});
    }
};

}  // namespace quelvar::player_test
