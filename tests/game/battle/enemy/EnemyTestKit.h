/*
 * Builds a complete enemy battle without the game's data files, and lets tests look at it through
 * one shared journal. SetUp fills the tables, registers the templates, routes the seams into the
 * journal, creates the pools and adds the director last. A test then changes the records it cares
 * about, calls StartBattle and moves time with Step or StepSeconds. Effects and seams add notes as
 * they are called, and tests compare counts, values and frames afterwards.
 */
#pragma once
// A hand-stepped battle for the enemy side's rules: small tables built in the
// test, bare ship and gun templates (mounts, no pictures), probe effects that
// note every take, and the seams recorded in a journal with the frame of
// each call. Frames are 1/60 s from a fixed seed.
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
#include "engine/bullets/BulletPattern.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/enemy/EnemyBulletShot.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/tables/ConfigManager.h"
#include "game/tables/EnemyTemplateMounts.h"
#include "game/tables/PlayerShipConfig.h"

namespace quelvar::enemy_test {

// The meaning of value depends on what: the time for a shake, the amount for points, the payload
// for a drop, the index for a banner. Sounds and effects leave it at 0.
struct Note {
    std::string what;  // "shake", "small", "large", "points", "drop:crystal", "effect:Burning", ...
    float value = 0;
    int frame = 0;
};

class Journal {
public:
    // Takes the frame from the current world, so a world must exist whenever a note is added.
    void Add(std::string what, float value = 0) {
        notes.push_back({std::move(what), value, qv::World::Current()->Time().frameCount});
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const Note& note : notes) n += note.what == what ? 1 : 0;
        return n;
    }
    // Returns copies in the order the notes were added, so the result stays good after Clear.
    std::vector<Note> All(const std::string& what) const {
        std::vector<Note> out;
        for (const Note& note : notes)
            if (note.what == what) out.push_back(note);
        return out;
    }
    float Sum(const std::string& what) const {
        float sum = 0;
        for (const Note& note : notes)
            if (note.what == what) sum += note.value;
        return sum;
    }
    void Clear() { notes.clear(); }
    std::vector<Note> notes;
};

// One journal serves the whole process, so that effect probes, which the templates create, can
// reach it without a pointer. Its notes outlive a test, which is why SetUp clears it.
inline Journal& TheJournal() {
    static Journal journal;
    return journal;
}

// Notes each take of an effect by its object's name.
class EffectProbe : public qv::Component {
public:
    // The name comes from the object the template built, so a take of the mark reads
    // "effect:Burning". Hooking the take and not the creation counts a reused instance again and
    // leaves out preloaded ones that were not used.
    void OnSpawned() override { TheJournal().Add("effect:" + gameObject().Name()); }
};

// The description field carries the template's name, such as "Enemy3", and must match a registered
// ship template. The guns are ids joined by semicolons, "1;2" for two guns.
inline EnemyShipConfigRecord Ship(int id, std::string templateName, std::string guns, int hp) {
    EnemyShipConfigRecord r;
    r.id = id;
    r.name = "ship " + std::to_string(id);
    r.description = std::move(templateName);
    r.gunidlist = std::move(guns);
    r.HP = hp;
    return r;
}

// The template name follows from the id: gun 3 is built from "Gun3". An id above GUN_TEMPLATES
// would name a template that is not registered here.
inline GunConfigRecord Gun(int id, int hp, int damage) {
    GunConfigRecord r;
    r.id = id;
    r.name = "gun " + std::to_string(id);
    r.description = "Gun" + std::to_string(id);
    r.hp = hp;
    r.damage = damage;
    return r;
}

// All three ship lists get the same formation, so a test does not depend on which of them the
// director picks.
inline WaveConfigRecord Wave(int id, std::string ships, int points = 0, int crystals = 0) {
    WaveConfigRecord r;
    r.id = id;
    r.shipidlist_1 = ships;
    r.shipidlist_2 = ships;
    r.shipidlist_3 = ships;
    r.pointdrop = points;
    r.crystaldrop = crystals;
    return r;
}

// Templates register once per process; tables, pools and seams per test.
class EnemyBattle : public ::testing::Test {
protected:
    // Seconds a test waits for a ship's entry to end, 120 frames.
    static constexpr float ENTRY = 2.0f;
    static constexpr int GUN_TEMPLATES = 8;

    // The runtime is built on the world, so the world is declared first and destroyed after it.
    // The screen of 768 x 1024 fixes the field's size, which tests use in their own sums, and the
    // seed makes random choices repeat.
    qv::World world;
    qv::HeadlessRuntime runtime{world, {.screenWidth = 768, .screenHeight = 1024, .seed = 20261224, .language = qv::SystemLanguage::English, .dataFolder = {}}};
    // ConfigManager is given these same tables, so a test can still change their records after
    // SetUp, as long as it does so before StartBattle.
    std::shared_ptr<WaveConfig> waves = std::make_shared<WaveConfig>();
    std::shared_ptr<EnemyShipConfig> ships = std::make_shared<EnemyShipConfig>();
    std::shared_ptr<GunConfig> guns = std::make_shared<GunConfig>();
    PlayerShipConfigRecord playerShip;
    // Bullet ids for which isBulletFull answers true; empty means that no weapon is full.
    std::vector<int> fullWeapons;
    bool buyHpDrop = false, buyBulletDrop = false;
    EnemyRateController* director = nullptr;
    BulletEnemyPool* bullets = nullptr;
    qv::GameObject* player = nullptr;

    void SetUp() override {
        TheJournal().Clear();
        // The tables and seams are static and could still hold values of an earlier test, so they
        // are emptied before new ones go in.
        ConfigManager::ClearTables();
        RegisterTemplates();
        waves->primaryKeyName = ships->primaryKeyName = guns->primaryKeyName = "id";
        // Hit points and damage grow with the id, gun 3 having 30 and 3, so a value in a failed
        // check tells which gun it came from.
        for (int k = 1; k <= GUN_TEMPLATES; ++k) guns->records.push_back(Gun(k, 10 * k, k));
        ConfigManager::waveConfig = waves;
        ConfigManager::enemyShipConfig = ships;
        ConfigManager::gunConfig = guns;
        playerShip.bulletidlist = "3;5";
        playerShip.bulletidlistrandom = "7;8;9";
        InstallSeams();
        player = world.CreateObject("Player");
        player->SetTag("Player");
        player->transform().SetPosition({0, -3.84f, 0});
        qv::SpawnPool* effects = qv::PoolManager::Of(world).CreatePool(DeStructEffect::POOL_NAME);
        // The same three names are registered under "Test/Effects/" in RegisterTemplates; the
        // lists must stay in step.
        for (const char* name : {"Burning", "fireExplosion", "fireExplosion_Large"}) {
            effects->AddTemplate(name, std::string("Test/Effects/") + name, {.preload = 2, .cap = 32});
        }
        bullets = world.CreateObject("BulletEnemy")->AddComponent<BulletEnemyPool>();
        bullets->AddTemplate(EnemyBulletShot::DEFAULT_BULLET, {.preload = 256, .cap = 512});
        // The director comes last, so that tables, seams, player and pools are all in place when
        // it is added.
        director = world.CreateObject("Director")->AddComponent<EnemyRateController>();
    }

    // Several seams capture this fixture, so they must be reset before it is destroyed; a call
    // made later would reach a dead object.
    void TearDown() override {
        EnemySeams::Reset();
        ConfigManager::ClearTables();
    }

    void InstallSeams() {
        EnemySeams::Reset();
        Journal& j = TheJournal();
        // Only the time is noted; the second argument is dropped.
        EnemySeams::shakeCamera = [&j](float time, float) { j.Add("shake", time); };
        EnemySeams::smallExplosion = [&j] { j.Add("small"); };
        EnemySeams::largeExplosion = [&j] { j.Add("large"); };
        EnemySeams::updatePoint = [&j](int points) { j.Add("points", static_cast<float>(points)); };
        // The drop's name becomes part of the note, as in "drop:crystal", and the position is not
        // kept.
        EnemySeams::dropPickup = [&j](std::string_view name, int payload, qv::Vector3) {
            j.Add("drop:" + std::string(name), static_cast<float>(payload));
        };
        EnemySeams::showComboBanner = [&j](int index) { j.Add("banner", static_cast<float>(index)); };
        // Hands out the address of the member, so changes a test makes to playerShip are seen on
        // the next call.
        EnemySeams::configShip = [this] { return &playerShip; };
        EnemySeams::isBulletFull = [this](int id) {
            return std::find(fullWeapons.begin(), fullWeapons.end(), id) != fullWeapons.end();
        };
        EnemySeams::isBuyHpDrop = [this] { return buyHpDrop; };
        EnemySeams::isBuyBulletDrop = [this] { return buyBulletDrop; };
    }

    // The factories capture plain values only, no fixture and no world, so they can outlive the
    // test that registered them. The world and the parent arrive with each call.
    static void RegisterTemplates() {
        for (int n = 1; n <= EnemyTemplateMounts::TEMPLATE_COUNT; ++n) {
            // Templates are numbered from 1 and the mount table from 0, hence n - 1.
            const int mounts = EnemyTemplateMounts::MOUNT_COUNTS[static_cast<std::size_t>(n - 1)];
            qv::Resources::RegisterTemplate(
                "Enemy/EnemyShip/Enemy" + std::to_string(n), [n, mounts](qv::World& w, qv::Transform* parent) {
                    qv::GameObject* root = w.CreateObject("Enemy" + std::to_string(n), parent);
                    auto* sprite = root->AddComponent<qv::SpriteRenderer>();
                    auto* ship = root->AddComponent<EnemyController>();
                    ship->shipSprite = sprite;
                    for (int i = 0; i < mounts; ++i) {
                        qv::GameObject* mount = w.CreateObject("Mount" + std::to_string(i), &root->transform());
                        // Mounts stand 0.3 units apart to the right, the fifth at 1.2, and are
                        // added to posGuns in that order.
                        mount->transform().SetLocalPosition({0.3f * static_cast<float>(i), 0, 0});
                        ship->posGuns.push_back(&mount->transform());
                    }
                    return root;
                });
        }
        for (int k = 1; k <= GUN_TEMPLATES; ++k) {
            qv::Resources::RegisterTemplate("Enemy/EnemyGun/Gun" + std::to_string(k),
                                            [k](qv::World& w, qv::Transform* parent) {
                                                qv::GameObject* root = w.CreateObject("Gun" + std::to_string(k), parent);
                                                auto* gun = root->AddComponent<EnemyGun>();
                                                qv::GameObject* image = w.CreateObject("Image", &root->transform());
                                                gun->imageGun = image->AddComponent<qv::SpriteRenderer>();
                                                // Gun1 fires a three-way volley at once; the others carry no pattern.
                                                if (k == 1) {
                                                    qv::GameObject* holder = w.CreateObject("Shot", &root->transform());
                                                    auto* shot = holder->AddComponent<EnemyBulletShot>();
                                                    shot->pattern.kind = qv::BulletPatternKind::NWay;
                                                    shot->pattern.wayNum = 3;
                                                    shot->pattern.aim = true;
                                                    shot->pattern.stepDelay = 0;
                                                    // Only Gun1 gets its shot set. The others keep the
                                                    // pointer as EnemyGun leaves it, and tests use them
                                                    // as guns that never fire.
                                                    gun->shot = shot;
                                                }
                                                return root;
                                            });
        }
        for (const char* name : {"Burning", "fireExplosion", "fireExplosion_Large"}) {
            // As a std::string the name is compared with "Burning" by its text below; two char
            // pointers would be compared by address.
            const std::string effectName = name;
            qv::Resources::RegisterTemplate("Test/Effects/" + effectName, [effectName](qv::World& w, qv::Transform* parent) {
                qv::GameObject* root = w.CreateObject(effectName, parent);
                auto* effect = root->AddComponent<DeStructEffect>();
                effect->lifespan = effectName == "Burning" ? 0 : 1;
                // The probe sits beside the effect on the same object, so the pool's take reaches
                // both.
                root->AddComponent<EffectProbe>();
                return root;
            });
        }
    }

    void Step(int frames = 1) { runtime.RunFrames(frames); }
    // Adding 0.5 rounds to the nearest frame, so that a product just under a whole number does not
    // lose one: 1.9 s gives 114 frames.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Prepares the director and starts the first wave; steps until its ships are out.
    void StartBattle() {
        // Preparing comes before starting. The single step that follows brings the ships out, so
        // they are already one frame into their entry when this returns.
        director->PrepareEnemy();
        director->StartEmemys();
        Step();
    }
    // Lists ships by template number and not by formation: an Enemy3 comes before an Enemy5 even
    // if it stands later in the wave. Without a ship pool the list is empty.
    std::vector<EnemyController*> LiveShips() const {
        std::vector<EnemyController*> out;
        // PoolManager::Of takes a world that is not const; the cast lets this lookup stay a const
        // method.
        qv::SpawnPool* pool = qv::PoolManager::Of(const_cast<qv::World&>(world)).Find(EnemyController::POOL_NAME);
        if (pool == nullptr) return out;
        for (int n = 1; n <= EnemyTemplateMounts::TEMPLATE_COUNT; ++n) {
            for (qv::GameObject* go : pool->SpawnedInstances("Enemy" + std::to_string(n))) {
                out.push_back(go->GetComponent<EnemyController>());
            }
        }
        return out;
    }
    // The wave's ships in formation order (their ship sprite orders are 4k).
    std::vector<EnemyController*> ShipsInOrder() const {
        // Sorting by the hull's order restores the formation, since ship k draws at 4k.
        std::vector<EnemyController*> out = LiveShips();
        std::sort(out.begin(), out.end(), [](EnemyController* a, EnemyController* b) {
            return a->shipSprite->SortingOrder() < b->shipSprite->SortingOrder();
        });
        return out;
    }
    void DestroyGuns(EnemyController& ship) {
        // Works on a copy, because destroying a gun can change the ship's own list, and the last
        // one starts the ship's death. Refs to guns that are already gone give null and are
        // skipped.
        std::vector<qv::Ref<EnemyGun>> mounted = ship.lsCurrentEnemyGun;
        for (const qv::Ref<EnemyGun>& ref : mounted) {
            if (EnemyGun* gun = ref.Get()) gun->SetHP(0);
        }
    }
};

}  // namespace quelvar::enemy_test
