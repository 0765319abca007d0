// The ship's start, arming, pickups, score and crystals.
#include "game/battle/player/BasePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/BulletEnemyPool.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/BaseBulletPlayer.h"
#include "game/battle/player/ConvoyShip.h"
#include "game/battle/player/ItemPickup.h"
#include "game/battle/player/ProtectedSat.h"
#include "game/battle/player/TouchDetectMoveShip.h"
#include "game/battle/ui/InGameView.h"
#include "game/profile/DataManager.h"
#include "game/tables/ConfigManager.h"

namespace quelvar {
namespace {
// Falls back to 1 so that a missing or zero ratio cannot shrink distances to nothing.
float ScaleHeight() {
    const BattleHost* host = BattleHost::Current();
    return host != nullptr && host->scaleRatioHeight > 0 ? host->scaleRatioHeight : 1;
}
SoundManager* Sound() { return SoundManager::FindInstance(); }
DataManager* Data() { return DataManager::FindInstance(); }
}  // namespace

void BasePlayer::Awake() {
    tfPlayer = &transform();
    effShipBurn1.Reset();
    effShipBurn2.Reset();
    isDead = false;
    isReborn = false;
    if (qv::ParticleSystem* shield = parShield.Get()) {
        shield->sortingLayerName = "bullet";
        shield->sortingOrder = 1;
    }
    // Both distances are multiplied in place, as are the particle sizes and speeds below, so this
    // may run only once per ship.
    disBombStep *= ScaleHeight();
    disProtectedSat *= BattleHost::WidthScale();
    const float scale = BattleHost::WidthScale();
    for (qv::ParticleSystem* particles : gameObject().GetComponentsInChildren<qv::ParticleSystem>(true)) {
        particles->startSize *= scale;
        particles->startSpeed *= scale;
        particles->sortingLayerName = "Player";
        particles->sortingOrder = 0;
    }
}

void BasePlayer::OnDestroy() {
    if (BulletEnemyPool* pool = BulletEnemyPool::Current()) {
        // The test is cleared only if it still points at this ship's hit point; one set up by
        // another ship stays.
        if (pool->shipTest.hitPoint == posHp) pool->shipTest = {};
    }
}

// Works in two stages. The figures, the bars, the bullet test and the enemy pools are set up at
// once; the weapons and the waves wait for the end of the two-second fly-in, whose callback goes
// on to SetupSkipWave or OnEnemyStart.
void BasePlayer::StartGame(int idShip, InGameView* inGameView_) {
    currentPoint = 0;
    inGameView = inGameView_;
    const int screenHeight = qv::Screen::Height();
    // The ship starts below its battle position: on a screen 1024 pixels high it flies from y =
    // -10.24 up to about -3.07.
    transform().SetPosition({0, -0.01f * static_cast<float>(screenHeight), 0});
    transform().SetLocalScale(qv::Vector3::One() * BattleHost::WidthScale());
    shipID = idShip;
    dicBullet.clear();
    if (const PlayerShipConfigRecord* record =
            ConfigManager::playerShipConfig ? ConfigManager::playerShipConfig->GetRecord(idShip) : nullptr) {
        configShip = *record;
    } else {
        // The start goes on after a missing record, with whatever configShip already holds.
        qv::Log::Error("[BasePlayer] No ship record " + std::to_string(idShip));
    }
    const BattleHost* host = BattleHost::Current();
    const int medalHP = host != nullptr ? host->medalHP : 0;
    // The medal bonus is a percentage of the record's hit points, rounded toward zero: 150 with a
    // medal value of 15 gives 22.5, so 22 are added and hp becomes 172.
    const double bonus = static_cast<double>(configShip.hp) * medalHP / 100.0;
    hp = configShip.hp + static_cast<int>(std::trunc(bonus));
    ShowHpBar(1);
    // Adding zero leaves the score alone but refreshes its label; UpdateCrystal(0) below does the
    // same for the crystals.
    UpdatePoint(0);
    currentCrystal = 0;
    UpdateCrystal(0);
    HookBulletTest();
    // Asked for before the fly-in, so the pools can start filling while the ship is still on its
    // way.
    if (EnemyRateController* waves = EnemyRateController::FindInstance()) waves->PrepareEnemy();
    const DataManager* data = Data();
    skipWave = data != nullptr && static_cast<bool>(data->isSkipWave);
    // The tween can finish after the ship is gone, so its callback holds a Ref and checks it
    // instead of using this.
    qv::Ref<BasePlayer> self = this;
    qv::Tween::Move(transform(), {0, -0.003f * static_cast<float>(screenHeight), 0}, 2)
        .SetEase(qv::Ease::InOutSine)
        .OnComplete([self] {
            BasePlayer* ship = self.Get();
            if (ship == nullptr) return;
            if (ship->skipWave) ship->SetupSkipWave();
            else ship->OnEnemyStart();
        });
    if (qv::ParticleSystem* shield = parShield.Get()) shield->emission.enabled = false;
    if (qv::ParticleSystem* bomb = parBomb.Get()) bomb->gameObject().SetActive(false);
    isActiveShield = false;
    Settup();
}

// Connects the enemy bullet pool to this ship. The pool keeps these callbacks, so they hold a Ref
// and do nothing once the ship is gone.
void BasePlayer::HookBulletTest() {
    BulletEnemyPool* pool = BulletEnemyPool::Current();
    if (pool == nullptr) return;
    qv::Ref<BasePlayer> self = this;
    // A ship without its own hit point is tested at its root transform.
    pool->shipTest.hitPoint = posHp ? posHp : tfPlayer;
    pool->shipTest.fit = [self](EnemyBulletShipTest& test) {
        if (const BasePlayer* ship = self.Get()) ship->FitBulletTest(test);
    };
    pool->shipTest.hitTest = [self](EnemyBulletRef bullet, float distance) {
        if (BasePlayer* ship = self.Get()) ship->TestEnemyBullet(bullet, distance);
    };
    pool->shipTest.isGameStart = [] { return BattleHost::isGameStart; };
}

// Arms the ship first and starts the waves after that. One source of weapons is used: a solo
// weapon goes before the full set, and the full set before the record's default list.
void BasePlayer::OnEnemyStart() {
    const DataManager* data = Data();
    if (soloWeaponId > 0) {
        ArmSoloWeapon();
    } else if (data != nullptr && data->isFullWeapon) {
        GetFullWeapon();
    } else if (auto ids = configShip.GetBulletiddefaultlist()) {
        for (int id : *ids) {
            if (const PlayerBulletConfigRecord* record =
                    ConfigManager::playerBulletConfig ? ConfigManager::playerBulletConfig->GetRecord(id) : nullptr) {
                GetWeapon(*record);
            }
        }
    }
    if (!isSetTouch) {
        if (InGameView* view = inGameView.Get()) {
            if (TouchDetectMoveShip* drag = view->touchDetectMove.Get()) drag->SetUp(transform());
        }
    }
    if (EnemyRateController* waves = EnemyRateController::FindInstance()) waves->StartEmemys();
    if (data != nullptr && data->isConvoyShip) {
        if (qv::GameObject* convoy = qv::Resources::Instantiate("Player/Ship/ConvoyShip")) {
            convoyShip_ = convoy;
            if (ConvoyShip* escort = convoy->GetComponent<ConvoyShip>()) {
                // Setup takes no ship, so mainShip has to be assigned before the call; the same
                // holds for the satellites below.
                escort->mainShip = &transform();
                escort->Setup();
            }
        }
    }
    if (data != nullptr && data->isProtectedSat) {
        if (qv::GameObject* sat = qv::Resources::Instantiate("Player/Ship/ProtectedSat")) {
            protectedSat_ = sat;
            if (ProtectedSat* holder = sat->GetComponent<ProtectedSat>()) {
                satellites = holder;
                holder->mainShip = &transform();
                holder->Setup();
                // The callback keeps its own Ref, so a bullet arriving after the satellites are
                // gone is ignored.
                protectedSatComponent = [held = satellites](EnemyBulletRef bullet) {
                    if (ProtectedSat* s = held.Get()) s->DetroyEnemyBullet(bullet);
                };
            }
        }
    }
}

// Loads the weapon template by the record's name as a child of the ship and arms it at level 1. On
// a failure nothing enters dicBullet, which is how callers can tell.
void BasePlayer::GetWeapon(const PlayerBulletConfigRecord& record) {
    qv::GameObject* gun = qv::Resources::Instantiate("Player/Gun/" + record.name, &transform());
    if (gun == nullptr) return;  // logged by the resources
    gun->transform().SetLocalPosition({0, 0, 0});
    gun->transform().SetLocalScale(qv::Vector3::One());
    BaseBulletPlayer* weapon = gun->GetComponent<BaseBulletPlayer>();
    if (weapon == nullptr) {
        qv::Log::Error("[BasePlayer] Weapon template " + record.name + " has no weapon component");
        return;
    }
    weapon->SetDisplay(record, lsPosGun);
    // A second call for the same id replaces this entry but does not remove the earlier weapon
    // object, so OnGetItem looks the id up first.
    dicBullet[record.id] = weapon;
}

void BasePlayer::ArmSoloWeapon() {
    const PlayerBulletConfigRecord* record =
        ConfigManager::playerBulletConfig ? ConfigManager::playerBulletConfig->GetRecord(soloWeaponId) : nullptr;
    if (record == nullptr) {
        qv::Log::Error("[BasePlayer] No weapon record " + std::to_string(soloWeaponId));
        return;
    }
    GetWeapon(*record);
    auto it = dicBullet.find(record->id);
    if (it == dicBullet.end()) return;
    // Counting starts at 1 because SetDisplay has already given the first level. A wanted level of
    // 3 with linemax 5 means two raises; a wanted level of 9 is cut to 5 and means four.
    for (int level = 1; level < std::min(soloWeaponLevel, record->linemax); ++level) {
        if (BaseBulletPlayer* weapon = it->second.Get()) weapon->InCreaseBullet();
    }
}

// Arms the default weapons, then the rest of the ship's list, each raised linemax - 1 times; a
// linemax of 0 or 1 means no raise.
void BasePlayer::GetFullWeapon() {
    auto arm = [this](int id) {
        const PlayerBulletConfigRecord* record =
            ConfigManager::playerBulletConfig ? ConfigManager::playerBulletConfig->GetRecord(id) : nullptr;
        if (record == nullptr) return;
        GetWeapon(*record);
        auto it = dicBullet.find(id);
        if (it == dicBullet.end()) return;
        for (int level = 1; level < record->linemax; ++level) {
            if (BaseBulletPlayer* weapon = it->second.Get()) weapon->InCreaseBullet();
        }
    };
    if (auto ids = configShip.GetBulletiddefaultlist()) {
        for (int id : *ids) arm(id);
    }
    if (auto ids = configShip.GetBulletidlist()) {
        for (int id : *ids) {
            // An id that is in both lists was armed above; arming it again would put a second copy
            // on the ship.
            if (dicBullet.count(id) == 0) arm(id);
        }
    }
}

// An idBullet of -1 means the shield and needs no weapon record. An id without a record changes no
// weapon, yet the item is still told it was taken.
void BasePlayer::OnGetItem(ItemBullet& item) {
    if (SoundManager* sound = Sound()) sound->PlayerGetItem();
    if (item.idBullet == -1) {
        ActiveShieldItem();
    } else if (const PlayerBulletConfigRecord* record = ConfigManager::playerBulletConfig
                                                            ? ConfigManager::playerBulletConfig->GetRecord(item.idBullet)
                                                            : nullptr) {
        auto held = dicBullet.find(item.idBullet);
        // An entry can outlive its weapon object, so an empty Ref counts as not held and the
        // weapon is created anew.
        if (held == dicBullet.end() || !held->second) {
            GetWeapon(*record);
        } else if (BaseBulletPlayer* weapon = held->second.Get()) {
            // A weapon with linemax 1 has no further level and is not a one-shot, so picking it up
            // again changes nothing.
            if (record->linemax >= 2) weapon->InCreaseBullet();
            else if (record->linemax == 0) weapon->ReFire();
        }
    }
    item.OnPlayerGot();
}

void BasePlayer::OnGetCrystal(ItemCrystal& item) {
    if (SoundManager* sound = Sound()) sound->PlayerGetItem();
    UpdateCrystal(item.numberCrystal);
    item.OnPlayerGot();
}

// Hands the item's hit points to the overload that takes a number, then lets the item finish its
// pickup.
void BasePlayer::OnGetHP(ItemHP& item) {
    if (SoundManager* sound = Sound()) sound->PlayerGetItem();
    OnGetHP(item.hp);
    item.OnPlayerGot();
}

void BasePlayer::UpdatePoint(int point) {
    currentPoint = currentPoint + point;
    if (InGameView* view = inGameView.Get()) view->UpdatelabelScore(currentPoint);
}

// The gain goes into the player's data at once, not at the end of the battle. currentCrystal
// counts this battle only, while the label shows the overall total: 500 owned and 20 picked up
// shows 520. Without a DataManager the label shows 0.
void BasePlayer::UpdateCrystal(int crystal) {
    currentCrystal = currentCrystal + crystal;
    DataManager* data = Data();
    if (data != nullptr) data->playerData.Crystal = data->playerData.Crystal + crystal;
    if (InGameView* view = inGameView.Get()) view->UpdatelabelCrystal(data != nullptr ? static_cast<int>(data->playerData.Crystal) : 0);
}

void BasePlayer::ShowHpBar(float ratio) {
    if (InGameView* view = inGameView.Get()) view->UpdateSliderHP(ratio);
}

// Without an "Effects" pool the explosion is skipped.
void BasePlayer::OnDead() {
    if (qv::SpawnPool* effects = qv::PoolManager::Pools()["Effects"]) {
        effects->Spawn("fireExplosion", transform().Position(), 0);
    }
}

// Entries stay in dicBullet while switched off, so switching on again brings back the same weapon
// objects without arming them anew.
void BasePlayer::SetWeaponsActive(bool active) {
    for (auto& [id, weapon] : dicBullet) {
        if (BaseBulletPlayer* w = weapon.Get()) w->gameObject().SetActive(active);
    }
}

}  // namespace quelvar
