/*
 * Runs one pooled enemy ship from set-up to its return. SetDisplay mounts the guns and calls
 * OnSpawn, which works out the flight limits and starts the entry; after that each finished tween
 * starts the next through MoveTo. The ship ends in EnemyDie when its own hit points run out or in
 * DestroyEffect after its last gun, and both finish in ReturnToPool. Payment and clean-up sit in
 * OnDespawned, so they depend on the pool calling it. Guns are listed both here and with the
 * director, and the two lists must be kept in step.
 */
#include "game/battle/enemy/EnemyController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemy/DeStructEffect.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/enemy/EnemySeams.h"
#include "game/tables/ConfigManager.h"

namespace quelvar {
namespace {
constexpr float ENTRY_SECONDS = 2;
constexpr float DRIFT_SECONDS = 3;
constexpr float EXPLOSION_GAP_SECONDS = 0.5f;
constexpr float EXPLOSION_SPREAD = 0.3f;

qv::SpawnPool* Pool(const char* name) { return qv::PoolManager::Pools()[name]; }

// An empty std::function throws when called, so an unassigned sound is skipped here.
void Play(const std::function<void()>& sound) {
    if (sound) sound();
}
}  // namespace

void EnemyController::Awake() {
    enemyTransform = &transform();
    enemyObject = &gameObject();
    if (!shipSprite) shipSprite = gameObject().GetComponent<qv::SpriteRenderer>();
}

void EnemyController::Start() {
    // Scales the shake strengths once per object; a second run would compound, for example 0.4 at
    // rate 1.5 giving 0.6 and then 0.9.
    if (intensityScaled) return;
    intensityScaled = true;
    intensity_small *= EnemySeams::metrics.rate;
    intensity_large *= EnemySeams::metrics.rate;
}

void EnemyController::SetDisplay(const EnemyShipConfigRecord& record, int indexInWave, int crystalsPerGun,
                                 int pointsPerGun, int multiplier) {
    const std::vector<int> gunIds = record.GetGunidlist().value_or(std::vector<int>{});
    // Counts the listed guns, including those that fail to mount below; the payout, the explosion
    // count and the shake all go by it.
    gunCount = static_cast<int>(gunIds.size());
    rateDame = multiplier;
    numberCrystal = crystalsPerGun * gunCount;
    numberPoint = pointsPerGun * gunCount;

    lsCurrentEnemyGun.clear();
    if (qv::SpriteRenderer* sprite = shipSprite.Get()) sprite->SetSortingOrder(4 * indexInWave);
    enemyShipConfigRecord = record;
    Des = record.description;

    // Each gun gets an equal share of the hull, fraction dropped: 100 HP over 3 guns adds 33 to
    // each. The test avoids dividing by zero for a ship without guns.
    const int hpIncrease = gunCount > 0 ? static_cast<int>(static_cast<double>(record.HP) / gunCount) : 0;
    hp = 0;
    qv::SpawnPool* gunPool = Pool(EnemyGun::POOL_NAME);
    for (int i = 0; i < gunCount; ++i) {
        const GunConfigRecord* gunRecord =
            ConfigManager::gunConfig ? ConfigManager::gunConfig->GetRecord(gunIds[static_cast<std::size_t>(i)]) : nullptr;
        if (gunRecord == nullptr) {
            qv::Log::Error("[EnemyController] No gun record " + std::to_string(gunIds[static_cast<std::size_t>(i)]) +
                           " for " + record.description);
            continue;
        }
        qv::Transform* mount = i < static_cast<int>(posGuns.size()) ? posGuns[static_cast<std::size_t>(i)].Get() : nullptr;
        if (mount == nullptr) {
            qv::Log::Error("[EnemyController] " + record.description + " has no mount point " + std::to_string(i));
            continue;
        }
        // The record's description is the template name, so it must match a name the pool was
        // given.
        qv::GameObject* gunObject = gunPool != nullptr ? gunPool->Spawn(gunRecord->description) : nullptr;
        EnemyGun* gun = gunObject != nullptr ? gunObject->GetComponent<EnemyGun>() : nullptr;
        if (gun == nullptr) continue;  // the pool has logged a missing template
        mount->SetLocalScale(qv::Vector3::One());
        gunObject->transform().SetParent(mount, false);
        gunObject->transform().SetLocalPosition(qv::Vector3::Zero());
        gunObject->transform().SetLocalScale(qv::Vector3::One());
        gun->SetDisplay(*gunRecord, this, indexInWave, hpIncrease, rateDame);
        gun->isDestroy = false;
        lsCurrentEnemyGun.push_back(gun);
        if (EnemyRateController* director = EnemyRateController::instance()) director->OnAddEnemyGun(gun);
        hp += gunRecord->hp;
    }
    // Until here hp held the sum of the guns' own hit points. With HP 90 and two guns of 20, the
    // hull ends at 90 + 2 * 40 = 170, while each gun holds 45 + 20 = 65.
    hp = record.HP + 2 * hp;

    const float scale = EnemySeams::metrics.scaleRatioWidth;
    transform().SetLocalScale(qv::Vector3::One() * scale);
    OnSpawn();
}

// Sets the flight limits from screen and sprite size. A screen of 800 by 1300 and a sprite of 2 by
// 2 give height 13 - 1 = 12 and width 8 - 1 = 7; the ship then starts at y 12 and drifts within x
// -3.5 to 3.5.
void EnemyController::OnSpawn() {
    effDestroyGun.clear();
    qv::Vector2 size{0, 0};
    if (const qv::SpriteRenderer* sprite = shipSprite.Get()) {
        const qv::Rect bounds = sprite->Bounds();
        size = {bounds.width, bounds.height};
    }
    const EnemyBattleMetrics& m = EnemySeams::metrics;
    height = 0.01f * static_cast<float>(m.screenHeight) - 0.5f * size.y;
    width = 0.01f * static_cast<float>(m.screenWidth) - 0.5f * size.x;
    rangeMove_1 = {-0.5f * width, 0.5f * width};
    if (gunCount > 3) {
        // Ships with more than 3 guns keep to a thin band: at height 12 between 4.5 and 4, where
        // the others roam from 0 to 6.
        rangeMove_2 = {0.5f * height - 0.125f * height, 0.5f * height - height / 6};
    } else {
        rangeMove_2 = {0, 0.5f * height};
    }
    transform().SetLocalPosition({0, height, 0});
    MoveTo(RandomDriftPoint(), ENTRY_SECONDS, true);
}

qv::Vector3 EnemyController::RandomDriftPoint() const {
    const float x = qv::Random::Range(rangeMove_1.x, rangeMove_1.y);
    const float y = qv::Random::Range(rangeMove_2.x, rangeMove_2.y);
    return {x, y, 0};
}

void EnemyController::MoveTo(qv::Vector3 target, float seconds, bool startShooting) {
    // The callback holds a Ref rather than this, so a ship destroyed during the tween is seen as
    // null and not touched.
    qv::Ref<EnemyController> self = this;
    qv::Tween::LocalMove(transform(), target, seconds)
        .SetEase(qv::Ease::InOutSine)
        .OnComplete([self, startShooting] {
            EnemyController* ship = self.Get();
            if (ship == nullptr) return;
            if (startShooting) {
                ship->OnStartShoot();
            } else {
                ship->OnCompleteMove();
            }
        });
}

void EnemyController::OnStartShoot() {
    isStart = true;
    if (EnemyRateController* director = EnemyRateController::instance()) director->posDropItem = &transform();
    for (const qv::Ref<EnemyGun>& ref : lsCurrentEnemyGun) {
        if (EnemyGun* gun = ref.Get()) gun->StartShoot();
    }
    MoveTo(RandomDriftPoint(), DRIFT_SECONDS, false);
}

void EnemyController::OnCompleteMove() { MoveTo(RandomDriftPoint(), DRIFT_SECONDS, false); }

void EnemyController::SetHP(int value) {
    // Also false once the ship is back in its pool, so late hits cannot kill it twice.
    if (!isStart) return;
    hp = value;
    if (hp <= 0) EnemyDie();
}

// Called from the gun's SetHP while the gun is still attached, so its parent is the mount the
// burning mark needs. Returning the gun to its pool is left to the caller.
void EnemyController::OnUpdateGunDestroy(EnemyGun* gun) {
    auto found = std::find_if(lsCurrentEnemyGun.begin(), lsCurrentEnemyGun.end(),
                              [gun](const qv::Ref<EnemyGun>& ref) { return ref.Get() == gun; });
    if (found != lsCurrentEnemyGun.end()) lsCurrentEnemyGun.erase(found);
    if (EnemyRateController* director = EnemyRateController::instance()) {
        director->OnRomoveEnemyGun(gun, static_cast<int>(posGuns.size()));
    }
    qv::SpawnPool* effects = Pool(DeStructEffect::POOL_NAME);
    if (effects != nullptr) {
        qv::Transform* mount = gun->transform().Parent();
        qv::GameObject* burning = effects->Spawn("Burning", mount);
        if (burning != nullptr) {
            burning->transform().SetLocalPosition(qv::Vector3::Zero());
            burning->transform().SetLocalScale(qv::Vector3::One());
            effDestroyGun.push_back(&burning->transform());
            effects->Spawn("fireExplosion", burning->transform().Position(), 0);
        }
    }
    Play(EnemySeams::smallExplosion);
    if (lsCurrentEnemyGun.empty()) {
        // Restarted under one name so that two end sequences do not run side by side.
        StopRoutine(DESTROY_ROUTINE);
        StartRoutine(DESTROY_ROUTINE, DestroyEffect());
    }
}

void EnemyController::ShakeByGunCount() const {
    if (gunCount < 3 || !EnemySeams::shakeCamera) return;
    EnemySeams::shakeCamera(gunCount == 3 ? 0.6f : 1.0f, intensity_large);
}

void EnemyController::EnemyDie() {
    // OndestroyGun does not report back to the ship, so the list stays unchanged while it is
    // walked.
    for (const qv::Ref<EnemyGun>& ref : lsCurrentEnemyGun) {
        EnemyGun* gun = ref.Get();
        if (gun == nullptr) continue;
        if (EnemyRateController* director = EnemyRateController::instance()) {
            director->OnRomoveEnemyGun(gun, static_cast<int>(posGuns.size()));
        }
        gun->OndestroyGun();
    }
    lsCurrentEnemyGun.clear();
    if (gunCount < 3) {
        Play(EnemySeams::smallExplosion);
    } else {
        Play(EnemySeams::largeExplosion);
        ShakeByGunCount();
    }
    if (qv::SpawnPool* effects = Pool(DeStructEffect::POOL_NAME)) {
        effects->Spawn("fireExplosion_Large", transform().Position(), 0);
    }
    ReturnBurningMarks();
    ReturnToPool();
}

// Two guns give 1 explosion, three give 2, five give 3. The wait falls only between explosions, so
// the ship goes back together with the last one: at once, after 0.5 s or after 1 s.
qv::Routine EnemyController::DestroyEffect() {
    const int explosions = gunCount < 3 ? 1 : (gunCount == 3 ? 2 : 3);
    for (int i = 0; i < explosions; ++i) {
        // Read again on each pass, since the ship keeps drifting between explosions.
        const qv::Vector3 at = transform().Position();
        const float x = qv::Random::Range(at.x + EXPLOSION_SPREAD, at.x - EXPLOSION_SPREAD);
        const float y = qv::Random::Range(at.y + EXPLOSION_SPREAD, at.y - EXPLOSION_SPREAD);
        if (qv::SpawnPool* effects = Pool(DeStructEffect::POOL_NAME)) {
            effects->Spawn("fireExplosion_Large", qv::Vector3{x, y, 0}, 0);
        }
        Play(gunCount < 3 ? EnemySeams::smallExplosion : EnemySeams::largeExplosion);
        if (i + 1 < explosions) co_await qv::WaitForSeconds(EXPLOSION_GAP_SECONDS);
    }
    if (gunCount > 2) ShakeByGunCount();
    ReturnBurningMarks();
    ReturnToPool();
}

void EnemyController::ReturnBurningMarks() {
    qv::SpawnPool* effects = Pool(DeStructEffect::POOL_NAME);
    for (const qv::PooledRef<qv::Transform>& ref : effDestroyGun) {
        qv::Transform* mark = ref.Get();
        if (mark == nullptr) continue;
        // Detached first, or the mark would go back to its pool still a child of this ship's
        // mount.
        mark->SetParent(nullptr, true);
        if (effects != nullptr && effects->IsSpawned(&mark->gameObject())) effects->Despawn(&mark->gameObject());
    }
    effDestroyGun.clear();
}

void EnemyController::ReleaseParts() {
    for (const qv::Ref<EnemyGun>& ref : lsCurrentEnemyGun) {
        EnemyGun* gun = ref.Get();
        if (gun == nullptr || gun->isDestroy) continue;
        if (EnemyRateController* director = EnemyRateController::instance()) {
            director->OnRomoveEnemyGun(gun, static_cast<int>(posGuns.size()));
        }
        gun->OndestroyGun();
    }
    lsCurrentEnemyGun.clear();
    ReturnBurningMarks();
}

void EnemyController::ReturnToPool() {
    qv::SpawnPool* pool = Pool(POOL_NAME);
    if (pool != nullptr && pool->IsSpawned(&gameObject())) pool->Despawn(&gameObject());
}

void EnemyController::OnDespawned() {
    // Comes first so that no tween callback starts another leg on a ship in the pool.
    qv::Tweens::Cancel(&gameObject());
    // Only a ship the pool takes back at its cap still carries guns or marks.
    ReleaseParts();
    if (EnemySeams::updatePoint) EnemySeams::updatePoint(numberPoint);
    if (numberCrystal > 0 && EnemySeams::dropPickup) {
        EnemySeams::dropPickup("crystal", numberCrystal, transform().Position());
    }
    // Parked only after the payout, because the crystals drop where the ship was.
    transform().SetLocalPosition({0, height, 0});
    isStart = false;
}

}  // namespace quelvar
