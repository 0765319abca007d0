#pragma once
// A volley gun on one mount point: every weaponFireRate seconds it fires
// bulletCount straight bullets from its weapon's pool, spaced over
// bulletSpacing and fanned over bulletSpread (radians) about its aim, which
// is straight up. Bullet 0 starts on the right and flies tilted right; the
// last starts on the left, tilted left: a fan that opens outward.
//
// Timeline from SetUp at t = 0: the first volley at t = weaponFireRate, then
// one every weaponFireRate. A one-shot form falls silent after its volley
// (isNoFire) until Refire fires one more at once. A deactivated form (the
// ship awaiting its revive) neither counts down nor fires.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/SpawnPool.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "game/tables/PlayerBulletConfig.h"

namespace quelvar {

class BulletLineForm : public qv::Behaviour {
public:
    int bulletCount = 0;
    float bulletSpread = 0;
    float bulletSpacing = 0;
    float bulletRandomness = 0;
    float bulletSpeed = 0;
    float weaponFireRate = 0;
    bool pingPongSpread = false;
    float bulletSpreadPingPongMin = 0, bulletSpreadPingPongMax = 0, spreadPingPongSpeed = 1;
    int numberPreload = 4;
    bool autoFire = true;
    bool oneShot = false;
    qv::Color bulletColour = qv::Color::White();
    float aimAngle = 0;
    float coolDown = 0;
    float bulletSpreadInitial = 0, bulletSpreadIncrement = 0;
    float bulletSpacingInitial = 0, bulletSpacingIncrement = 0;
    bool isStart = false;
    qv::Ref<qv::Transform> gunPoint;
    PlayerBulletConfigRecord playerBulletConfigRecord;
    bool isNoFire = false;

    // The preset's values; presets override it and then run this one.
    virtual void SetUpBulletForm() {}
    void SetUp(const PlayerBulletConfigRecord& record, qv::Transform* gunPoint_);
    void Refire();
    void ShootGuns();

    void Update() override;

private:
    void EnsureBulletPool();
    float pingPongTime = 0;
    qv::Ref<qv::SpawnPool> bulletPool;
};

// --- presets ---

struct BulletLinePreset {
    int count;
    float spacing, spread, speed, fireRate;
    float randomness = 0;
    int preload = 4;
    bool oneShot = false;
};

template <const BulletLinePreset& P>
class BulletLineFormPreset : public BulletLineForm {
public:
    void SetUpBulletForm() override {
        bulletCount = P.count;
        bulletSpacing = P.spacing;
        bulletSpread = P.spread;
        bulletSpeed = P.speed;
        weaponFireRate = P.fireRate;
        bulletRandomness = P.randomness;
        numberPreload = P.preload;
        oneShot = P.oneShot;
        BulletLineForm::SetUpBulletForm();
    }
};

namespace line_presets {
inline constexpr BulletLinePreset FORM_1{2, 0.8f, 0, 10, 0.2f};
inline constexpr BulletLinePreset FORM_2{2, 0.1f, 0.1f, 10, 0.2f};
inline constexpr BulletLinePreset FORM_3{1, 0.05f, 0.2f, 10, 0.2f};
inline constexpr BulletLinePreset FORM_4{2, 0.95f, 0.1f, 2, 1, 0, 4};
inline constexpr BulletLinePreset RANDOM_3{10, 0.5f, 0.65f, 2, 1.5f, 0.65f, 10, true};
inline constexpr BulletLinePreset TRINITY_2{2, 0.85f, 0.1f, 10, 1.7f};
inline constexpr BulletLinePreset MIRAGE_2{2, 0.13f, 0.24f, 15, 0.06f, 1};
inline constexpr BulletLinePreset SHOGUN_2{1, 0.05f, 0.6f, 12, 0.15f};
}  // namespace line_presets

class BulletlineForm_1 : public BulletLineFormPreset<line_presets::FORM_1> {};
class BulletlineForm_2 : public BulletLineFormPreset<line_presets::FORM_2> {};
class BulletlineForm_3 : public BulletLineFormPreset<line_presets::FORM_3> {};
class BulletlineForm_4 : public BulletLineFormPreset<line_presets::FORM_4> {};
class BulletLineFormRandom_3 : public BulletLineFormPreset<line_presets::RANDOM_3> {};
class BulletTrinityLineForm_2 : public BulletLineFormPreset<line_presets::TRINITY_2> {};
class MirageLineForm_2 : public BulletLineFormPreset<line_presets::MIRAGE_2> {};
class ShogunLineForm_2 : public BulletLineFormPreset<line_presets::SHOGUN_2> {};

}  // namespace quelvar
