#pragma once
// The escort ship: flies around the player's ship in random hops and fires a
// particle stream of its own (PaticleBulletConvoy). Enemy bullets test only
// against the player's ship, so the escort is never hit.
//
// Timeline (t = seconds since Setup):
//   t = 0        below the field, at (0, -0.01 x screen height).
//   t = 1 .. 3   first flight (ease-in quad) to the ship's position plus a
//                random offset within radius on each axis (not clamped).
//   then, every 2 s: the stream restarts; a point near where the ship is now
//                is drawn and clamped to the drag limits; 1 s wait, 1 s flight
//                (ease-in-out cubic) there.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"

namespace qv {
class Collider2D;
}

namespace quelvar {

class ConvoyShip : public qv::Behaviour {
public:
    static constexpr float FIRST_DELAY = 1, FIRST_FLIGHT = 2;
    static constexpr float HOP_DELAY = 1, HOP_FLIGHT = 1;

    qv::Ref<qv::Transform> mainShip;
    qv::Ref<qv::GameObject> parGun;
    float radius = 2;
    qv::Ref<qv::Transform> tfPlayer;

    void Setup();
    void Awake() override;

    // Hops flown since Setup (the first flight not counted).
    int Hops() const { return hops; }

private:
    void MoveShip();
    int hops = 0;
};

// The escort's stream: every particle that strikes an enemy gun (or, failing
// that, an enemy ship) costs it damge hit points, whatever the medals.
class PaticleBulletConvoy : public qv::Component {
public:
    int damge = 50;
    void OnParticleCollision(qv::GameObject& other) override;
    // Particles that have struck an enemy so far.
    int Strikes() const { return strikes; }

private:
    int strikes = 0;
};

}  // namespace quelvar
