#pragma once
// The protecting satellites: a holder (ProtectedSat) that circles the
// player's ship with its satellites (BulletProtectedSat). The ship's
// enemy-bullet test hands every bullet that comes within disProtectedSat of
// its hit point to DetroyEnemyBullet, which gives it to the first free
// satellite in array order; that one zaps it with a beam and removes it.
//
// Holder timeline (t = seconds since Setup):
//   t = 0 .. 1   from below the field to the ship plus a random offset
//                within maxRadius on each axis (linear).
//   then         orbit steps, each a linear flight to the point at `angle`
//                on a circle of minRadius round tempPosition, angle += 15:
//                0.1 s a step while the ship stays within minRadius of the
//                centre (a full circle in 2.4 s), 0.5 s for a step that
//                re-centres the circle on the ship because it moved away.
//                The centre starts at the origin, so the first step re-centres
//                unless the ship happens to be within minRadius of it.
// A zap (frame 0 = the frame the bullet is handed over):
//   frame 0      the satellite is busy, the bullet marked isCachedBySat (not
//                offered again), the beam drawn from satellite to bullet.
//   frames 1..5  the beam follows the bullet (while it is still out).
//   frame 6      the bullet is returned to "BulletEnemy" if still out (never
//                twice: a bomb that took it first ends the zap early, with
//                nothing returned), the mark cleared, the beam hidden, free.
// The bullet can still hit the ship while it is being zapped.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Behaviour.h"
#include "game/battle/enemy/BulletEnemyPool.h"

namespace quelvar {

class BulletProtectedSat : public qv::Behaviour {
public:
    static constexpr int ZAP_TICKS = 6;
    static constexpr float ZAP_TICK_SECONDS = 0.01f;

    qv::Ref<qv::LineRenderer> lineRenderer;
    float width = 0.64f;
    float ScaleTextureX = 1;
    float ScaleTextureY = 1;
    float scrollSpeed = 0.5f;
    float LoopUV = 4;
    bool isActive = false;

    void DestroyBullet(EnemyBulletRef bullet);

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The bullet being zapped (null when free or once it is gone), and the zaps begun so far.
    const EnemyBulletRef& Zapping() const { return bullet; }
    int Zaps() const { return zaps; }
    // Counts every time any satellite is taken or comes free: while it stands
    // still, a holder's last look at its satellites still holds.
    static std::uint64_t Changes() { return changes; }

private:
    void Tick();
    void Finish();
    void Release();
    static inline std::uint64_t changes = 0;
    EnemyBulletRef bullet;
    int ticks = 0;
    int zaps = 0;
    float nextTick = 0;
    int startFrame = 0;
};

class ProtectedSat : public qv::Behaviour {
public:
    static constexpr float FIRST_FLIGHT = 1;
    static constexpr float STEP_SECONDS = 0.1f, RECENTRE_SECONDS = 0.5f;
    static constexpr float ANGLE_STEP = 15;

    std::vector<qv::Ref<BulletProtectedSat>> bulletSats;
    qv::Ref<qv::Transform> mainShip;
    float minRadius = 1.3f;
    float maxRadius = 2;
    qv::Ref<qv::Transform> tfPlayer;
    float angle = 360;
    qv::Vector3 tempPosition{0, 0, 0};

    void Setup();
    void DetroyEnemyBullet(EnemyBulletRef enemyBullet);
    // Whether a satellite could take a bullet now. A satellite comes free at
    // the end of its zap (its LateUpdate) or when it is switched off, not
    // while the ship's test runs, so the ship may leave the catch out of a
    // frame's probe when none is free as the probe is set.
    bool AnyFree() const;
    static qv::Vector3 PointOnCircle(float oriX, float oriY, float radius, float angle);

    void Awake() override;

    // Orbit steps taken since Setup, and those that re-centred the circle.
    int Steps() const { return steps; }
    int Recentres() const { return recentres; }

private:
    void MoveShip();
    int steps = 0, recentres = 0;
    // The ship's test offers every bullet near it, a hundred a frame in a
    // dense volley, and the satellites are busy most of the time: the last
    // look at them is kept until a satellite is taken or comes free.
    mutable std::uint64_t changesSeen = ~std::uint64_t{0};
    mutable std::size_t satellitesSeen = 0;
    mutable bool anyFreeSeen = false;
};

}  // namespace quelvar
