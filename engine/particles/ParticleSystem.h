#pragma once
// A particle system component. It emits from its object (cone or circle,
// around the object's up direction), moves its particles under gravity, ages
// them, tints and sizes them over their life, and, with collision on, lets
// them strike the world's colliders. The world's ParticleWorld steps every
// active system once per fixed step (0.02 s of game time), so a stream
// strikes the same targets whatever the frame rate; particles are drawn at
// their last step's state (local-space systems follow their object at once).
//
// Strikes are reported after the step: OnParticleCollision(other) on every
// active and enabled component of this system's object, once per struck
// object and step; NumCollisionEvents / GetCollisionEvents then tell how many
// particles struck `other` and where.
//
// Emission randomness comes from the visual random stream, so particles never
// change the game stream. Sizes and speeds are world units: the object's
// scale does not stretch them (scale them explicitly where a template needs it).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleCollisionLog.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleStore.h"

namespace qv {

enum class BlendMode : std::uint8_t;
class ParticleBlend;
class ParticleColliderSet;
class ParticleWorld;

class ParticleSystem : public Component {
public:
    // --- the system ---
    float duration = 5;  // one cycle, seconds; bursts are timed within it
    bool looping = true;
    bool playOnAwake = true;  // replay from the start (cleared) whenever the object becomes active
    int maxParticles = 1000;  // emission adds nothing while this many live; read at each step
    ParticleSpace simulationSpace = ParticleSpace::Local;
    Vector2 gravity;  // world units per second squared

    // --- each new particle ---
    FloatRange startLifetime = 5;  // seconds
    FloatRange startSpeed = 5;     // world units per second
    FloatRange startSize = 1;      // world units across
    FloatRange startRotation = 0;  // degrees
    FloatRange rotationSpeed = 0;  // degrees per second
    Color startColor = Color::White();

    // --- parts ---
    ParticleEmission emission;
    ParticleShape shape;
    ParticleCollision collision;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleSubEmitter subEmitterOnDeath;

    // --- for the renderer ---
    std::string spriteName;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // --- playback ---
    // Starts a stopped system from the beginning of its cycle, or resumes a paused one.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Freezes the system and its particles until Play.
    void Pause();
    // Removes every live particle (no sub-emitter bursts).
    void Clear();
    // Emits `count` particles now, playing or not (up to the capacity).
    void Emit(int count);
    // Emits `count` particles from the shape placed at a world point.
    void EmitAt(Vector2 worldPosition, int count);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsEmitting() const { return IsPlaying(); }
    // Playing, or particles still live.
    bool IsAlive() const { return IsPlaying() || store.Count() > 0; }
    int ParticleCount() const { return store.Count(); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return static_cast<float>(cycleTime); }

    // The live particles, oldest first, in world space.
    std::span<const Particle> Particles() const;
    // The same particles as the renderer reads them (see ParticleColumns):
    // written once per frame, valid until the system next steps, emits or
    // changes capacity.
    ParticleColumns Drawn() const;
    // The blend mode of the object's ParticleBlend, Alpha without one.
    BlendMode Blend() const;

    // --- the last step's strikes ---
    int NumCollisionEvents(const GameObject& other) const { return strikes.Count(other); }
    // Fills `events` with up to events.size() of the strikes on `other`; returns how many it wrote.
    int GetCollisionEvents(const GameObject& other, std::span<ParticleCollisionEvent> events) const {
        return strikes.Copy(other, events);
    }
    // A buffer this long holds the events for any struck object of the last step.
    int SafeCollisionEventSize() const { return strikes.Total(); }

protected:
    void OnEnable() final;
    void EngineOnDisable() final;
    void EngineOnDestroy() final;

private:
    friend class ParticleWorld;
    friend class ParticleBlend;

    // Where emission happens, in simulation space: the shape's origin and its up direction.
    struct Emitter {
        Vector2 origin;
        Vector2 up;
    };
    // Simulation space to world: world = origin + rotate(local).
    struct Frame {
        Vector2 origin;
        float cos = 1, sin = 0, degrees = 0;
        Vector2 ToWorld(Vector2 p) const { return origin + Turn(p); }
        Vector2 Turn(Vector2 v) const { return {v.x * cos - v.y * sin, v.x * sin + v.y * cos}; }
        Vector2 TurnBack(Vector2 v) const { return {v.x * cos + v.y * sin, -v.x * sin + v.y * cos}; }
        Vector2 ToLocal(Vector2 p) const { return TurnBack(p - origin); }
    };

    // One fixed step of `dt` seconds against `targets` (nullptr: no collisions).
    void Step(float dt, ParticleColliderSet* targets);
    void AgeAndMove(float dt, const Frame& frame, ParticleColliderSet* targets);
    void MoveFreely(float dt, const Frame& frame);
    int EmissionDue(float dt);
    int BurstsBetween(double from, double to) const;
    void EmitFrom(const Emitter& emitter, int count);
    void Die(Vector2 worldPosition);
    // Drawn() in two parts: what the store alone decides (sizes, colours,
    // who is shown), redone after a step, emission or clear; and where the
    // frame puts them (places and turns), redone too when a local-space
    // system's object has moved since.
    void WriteLooks() const;
    void Place(const Frame& frame, bool turn) const;
    // A particle's size and colour `lifeShare` (0..1) into its life, from those it was born with.
    float SizeAt(float born, float lifeShare) const;
    Color ColorAt(Color born, float lifeShare) const;
    Frame CurrentFrame() const;
    Emitter OwnEmitter() const;
    void FitCapacity();
    void Leave();

    ParticleStore store;
    ParticleCollisionLog strikes;
    // Drawn(): a column per drawn value, each as long as the capacity. A
    // particle's cosine and sine are worked out again only when its world
    // rotation differs from what its place held (most keep their start rotation).
    struct DrawnColumns {
        ParticleColumns placed;  // these, or the store's where they are the same
        std::vector<float> x, y, size, rotation, cosine, sine;
        std::vector<PackedColor> color;
        void Resize(std::size_t n);
    };
    // What drawing reads of a system every frame sits together, before the
    // drawn view it hands out (see PrefetchForDrawing).
    mutable bool drawnDirty = true;
    mutable bool blendKnown = false;
    friend class ParticleRenderSource;
    mutable std::uint8_t drawnNames = 0xFF;  // the renderer's cache entry these names matched last
    mutable Vector2 placedOrigin;            // the frame the places were last worked out in
    mutable float placedDegrees = 0;
    mutable Ref<ParticleBlend> blend;
    mutable DrawnColumns drawn;
    mutable std::vector<Particle> view;  // Particles(), written when asked for
    ParticleWorld* particleWorld = nullptr;
    int worldSlot = -1;
    // Asks for the lines drawing reads (the object, the names, the count,
    // the drawn view): the renderer asks a couple of systems ahead, so the
    // dozens of small systems of a frame wait for memory together, not one
    // after another.
    // The same for a step, which reads most of the system (settings, store,
    // strikes, playback) and its bursts.
    void PrefetchForStepping() const {
        const char* at = reinterpret_cast<const char*>(this);
        for (std::size_t line = 0; line < sizeof(ParticleSystem); line += 64) __builtin_prefetch(at + line);
        __builtin_prefetch(emission.bursts.data());
    }
    void PrefetchForDrawing() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&spriteName);
        __builtin_prefetch(&store);
        __builtin_prefetch(&drawnDirty);
        __builtin_prefetch(&drawn.placed.sine);
    }
    int strikeRoom = 0;  // strike events reserved for
    double cycleTime = 0;
    double emissionDebt = 0;  // particles owed by the rate, carried between steps
    bool playing = false;
    bool paused = false;
};

}  // namespace qv
