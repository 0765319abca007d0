/*
 * Runs beams that lock onto one enemy gun and follow it. StartBeam readies a beam for a new life
 * from the values Awake saved, so Awake must come first. FixedUpdate finds a gun, puts the far end
 * on it and passes each damage tick to OnHit; Update moves the near end and notices when the gun
 * has gone. The two share target, holding and claimed, which Hold and Release change together. The
 * kinds of beam differ through small virtual hooks, and the timed one also wraps both update
 * methods.
 */
#include "game/battle/player/LineTarget.h"

#include "engine/core/Engine.h"
#include "game/base/SoundManager.h"
#include "game/battle/enemy/EnemyGun.h"
#include "game/battle/enemy/EnemyRateController.h"
#include "game/battle/player/WeaponMetrics.h"

namespace quelvar {
namespace {
SoundManager* Sound() { return SoundManager::FindInstance(); }
}  // namespace

void LockLaserBeam::Awake() {
    // The template's values: a beam taken again from its pool scales from these, not from its last life's.
    templateSizeEffect = sizeEffect;
    if (const qv::ParticleSystem* glow = particalStart.Get()) {
        templateGlowSize = glow->startSize;
        templateGlowSpeed = glow->startSpeed;
    }
}

// Works from the template's numbers so that repeated lives do not compound: a template size of 2
// at a width scale of 1.5 gives 3 in each life, not 4.5 in the second. With scaleEffect false it
// stays 2.
void LockLaserBeam::StartBeam(int damge_, qv::Transform* orgin_, bool scaleEffect) {
    const float sw = weapon_metrics::ScaleWidth();
    sizeEffect = scaleEffect ? templateSizeEffect * sw : templateSizeEffect;
    widthRatio = sw;
    heightRatio = weapon_metrics::ScaleHeight();
    height = weapon_metrics::ScreenHeight();
    orgin = orgin_;
    damge = damge_;
    time = 0;
    // Forgets the old gun without touching its count, so a claim must be handed back before a
    // restart, as OnDespawned does.
    Release();
    SetWidth(width * sw);
    SetLayer("Player", 19);
    if (HasGlow()) {
        if (qv::ParticleSystem* glow = particalStart.Get()) {
            Glow(false);
            glow->startSize = templateGlowSize;
            glow->startSize *= sizeEffect;
            glow->startSpeed = templateGlowSpeed;
            glow->startSpeed *= sw;
            glow->sortingLayerName = "Player";
            glow->sortingOrder = 18;
        }
    }
    TakeHitEffect(nameEffect, "bullet", 2);
    SetTiling(ScaleTextureX * LoopUV);
    Collapse(Origin());
    isStart = true;
}

qv::Vector3 LockLaserBeam::Origin() const {
    const qv::Transform* o = orgin.Get();
    return o != nullptr ? o->Position() : transform().Position();
}

void LockLaserBeam::PlayTickSound() const {
    if (SoundManager* sound = Sound()) sound->PlayerLazerHit();
}

void LockLaserBeam::PlayLockSound() const {
    if (SoundManager* sound = Sound()) sound->PlayerLazerTarget();
}

void LockLaserBeam::DropWithGun() {
    HideEffect();
    Collapse(Origin());
}

void LockLaserBeam::OnHit(EnemyGun& gun) {
    const int hp = gun.HP();
    if (hp == 1) {
        gun.SetCountTarget(gun.CountTarget() - 1);
        // Let go before the HP reaches 0, because that setter destroys the gun.
        Release();
        gun.SetHP(hp - 1);
    } else if (hp > 1) {
        // With damge 2, a gun at 5 HP goes to 3, then 1, and the next tick takes the branch above.
        // If this hit destroys the gun, nothing is released here: Update later finds holding set
        // with a null target and releases it.
        gun.SetHP(hp - damge);
    } else {
        DropWithGun();
        Release();
    }
}

void LockLaserBeam::FixedUpdate() {
    if (!isStart || !Works()) return;
    const qv::Vector3 origin = Origin();
    // Asked before the gun is read below, so a newly found gun is hit or followed in this same
    // step. Hold with null leaves holding false, which keeps the lock sound silent.
    if (!target && AsksForTargets()) {
        if (EnemyRateController* director = EnemyRateController::FindInstance()) {
            Hold(director->GetOneTargetForPlayer(), true);
            if (holding) PlayLockSound();
        }
    }
    EnemyGun* gun = target.Get();
    if (gun == nullptr) {
        HideEffect();
        Collapse(origin);
        if (HasGlow()) Glow(false);
        return;
    }
    const qv::Vector3 at = gun->transform().Position();
    const float limit = ReachLimit();
    // Out of reach the gun stays held and the method returns before Tick, so no contact time
    // builds up.
    if (limit > 0 && qv::Vector2::Distance(origin.XY(), at.XY()) > limit) {
        if (CollapsesOutOfReach()) {
            // A collapsed beam touches nothing: its hit effect goes with it.
            Collapse(origin);
            HideEffect();
        }
        return;
    }
    SetEnd({at.x, at.y, origin.z});
    if (qv::LineRenderer* line = lineRenderer.Get()) line->SetSortingOrder(gun->indexSorttinglayer + 1);
    if (HasGlow()) Glow(true);
    ShowEffect(at);
    if (Tick(qv::Time::FixedDeltaTime())) {
        OnHit(*gun);
        PlayTickSound();
    }
    // Uses the saved position rather than gun, which OnHit may have destroyed. No target is left
    // after a release, so the tiling is then skipped.
    if (target) TileForLength(qv::Vector2::Distance(origin.XY(), at.XY()));
}

void LockLaserBeam::Update() {
    if (!isStart) return;
    const EnemyGun* gun = target.Get();
    if (gun == nullptr && holding) {
        // Its gun died or went back to its pool since the last step.
        HideEffect();
        Collapse(Origin());
        Release();
        return;
    }
    if (gun == nullptr && (ReachLimit() > 0)) {
        HideEffect();
        Collapse(Origin());
        return;
    }
    // Only the drawing is dropped here. The gun stays held, so the beam takes it up again once
    // Works is true.
    if (!Works()) {
        HideEffect();
        Collapse(Origin());
        return;
    }
    SetStart(Origin());
    Scroll(true);
}

void LockLaserBeam::OnDisable() { HideEffect(); }

void LockLaserBeam::OnDespawned() {
    // A beam the pool takes back gives its claim on its gun back (a storm beam
    // made none: it must not lower another beam's), and its hit effect too.
    if (EnemyGun* gun = target.Get(); gun != nullptr && claimed) gun->SetCountTarget(gun->CountTarget() - 1);
    // Has to follow the count change above, since it clears both target and claimed.
    Release();
    ReturnHitEffect();
    isStart = false;
}

void LockLaserBeam::OnDestroy() { ReturnHitEffect(); }

void LineTarget::SetDisplay(int damge_, qv::Transform* orgin_) { StartBeam(damge_, orgin_, true); }

void LineTargetMirage3::SetDisplay(int damge_, qv::Transform* orgin_) {
    StartBeam(damge_, orgin_, true);
    // A screen height of 1000 gives a reach of about 3 units.
    disLimit = 0.003f * static_cast<float>(weapon_metrics::ScreenHeight());
}

void LineTargetMirage3::PlayTickSound() const {
    if (SoundManager* sound = Sound()) sound->PlayerElectric();
}

void LineTargetShogun4::SetDisplay(int damge_, qv::Transform* orgin_) { StartBeam(damge_, orgin_, true); }

void LineTagerWithTime::SetDisplay(int damge_, qv::Transform* orgin_, float time_, EnemyGun* target_) {
    StartBeam(damge_, orgin_, false);
    // The beam is drawn one order above its gun: 8 for a gun at 7. This replaces the order
    // StartBeam set, so the hit effect is prepared again to match.
    const int order = target_ != nullptr ? target_->indexSorttinglayer + 1 : 19;
    SetLayer("Player", order);
    if (qv::Transform* effect = effectCollision.Get()) {
        if (auto* hit = effect->gameObject().GetComponent<BeamHitEffect>()) hit->Prepare(sizeEffect, widthRatio, "bullet", order);
    }
    if (SoundManager* sound = Sound()) sound->PlayerElectric();
    // Must come after StartBeam, whose Release would drop the gun.
    Hold(target_, false);
    timeDamge = 0;
    limitTimeDamge = time_;
    ShowLine(true);
}

void LineTagerWithTime::PlayTickSound() const {
    if (SoundManager* sound = Sound()) sound->PlayerElectric();
}

void LineTagerWithTime::DropWithGun() {
    HideEffect();
    ShowLine(false);
}

void LineTagerWithTime::ShowLine(bool on) {
    qv::LineRenderer* line = lineRenderer.Get();
    if (line != nullptr && line->Enabled() != on) line->SetEnabled(on);
}

// The life runs on whether or not a gun is left, and it is checked before the damage. With a limit
// of 1 and steps of 0.25 s, three steps work the beam and the fourth only ends it.
void LineTagerWithTime::FixedUpdate() {
    if (!isStart) return;
    timeDamge += qv::Time::FixedDeltaTime();
    if (timeDamge >= limitTimeDamge) {
        ShowLine(false);
        HideEffect();
        isStart = false;
        return;
    }
    if (target) {
        ShowLine(true);
    } else {
        ShowLine(false);
        HideEffect();
    }
    // The base step places the far end and deals damage. It asks for no new gun here, because
    // AsksForTargets is false.
    LockLaserBeam::FixedUpdate();
}

void LineTagerWithTime::Update() {
    if (!isStart) {
        ShowLine(false);
        HideEffect();
        return;
    }
    // Shown while it holds its gun: a storm beam whose gun has gone has nothing to point at.
    ShowLine(static_cast<bool>(target));
    SetStart(Origin());
    Scroll(true);
}

}  // namespace quelvar
