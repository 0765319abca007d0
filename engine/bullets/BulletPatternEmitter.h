#pragma once
// A pattern emitter: a component that fires its BulletPattern in volleys
// and hands every bullet to Emit, which a subclass implements (the game's
// takes the bullet from its pool). Usage:
//
//   class Shot : public qv::BulletPatternEmitter {
//       void Emit(const qv::BulletEmission& e) override { ...take and launch a bullet... }
//   };
//   shot->pattern.kind = qv::BulletPatternKind::NWay;   // template data
//   shot->aimTarget = playerTransform;                  // for aimed patterns
//   shot->Fire(order, damage);                          // one volley
//
// A volley is the pattern's StepCount() steps, stepDelay seconds of game
// time apart. The emitter stores the order and damage of the volley and
// passes them with every bullet. The centre angle (aimed or not) is fixed
// when the volley starts; each step is launched from where the emitter is
// when the step fires. Fire during a running volley is ignored (false), so a
// gun whose period is shorter than its volley fires every other time.
//
// Timeline (60 frames a second, stepDelay 0.05 s, 3 steps; Fire in frame N,
// from a routine or an Update):
//   frame N     Fire: step 0 is emitted at once, elapsed = 0
//   frame N+1   Update: elapsed = 1/60     nothing due
//   frame N+2   Update: elapsed = 2/60     nothing due
//   frame N+3   Update: elapsed = 3/60     step 1 (due at 0.05) emitted
//   frame N+6   Update: elapsed = 6/60     step 2 (due at 0.10) emitted; the volley ends
//   frame N+6   a Fire later in this frame starts the next volley
// The frame that fired the volley adds no time, whatever the component's
// place in the Update order. A long frame emits every step that has come
// due, in order, from where the emitter is then. A step delay of 0 emits the
// whole volley inside Fire. Disabling the emitter (or deactivating its
// object, as a pool return does) ends the running volley.
#include <vector>

#include "engine/bullets/BulletMotion.h"
#include "engine/bullets/BulletPattern.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qv {

class Transform;

// One bullet of a volley: where, how it moves, and what the volley carries.
struct BulletEmission {
    Vector2 position;
    float emitterRotation = 0;
    BulletMotion motion;
    int order = 0;
    int damage = 0;
    int step = 0;  // which step of the volley
};

class BulletPatternEmitter : public Component {
public:
    BulletPattern pattern;
    Ref<Transform> aimTarget;

    // Starts a volley; false when one is running or the pattern fires nothing.
    bool Fire(int order, int damage);
    // Ends the running volley; steps not yet due are dropped.
    void StopVolley() { running = false; }
    bool IsFiring() const { return running; }
    int StepsFired() const { return stepsFired; }
    float VolleyCentre() const { return centre; }

    void Update() override;
    void OnDisable() override;

protected:
    virtual void Emit(const BulletEmission& emission) = 0;
    // The point aimed patterns turn toward; false when there is none (the
    // pattern then uses its centre angle).
    virtual bool AimPoint(Vector2& out) const;

private:
    void EmitDueSteps();

    std::vector<BulletMotion> scratch;
    double elapsed = 0;
    float centre = 0;
    int order = 0, damage = 0;
    int stepsFired = 0, stepCount = 0;
    int fireFrame = -1;
    bool running = false;
};

}  // namespace qv
