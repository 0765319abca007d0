/*
 * Fires three kinds of straight upward laser beam from a ship's gun mount. Each fixed step casts a
 * ray from the mount, ends the beam at what it meets and damages that target when the beam's own
 * timer ticks; the frame updates only keep the drawn beam on the moving ship. BulletLazerLine and
 * TrinityLazerLine grow wider and stronger with indexWidth and stay dark while it is 0, whereas
 * BulletLazerRandom4 has a fixed strength and fires in timed bursts. SetUp scales the size fields
 * in place, so it must run once per beam and before any firing.
 */
#include "game/battle/player/BulletLazer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/base/SoundManager.h"
#include "game/battle/player/LineControllers.h"
#include "game/battle/player/WeaponMetrics.h"

namespace quelvar {
namespace {
constexpr qv::Vector2 UP{0, 1};

// World position of the first gun point, or the weapon's own position if it has none or the point
// is gone.
qv::Vector3 MountOf(const BaseBulletPlayer& weapon) {
    const qv::Transform* point = weapon.lsGunPoint.empty() ? nullptr : weapon.lsGunPoint[0].Get();
    return point != nullptr ? point->Position() : weapon.transform().Position();
}

// Copies a local position, so the weapon lands on the mount only if both hang under the same
// parent.
void PlaceOnMount(BaseBulletPlayer& weapon) {
    const qv::Transform* point = weapon.lsGunPoint.empty() ? nullptr : weapon.lsGunPoint[0].Get();
    if (point != nullptr) weapon.transform().SetLocalPosition(point->LocalPosition());
}

SoundManager* Sound() { return SoundManager::FindInstance(); }
}  // namespace

// The caller passes the damage of one tick; it reaches only the collider the ray reports. With the
// mount at (1, 2) and a reach of 10, a target at y = 7 ends the beam at (1, 7), and a miss draws
// it up to (1, 12).
BeamStepResult StepStraightBeam(LaserBeam& beam, qv::Vector3 mount, int damage) {
    const float reach = beam.Reach();
    const BeamRay ray = CastBeam(mount, UP, reach, static_cast<std::uint32_t>(beam.layerMask));
    // A miss returns before Tick is called, so the damage timer advances only while the beam
    // touches something.
    if (ray.collider == nullptr) {
        beam.HideEffect();
        beam.SetEnd({mount.x, mount.y + reach, mount.z});
        return BeamStepResult::Miss;
    }
    // Only the height comes from the hit point; keeping the mount's x and z holds the beam
    // vertical.
    const qv::Vector3 end{mount.x, ray.point.y, mount.z};
    beam.SetEnd(end);
    beam.ShowEffect(end);
    if (!beam.Tick(qv::Time::FixedDeltaTime())) return BeamStepResult::Hit;
    BeamDamage(ray.collider->gameObject(), damage);
    return BeamStepResult::Tick;
}

// ------------------------------------------------------------ BulletLazerLine

void BulletLazerLine::SetUp() {
    MarkWeaponFull(*this);
    LoopUV /= weapon_metrics::ScaleHeight();
    width *= weapon_metrics::ScaleWidth();
    sizeEffect *= weapon_metrics::ScaleWidth();
    height = weapon_metrics::ScreenHeight();
    // The callback holds a reference that it checks on each call rather than a bare this, so an
    // event arriving after the beam is gone does nothing.
    qv::Ref<BulletLazerLine> self = this;
    idle.Subscribe(world(), [self](int indexMove) {
        if (BulletLazerLine* beam = self.Get()) beam->OnPlayerMove(indexMove);
    });
    SetWidth(width);
    SetLayer("Player", 0);
    PlaceOnMount(*this);
    Glow(false);
    HideEffect();
    for (qv::ParticleSystem* p : {particalEffect_1.Get(), particalEffect_2.Get()}) {
        if (p == nullptr) continue;
        p->sortingLayerName = "bullet";
        p->sortingOrder = 2;
    }
    SetTiling(ScaleTextureX * LoopUV);
    Collapse(Mount());
}

// Takes the new level and caps it at linemax. With linemax 5, level 7 gives indexWidth 5 and the
// glow but no sound, which plays only for levels 1 to 5. Level 0 or less lets Update fold the beam
// away.
void BulletLazerLine::OnPlayerMove(int indexMove) {
    const int top = playerBulletConfigRecord.linemax;
    indexWidth = std::min(indexMove, top);
    if (indexMove > 0 && indexMove <= top) {
        if (SoundManager* sound = Sound()) sound->PlayerLazerLine();
    }
    if (indexMove > 0) Glow(true);
    if (qv::ParticleSystem* glow = particalStart.Get()) glow->startSize = sizeEffect * width * indexWidth + 2;
    SizeHitParticles();
    SetWidth(width * static_cast<float>(indexWidth));
}

void BulletLazerLine::SizeHitParticles() {
    // For example, sizeEffect 1, width 0.5 and level 3 give a base of 1.5, hence sizes of 2.9 and
    // 3.5.
    const float base = sizeEffect * width * static_cast<float>(indexWidth);
    if (qv::ParticleSystem* p = particalEffect_1.Get()) p->startSize = base + 1.4f;
    if (qv::ParticleSystem* p = particalEffect_2.Get()) p->startSize = base + 2;
}

int BulletLazerLine::TickDamage() const {
    // The medal bonus is applied to one line's damage before the level multiplies it: 4 after the
    // bonus at level 3 makes 12 a tick.
    return indexWidth * weapon_metrics::WithMedalAttack(playerBulletConfigRecord.damage);
}

qv::Vector3 BulletLazerLine::Mount() const { return MountOf(*this); }

void BulletLazerLine::Update() {
    if (indexWidth <= 0) {
        Glow(false);
        HideEffect();
        // Repeated every frame, so that the folded beam keeps to the mount while the ship moves.
        Collapse(Mount());
        return;
    }
    const qv::Vector3 mount = Mount();
    // posYogrin shifts only the drawn start; FixedUpdate casts its ray from the unshifted mount.
    SetStart({mount.x, mount.y + posYogrin, mount.z});
}

void BulletLazerLine::FixedUpdate() {
    if (indexWidth <= 0) return;
    if (StepStraightBeam(*this, Mount(), TickDamage()) != BeamStepResult::Miss) SizeHitParticles();
    Scroll(false);
}

void BulletLazerLine::OnDisable() { HideEffect(); }
void BulletLazerLine::OnDestroy() { idle.Unsubscribe(); }

// ------------------------------------------------------------ BulletLazerRandom4

void BulletLazerRandom4::SetUp() {
    width *= weapon_metrics::ScaleWidth();
    widthRatio = weapon_metrics::ScaleWidth();
    heightRatio = weapon_metrics::ScaleHeight();
    LoopUV *= weapon_metrics::ScaleHeight();
    height = weapon_metrics::ScreenHeight();
    SetWidth(width);
    SetLayer("player", 18);
    // The burst begins with the setup itself, without waiting for a ReFire.
    isStart = true;
    timecount = 0;
    Glow(false);
    if (qv::ParticleSystem* glow = particalStart.Get()) {
        glow->sortingLayerName = "player";
        glow->sortingOrder = 19;
    }
    TakeHitEffect(nameEffect, "bullet", 2);
    SetTiling(ScaleTextureX * LoopUV);
    Collapse(Mount());
    MarkWeaponFull(*this);
}

// Called during a burst, this restarts the full limitTime instead of adding to what is left.
void BulletLazerRandom4::ReFire() {
    isStart = true;
    timecount = 0;
}

int BulletLazerRandom4::TickDamage() const { return weapon_metrics::WithMedalAttack(playerBulletConfigRecord.damage); }

qv::Vector3 BulletLazerRandom4::Mount() const { return MountOf(*this); }

void BulletLazerRandom4::Update() {
    // While firing, only the start follows the ship here and FixedUpdate sets the end. Once the
    // burst is over, every frame hides the effects and folds the beam.
    if (isStart) {
        SetStart(Mount());
        return;
    }
    HideEffect();
    Glow(false);
    Collapse(Mount());
}

void BulletLazerRandom4::FixedUpdate() {
    if (!isStart) return;
    Glow(true);
    StepStraightBeam(*this, Mount(), TickDamage());
    Scroll(false);
    // Counted after the beam's step, so the step that reaches limitTime still hits. A limit of 1 s
    // at 0.02 s a step gives about 50 steps.
    timecount += qv::Time::FixedDeltaTime();
    if (timecount >= limitTime) isStart = false;
}

void BulletLazerRandom4::OnDisable() { HideEffect(); }
// Gives back the hit effect that SetUp took; BulletLazerLine takes none and so has nothing to
// return.
void BulletLazerRandom4::OnDestroy() { ReturnHitEffect(); }

// ------------------------------------------------------------ TrinityLazerLine

void TrinityLazerLine::SetUp() {
    width *= weapon_metrics::ScaleWidth();
    sizeEffect *= weapon_metrics::ScaleWidth();
    widthRatio = weapon_metrics::ScaleWidth();
    heightRatio = weapon_metrics::ScaleHeight();
    height = weapon_metrics::ScreenHeight();
    SetWidth(width);
    SetLayer("Player", 18);
    if (qv::ParticleSystem* glow = particalStart.Get()) {
        glow->startSize *= sizeEffect;
        glow->startSpeed *= weapon_metrics::ScaleWidth();
        glow->sortingLayerName = "Player";
        glow->sortingOrder = 19;
    }
    TakeHitEffect(nameEffect, "bullet", 2);
    // One remembered size for each hit particle, kept the same length as particalEffects because
    // InCreaseBullet fills both by the same index.
    sizeEffects.assign(particalEffects.size(), 0.0f);
    SetTiling(ScaleTextureX * LoopUV * static_cast<float>(height) / 1024.0f);
    Collapse(Mount());
}

void TrinityLazerLine::InCreaseBullet() {
    const int top = playerBulletConfigRecord.linemax;
    if (indexWidth > top) indexWidth = top;
    for (std::size_t i = 0; i < particalEffects.size(); ++i) {
        const float size = width * static_cast<float>(indexWidth);
        if (qv::ParticleSystem* p = particalEffects[i].Get()) p->startSize = size;
        if (i < sizeEffects.size()) sizeEffects[i] = size;
    }
    indexWidth += 1;
    SetWidth(width * static_cast<float>(indexWidth));
    if (indexWidth >= top) MarkWeaponFull(*this);
}

int TrinityLazerLine::TickDamage() const {
    return indexWidth * weapon_metrics::WithMedalAttack(playerBulletConfigRecord.damage);
}

qv::Vector3 TrinityLazerLine::Mount() const { return MountOf(*this); }

void TrinityLazerLine::Update() {
    if (indexWidth <= 0) return;
    SetStart(Mount());
    Scroll(true);
}

void TrinityLazerLine::FixedUpdate() {
    if (indexWidth <= 0) return;
    Glow(true);
    const qv::Vector3 mount = Mount();
    StepStraightBeam(*this, mount, TickDamage());
    // Read after the step, which has just moved the end. The texture is then tiled for the current
    // length: a mount at y = -3 and an end at y = 4 give 7.
    pos = BeamEnd();
    TileForLength(pos.y - mount.y);
}

void TrinityLazerLine::OnDisable() { HideEffect(); }
void TrinityLazerLine::OnDestroy() { ReturnHitEffect(); }

}  // namespace quelvar
