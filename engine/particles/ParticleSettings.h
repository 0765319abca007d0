#pragma once
// The settings of a particle system, grouped as the system's parts: emission,
// shape, collision, colour and size over a particle's life, sub-emitter.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/LayerCollisionMatrix.h"

namespace qv {

class ParticleSystem;

// A value drawn between two bounds for each new particle; one number when
// both bounds agree. Converts from a float, and scales as a whole, so code
// can write `system->startSize *= scale`.
struct FloatRange {
    float min = 0;
    float max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a single value reads as a range
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    FloatRange& operator*=(float factor) {
        min *= factor;
        max *= factor;
        return *this;
    }
    constexpr bool operator==(const FloatRange&) const = default;
    float Pick(RandomStream& random) const { return min == max ? min : random.Range(min, max); }
};

struct ParticleBurst {
    float time = 0;  // seconds into the system's cycle
    int count = 0;
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second, carried over exactly between steps
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType : std::uint8_t {
    Cone,    // from a base `radius` wide across the object's up direction, within `angle` of up
    Circle,  // from anywhere inside a disc of `radius`, outward from its centre
};

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float angle = 25;  // cone: half the opening, degrees
    float radius = 0;
};

enum class ParticleSpace : std::uint8_t {
    Local,  // particles move with the system's object
    World,  // particles stay where they were emitted (streams, trails)
};

enum class ParticleCollisionMode : std::uint8_t { Kill, Bounce };

struct ParticleCollision {
    bool enabled = false;
    std::uint32_t layerMask = ALL_LAYERS;
    ParticleCollisionMode mode = ParticleCollisionMode::Kill;
    float bounce = 1;       // share of the speed kept by a bounce
    float radiusScale = 1;  // a particle strikes as a disc of this share of its size across
};

// Multiplies each particle's start colour / size from `start` at birth to `end` at death.
struct ParticleColorOverLifetime {
    bool enabled = false;
    Color start = Color::White();
    Color end = Color::White();
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    float start = 1;
    float end = 1;
};

// Another system that bursts `count` particles where each particle of this one dies.
struct ParticleSubEmitter {
    Ref<ParticleSystem> system;
    int count = 0;
};

enum class ParticleStopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };

}  // namespace qv
