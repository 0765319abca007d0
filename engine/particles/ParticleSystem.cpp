/*
 * Starts and stops a particle system, works out how many particles each step owes, gives birth to
 * them, and hands out the view that drawing reads. Emit, EmitAt and the step all end in EmitFrom,
 * which fits the capacity before it pushes, so the store and the drawn columns keep the same
 * length. Changes to the particles only set drawnDirty; the next Drawn rewrites the view, and
 * Particles builds on that. World-space systems go through the same code with an identity frame.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleBlend.h"
#include "engine/particles/ParticleWorld.h"

namespace qv {

// ---------------------------------------------------------------- playback

void ParticleSystem::Play() {
    // Unpausing comes before the early return, so a system paused in mid-cycle resumes with its
    // cycle time and emission debt intact; only a stopped one starts again from zero.
    paused = false;
    if (playing) return;
    playing = true;
    cycleTime = 0;
    emissionDebt = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    playing = false;
    paused = false;  // what is left lives out its life
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (IsAlive()) paused = true;
}

void ParticleSystem::Clear() {
    store.Clear();
    drawnDirty = true;
}

void ParticleSystem::Emit(int count) {
    EmitFrom(OwnEmitter(), count);
}

void ParticleSystem::EmitAt(Vector2 worldPosition, int count) {
    if (simulationSpace == ParticleSpace::World) {
        EmitFrom({worldPosition, transform().Up().XY()}, count);
    } else {
        // The up direction is local too: the frame turns it with the object, so giving the
        // object's world up here would turn it twice.
        EmitFrom({CurrentFrame().ToLocal(worldPosition), {0, 1}}, count);
    }
}

// ---------------------------------------------------------------- joining the world

void ParticleSystem::OnEnable() {
    world().System<ParticleWorld>().Register(this);
    FitCapacity();
    blendKnown = false;  // a blend may have come or gone while this was off
    if (playOnAwake) {
        // Becoming active replays the system from the start.
        Stop(ParticleStopBehavior::StopEmittingAndClear);
        // Stop has just cleared `playing`; without that, Play would return early and keep the old
        // cycle time and debt.
        Play();
    }
}

void ParticleSystem::EngineOnDisable() {
    Leave();
}

void ParticleSystem::EngineOnDestroy() {
    Leave();
}

void ParticleSystem::Leave() {
    if (particleWorld != nullptr) particleWorld->Unregister(this);
}

// ---------------------------------------------------------------- emission

void ParticleSystem::FitCapacity() {
    const int wanted = std::max(0, maxParticles);
    if (store.Capacity() != wanted) {
        store.SetCapacity(wanted);
        drawn.Resize(static_cast<std::size_t>(wanted));
        view.resize(static_cast<std::size_t>(wanted));
        // The drawn view may point straight into the store's columns, and those pointers end with
        // SetCapacity.
        drawnDirty = true;
    }
    // Each live particle strikes at most once a step; only colliding systems pay for the room.
    if (collision.enabled && strikeRoom < wanted) {
        strikes.Reserve(wanted);
        strikeRoom = wanted;
    }
}

ParticleSystem::Frame ParticleSystem::CurrentFrame() const {
    Frame frame;
    if (simulationSpace == ParticleSpace::Local) {
        // The transform keeps the cosine and sine of its world rotation,
        // worked out as this would (1 and 0 for no turn).
        const Transform::WorldPlacement& placement = transform().Placement();
        frame.origin = placement.position.XY();
        frame.degrees = placement.rotationZ;
        frame.cos = placement.cosine;
        frame.sin = placement.sine;
    }
    // In world space this is still the default frame, origin 0 and no turn, so ToWorld and ToLocal
    // leave points as they are.
    return frame;
}

ParticleSystem::Emitter ParticleSystem::OwnEmitter() const {
    if (simulationSpace == ParticleSpace::World) return {transform().Position().XY(), transform().Up().XY()};
    return {{0, 0}, {0, 1}};  // the local frame already carries the object's place and turn
}

int ParticleSystem::BurstsBetween(double from, double to) const {
    int n = 0;
    for (const ParticleBurst& b : emission.bursts) {
        // The start counts and the end does not, so a burst on the border of two steps fires once:
        // one at 0.5 belongs to the step that begins at 0.5. One timed at the cycle's length or
        // later never fires.
        if (b.time >= from && b.time < to) n += std::max(0, b.count);
    }
    return n;
}

int ParticleSystem::EmissionDue(float dt) {
    if (!IsPlaying()) return 0;
    long long due = 0;
    if (emission.enabled && emission.rateOverTime > 0) {
        // The fraction is carried over: at 30 a second and steps of 0.02 s, the first step owes
        // about 0.6 and emits none, the second reaches 1.2, emits one and keeps 0.2.
        emissionDebt += static_cast<double>(emission.rateOverTime) * dt;
        const double whole = std::floor(emissionDebt);
        emissionDebt -= whole;
        // Capped before the conversion, as a double too large for the integer type has no defined
        // result.
        due += static_cast<long long>(std::min(whole, 1e9));
    }
    // A zero or negative duration would keep the loop below from ending.
    const double length = std::max(static_cast<double>(duration), 1e-3);
    double from = cycleTime, to = cycleTime + dt;
    // Each pass closes one cycle. With length 1, cycleTime 0.99 and dt 0.02, it counts bursts in
    // 0.99 to 1, then leaves 0 to 0.01 for the count after the loop.
    while (to >= length) {
        if (emission.enabled) due += BurstsBetween(from, length);
        if (!looping) {
            playing = false;
            cycleTime = length;
            return static_cast<int>(std::min<long long>(due, maxParticles));
        }
        to -= length;
        from = 0;
    }
    if (emission.enabled) due += BurstsBetween(from, to);
    cycleTime = to;
    return static_cast<int>(std::min<long long>(due, std::max(0, maxParticles)));
}

void ParticleSystem::EmitFrom(const Emitter& emitter, int count) {
    FitCapacity();
    RandomStream& random = Random::Visual();
    const Vector2 right{emitter.up.y, -emitter.up.x};
    const PackedColor packed = startColor;
    int first = 0;
    const int born = store.PushUpTo(count, first);
    // Taken only after the push, which may move the living within the arrays and leave earlier
    // pointers on the wrong particles.
    const ParticleStore::Columns live = store.Live();
    for (int i = first; i < first + born; ++i) {
        Vector2 point = emitter.origin;
        Vector2 direction = emitter.up;
        if (shape.type == ParticleShapeType::Cone) {
            // The cone is flat: births spread along a line of twice the radius, across the up
            // direction, and the angle is measured to either side, so 30 opens 60 degrees in all.
            if (shape.radius != 0) point = point + right * random.Range(-shape.radius, shape.radius);
            if (shape.angle != 0) {
                const float a = random.Range(-shape.angle, shape.angle) * math::DEG2RAD;
                const float c = std::cos(a), s = std::sin(a);
                direction = {emitter.up.x * c - emitter.up.y * s, emitter.up.x * s + emitter.up.y * c};
            }
        } else {
            const float a = random.Range(0.0f, 2 * math::PI);
            const float c = std::cos(a), s = std::sin(a);
            direction = {emitter.up.x * c - emitter.up.y * s, emitter.up.x * s + emitter.up.y * c};
            // A random value of 0.25 gives half the radius, which encloses a quarter of the area;
            // without the root, births would crowd the centre.
            point = point + direction * (shape.radius * std::sqrt(random.Value()));  // even over the disc
        }
        const float speed = startSpeed.Pick(random);
        live.x[i] = point.x;
        live.y[i] = point.y;
        live.vx[i] = direction.x * speed;
        live.vy[i] = direction.y * speed;
        live.age[i] = 0;
        // Kept above zero because age is divided by lifetime to get the share of life passed.
        live.lifetime[i] = std::max(1e-4f, startLifetime.Pick(random));
        live.size[i] = startSize.Pick(random);
        live.rotation[i] = startRotation.Pick(random);
        live.spin[i] = rotationSpeed.Pick(random);
        live.color[i] = startColor;
        live.packed[i] = packed;
        store.NoteBirth(live.size[i] <= 0 || startColor.a <= 0, live.rotation[i] != 0 || live.spin[i] != 0);
    }
    drawnDirty = true;
}

// ---------------------------------------------------------------- drawing

ParticleColumns ParticleSystem::Drawn() const {
    if (drawnDirty) {
        WriteLooks();
        Place(CurrentFrame(), true);
        drawnDirty = false;
    } else if (simulationSpace == ParticleSpace::Local) {
        // A local-space system follows its object between steps (a frame
        // with no fixed step): only the places may have moved.
        const Frame frame = CurrentFrame();
        // Turns are redone only when the angle changed; an object that merely moved has its places
        // rewritten and keeps its cosines and sines.
        if (!(frame.origin == placedOrigin) || frame.degrees != placedDegrees)
            Place(frame, frame.degrees != placedDegrees);
    }
    return drawn.placed;
}

std::span<const Particle> ParticleSystem::Particles() const {
    // Placed as they are drawn; size and colour as they are, drawn or not.
    const ParticleColumns placed = Drawn();
    const ParticleStore::ConstColumns live = store.Live();
    for (int i = 0; i < placed.count; ++i) {
        const float t = live.age[i] / live.lifetime[i];
        Particle& p = view[i];
        p = {{placed.x[i], placed.y[i]}, SizeAt(live.size[i], t), 0, ColorAt(live.color[i], t)};
        // The rotation column is null when nothing is turned, so it is read only behind this flag.
        if (placed.turned) p.rotation = placed.rotation[i];
    }
    return {view.data(), static_cast<std::size_t>(placed.count)};
}

void ParticleSystem::DrawnColumns::Resize(std::size_t n) {
    for (auto* column : {&x, &y, &size}) column->resize(n);
    // A place starts unturned, its cosine and sine those of 0 degrees.
    rotation.resize(n, 0.0f);
    // These must match the rotation filled in above: a place's cosine and sine are recomputed only
    // when its rotation differs from the one held, so a particle at 0 degrees uses these values as
    // they are.
    cosine.resize(n, 1.0f);
    sine.resize(n, 0.0f);
    color.resize(n);
}

BlendMode ParticleSystem::Blend() const {
    if (!blendKnown) {
        blend = gameObject().GetComponent<ParticleBlend>();
        // Finding no blend is remembered as well, so the component search is not repeated every
        // frame; TellSystems and OnEnable clear the flag.
        blendKnown = true;
    }
    const ParticleBlend* found = blend.Get();
    return found != nullptr ? found->mode : BlendMode::Alpha;
}

void ParticleBlend::TellSystems() {
    for (const auto& c : gameObject().Components()) {
        if (auto* system = ComponentCast<ParticleSystem>::From(c.get())) system->blendKnown = false;
    }
}

}  // namespace qv
