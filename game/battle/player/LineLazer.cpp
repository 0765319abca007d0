/*
 * Runs thin beams that rise from the ship's mounts and damage what their ray meets.
 * BulletLazerNLine::SetUp creates the beams and gives each its mount and side offset through
 * Settup; until that call a beam stays collapsed. After it the work is split: FixedUpdate sweeps
 * the offset, casts the ray, places the far end and deals damage, while Update keeps the near end
 * on the mount and scrolls the texture.
 */
#include "game/battle/player/LineLazer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/Resources.h"
#include "game/base/SoundManager.h"
#include "game/battle/player/LineControllers.h"
#include "game/battle/player/WeaponMetrics.h"

namespace quelvar {

// Scales sizeEffect and the glow in place, so a second call on one beam would scale them again.
// sizeEffect has to be scaled before the glow, whose start size is multiplied by it.
void LineLazer::Settup(int damge_, qv::Transform* orginTrans_, float angle_) {
    orginTrans = orginTrans_;
    angle = ogrinAngle = angle_;
    const float sw = weapon_metrics::ScaleWidth();
    sizeEffect *= sw;
    widthRatio = sw;
    heightRatio = weapon_metrics::ScaleHeight();
    height = weapon_metrics::ScreenHeight();
    SetWidth(width * sw);
    SetLayer("Player", 19);
    Glow(false);
    if (qv::ParticleSystem* glow = particalStart.Get()) {
        glow->startSize *= sizeEffect;
        glow->startSpeed *= sw;
        glow->sortingLayerName = "Player";
        glow->sortingOrder = 18;
    }
    TakeHitEffect(nameEffect, "bullet", 2);
    SetTiling(ScaleTextureX * LoopUV * 1024.0f / static_cast<float>(height));
    damge = damge_;
    isStart = true;
    Collapse(Mount());
}

qv::Vector3 LineLazer::Mount() const {
    const qv::Transform* origin = orginTrans.Get();
    return origin != nullptr ? origin->Position() : transform().Position();
}

// The offset is a sideways distance at the far end, not degrees, and isPlus means moving away from
// 0 on either side. With ogrinAngle 0.5, speed 1 and dt 0.1, the first call tries 0.6, is clamped
// to 0.5 and turns; the next gives 0.4, and so on down to 0. An ogrinAngle of 0 takes the mirrored
// branch and is clamped back to 0.
void LineLazer::ChangeAngle(float dt) {
    const float step = speed * dt;
    if (ogrinAngle > 0) {
        if (isPlus) {
            angle += step;
            if (angle >= ogrinAngle) {
                angle = ogrinAngle;
                isPlus = false;
            }
        } else {
            angle -= step;
            if (angle <= 0) {
                angle = 0;
                isPlus = true;
            }
        }
    } else {
        // Mirrored: the offset runs between ogrinAngle (<= 0) and 0.
        if (isPlus) {
            angle -= step;
            if (angle <= ogrinAngle) {
                angle = ogrinAngle;
                isPlus = false;
            }
        } else {
            angle += step;
            if (angle >= 0) {
                angle = 0;
                isPlus = true;
            }
        }
    }
}

void LineLazer::Update() {
    if (!isStart) {
        Glow(false);
        HideEffect();
        Collapse(Mount());
        return;
    }
    SetStart(Mount());
    Scroll(true);
}

void LineLazer::FixedUpdate() {
    if (!isStart) return;
    const float dt = qv::Time::FixedDeltaTime();
    if (isRotate) ChangeAngle(dt);
    Glow(true);
    const qv::Vector3 mount = Mount();
    const float reach = Reach();
    const qv::Vector3 far{mount.x + angle, mount.y + reach, mount.z};
    const qv::Vector2 towards = (far - mount).XY();
    const float length = towards.Magnitude();
    const BeamRay ray = CastBeam(mount, towards.Normalized(), length, static_cast<std::uint32_t>(layerMask));
    if (ray.collider == nullptr) {
        HideEffect();
        SetEnd(far);
        TileForLength(length);
        return;
    }
    // The beam ends where its ray met the enemy, so it is drawn along the line it damages.
    const qv::Vector3 end{ray.point.x, ray.point.y, mount.z};
    SetEnd(end);
    ShowEffect(end);
    TileForLength((end - mount).Magnitude());
    // Tick is reached only on a step with contact, so time without a hit does not count towards
    // damage.
    if (Tick(dt)) {
        BeamDamage(ray.collider->gameObject(), damge);
        if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayerLazerHit();
    }
}

void LineLazer::OnDisable() { HideEffect(); }
void LineLazer::OnDestroy() { ReturnHitEffect(); }

void BulletLazerNLine::SetUp() {
    if (SoundManager* sound = SoundManager::FindInstance()) sound->PlayerLazerNLine();
    lazers.clear();
    for (int i = 0; i < numberLazer; ++i) {
        const std::size_t index = static_cast<std::size_t>(indexOgin + i);
        // A negative index becomes a huge unsigned one, fails this bound check and is logged like
        // a missing mount.
        qv::Transform* mount = index < lsGunPoint.size() ? lsGunPoint[index].Get() : nullptr;
        if (mount == nullptr) {
            qv::Log::Error("[BulletLazerNLine] No mount point " + std::to_string(index) + " for beam " + std::to_string(i));
            continue;
        }
        qv::GameObject* object = qv::Resources::Instantiate("Player/Bullet/" + playerBulletConfigRecord.prefab, &transform());
        LineLazer* beam = object != nullptr ? object->GetComponent<LineLazer>() : nullptr;
        if (beam == nullptr) continue;  // a missing template is logged by the resources
        object->transform().SetPosition(mount->Position());
        // The sign follows i, so a skipped mount does not change the side of the later beams.
        beam->Settup(playerBulletConfigRecord.damage, mount, i % 2 == 0 ? -angle : angle);
        lazers.push_back(beam);
    }
    MarkWeaponFull(*this);
}

}  // namespace quelvar
