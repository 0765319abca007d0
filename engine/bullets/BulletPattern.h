#pragma once
// The bullet-pattern kinds and their parameters. A pattern fires one volley
// at a time; a volley is a number of steps `stepDelay` seconds apart, and
// each step launches some bullets at once (BulletPatternEmitter.h has the
// timing). Angles are degrees of z rotation: 0 up, counter-clockwise, 180
// down. Every kind turns about its centre c = centreAngle + the emitter's
// rotation, or, when `aim` is set and there is a target, c = the angle from
// the emitter to the target when the volley starts. Random draws come from
// the game random stream, at the moment their step fires.
//
//   kind               steps        bullets of step i (j counts within a step)
//   Linear             bulletNum    1 at c
//   Circle             1            bulletNum at c + j*360/bulletNum
//   CircleHole         1            bulletNum at c + 180 + j*360/bulletNum, minus those
//                                   less than holeSize/2 from c (the gap faces c)
//   Homing             bulletNum    1 homing bullet at c (homingRange)
//   NWay               bulletNum    wayNum at c + (j - (wayNum-1)/2)*betweenAngle
//   OverTakeNWay       bulletNum    as NWay, speed + i*overtakeSpeed (later ones catch up)
//   Paint              paint rows   one per mark ('#', '*', 'o', 'x', 'X', '1') of the row,
//                                   column k at c + (k - (columns-1)/2)*betweenAngle;
//                                   bottom row first, so the picture arrives upright
//   Random             bulletNum    1 at c + U(-randomRange/2, randomRange/2), speed
//                                   U(speed, speed + randomSpeed)
//   RandomSpiral       bulletNum    1 at c + i*spiralStep + U(-randomRange/2, randomRange/2)
//   RandomMultiSpiral  bulletNum    spiralCount at c + i*spiralStep + k*360/spiralCount + jitter
//   SineWaveNWay       bulletNum    NWay about c + sineAmplitude*sin(i*sineStep degrees)
//   Spiral             bulletNum    1 at c + i*spiralStep
//   MultiSpiral        bulletNum    spiralCount at c + i*spiralStep + k*360/spiralCount
//   MultiSpiralNWay    bulletNum    an NWay about each arm of MultiSpiral
//   SpiralNWay         bulletNum    NWay about c + i*spiralStep
//   SpreadNWay         bulletNum    NWay, each way slower by spreadSpeed per place
//                                   from the centre (an arrowhead)
//   WavingNWay         bulletNum    NWay of waving bullets (waveSpeed, waveRange)
//
// Every bullet gets the pattern's speed, acceleration and turn (but see
// Random, OverTakeNWay, SpreadNWay); homing and waving only where the table
// says so. Emitted angles are brought into [0, 360).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bullets/BulletMotion.h"

namespace qv {

class RandomStream;

enum class BulletPatternKind : std::uint8_t {
    Linear,
    Circle,
    CircleHole,
    Homing,
    NWay,
    OverTakeNWay,
    Paint,
    Random,
    RandomSpiral,
    RandomMultiSpiral,
    SineWaveNWay,
    Spiral,
    MultiSpiral,
    MultiSpiralNWay,
    SpiralNWay,
    SpreadNWay,
    WavingNWay,
};
inline constexpr int BULLET_PATTERN_KIND_COUNT = 17;

// The kind's name as content writes it ("NWay", "CircleHole"), and back;
// false for an unknown name.
std::string_view BulletPatternKindName(BulletPatternKind kind);
bool ParseBulletPatternKind(std::string_view name, BulletPatternKind& out);

struct BulletPattern {
    BulletPatternKind kind = BulletPatternKind::Linear;

    // --- shape ---
    int bulletNum = 1;               // steps, or bullets of a circle (table above)
    int wayNum = 1;                  // bullets of each n-way
    int spiralCount = 2;             // arms of the multi-spirals
    float centreAngle = 180;         // degrees, relative to the emitter
    bool aim = false;                // centre on the target when the volley starts
    float betweenAngle = 10;         // degrees between neighbouring ways (and paint columns)
    float spiralStep = 10;           // degrees the spirals turn per step
    float holeSize = 60;             // degrees of the circle's gap
    float randomRange = 60;          // degrees of the random kinds' spread
    float randomSpeed = 0;           // Random: up to this much faster
    float sineAmplitude = 30;        // SineWaveNWay: degrees the centre swings either way
    float sineStep = 30;             // SineWaveNWay: degrees of the swing per step
    float overtakeSpeed = 0.5f;      // OverTakeNWay: speed added per step
    float spreadSpeed = 0.3f;        // SpreadNWay: speed taken per place from the centre
    std::vector<std::string> paint;  // Paint: rows, top first

    // --- timing ---
    float stepDelay = 0.1f;  // seconds between the steps of a volley

    // --- every bullet ---
    float speed = 3;  // world units per second
    float acceleration = 0;
    float turn = 0;          // degrees per second
    float homingRange = 45;  // Homing: degrees
    float waveSpeed = 30;    // WavingNWay
    float waveRange = 40;    // WavingNWay: degrees, peak to peak

    // Steps of one volley (at least 1 for a pattern that fires anything).
    int StepCount() const;
    // The bullets of step `step` about centre `c`, appended to `out` (which
    // the caller reuses, so a steady volley allocates nothing).
    void StepBullets(int step, float c, RandomStream& random, std::vector<BulletMotion>& out) const;
    // The most bullets one step can launch (to size `out` once).
    int MaxBulletsPerStep() const;
};

}  // namespace qv
