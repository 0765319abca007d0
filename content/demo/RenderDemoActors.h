#pragma once
// What moves in the render demo: the scrolling backdrop, the enemies, the
// player's ship, the beam and the explosions. Gameplay-like motion (where
// enemies go, when they come back) draws on the game random stream; purely
// visual jitter (beam flicker, particle spread) on the visual one, so the
// same seed replays the same scene whatever is drawn.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteRenderer.h"

namespace quelvar::content::render_demo {

// The camera's view in world units.
struct ViewBox {
    qv::Vector2 min, max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};
ViewBox ViewOf(const qv::Camera& camera);

// Two tiles of the background strip stacked on each other, scrolling down;
// the one that leaves the bottom jumps above the other.
class DemoScroller final : public qv::Component {
public:
    static constexpr float SPEED = 1.2f;  // world units per second of game time

    void Configure(qv::Ref<qv::Camera> view, qv::Ref<qv::SpriteRenderer> first,
                   qv::Ref<qv::SpriteRenderer> second);
    void Update() override;
    float Travelled() const { return static_cast<float>(travelled); }

private:
    qv::Ref<qv::Camera> camera;
    qv::Ref<qv::SpriteRenderer> tiles[2];
    double travelled = 0;
};

// An enemy that drifts down, swaying, and comes back from the top when it
// leaves the bottom or the beam burns it down.
class DemoDrifter final : public qv::Component {
public:
    static constexpr int HIT_POINTS = 10;
    static constexpr int LAYER = 9;  // the layer the beam's ray sees

    void Configure(qv::Ref<qv::Camera> view, int index, int count);
    void Start() override;
    void Update() override;
    // True when this hit destroyed it (it is already back at the top).
    bool TakeHit();
    int Returns() const { return returns; }

private:
    void Enter(float y);

    qv::Ref<qv::Camera> camera;
    int slot = 0, slots = 1;
    float baseX = 0, sway = 0, swayRate = 1, phase = 0, fallSpeed = 1, age = 0;
    int hitPoints = HIT_POINTS;
    int returns = 0;
};

// The player's ship: it follows the first finger's world point while a finger
// is down, and otherwise flies a slow figure of eight, easing back onto it.
// Its guns' cadence plays the shot sound.
class DemoPilot final : public qv::Component {
public:
    static constexpr int GUNS = 4;
    static constexpr float SHOT_INTERVAL = 0.15f;

    void Configure(qv::Ref<qv::Camera> view, qv::Ref<qv::AudioSource> gun,
                   std::shared_ptr<const qv::AudioClip> shot);
    void Update() override;
    bool Dragging() const { return dragging; }
    qv::Vector2 GunPoint(int gun) const;
    int ShotsFired() const { return shots; }

private:
    qv::Vector2 Autopilot(const ViewBox& view) const;

    qv::Ref<qv::Camera> camera;
    qv::Ref<qv::AudioSource> gunSound;
    std::shared_ptr<const qv::AudioClip> shotClip;
    double flightTime = 0;
    float fireClock = 0;
    int shots = 0;
    bool dragging = false;
};

// Bursts of fire and sparks, from two world-space particle systems.
class DemoExplosions final : public qv::Component {
public:
    void Configure(qv::Ref<qv::ParticleSystem> fire, qv::Ref<qv::ParticleSystem> sparks,
                   qv::Ref<qv::AudioSource> sound, std::shared_ptr<const qv::AudioClip> boom);
    // A small flash where the beam bites, or a full blast (with its sound).
    void Burst(qv::Vector2 at, bool big);
    int Bursts() const { return bursts; }

private:
    qv::Ref<qv::ParticleSystem> fire, sparks;
    qv::Ref<qv::AudioSource> sound;
    std::shared_ptr<const qv::AudioClip> boomClip;
    int bursts = 0;
};

// The beam: a ray from the ship's nose straight up to the first enemy it
// meets (or the top of the view), drawn by a line whose texture scrolls.
// While it touches an enemy it bites it every BITE_INTERVAL seconds.
class DemoBeam final : public qv::Component {
public:
    static constexpr float BITE_INTERVAL = 0.12f;
    static constexpr float SCROLL_SPEED = 2.5f;  // texture lengths per second
    static constexpr float TILES = 8;            // texture lengths along the beam, whatever its length
    static constexpr float OFFSET_STEPS = 256;
    static constexpr float NOSE = 0.8f;  // the ray starts this far above the ship's centre

    void Configure(qv::Ref<DemoPilot> ship, qv::Ref<qv::Camera> view, qv::Ref<DemoExplosions> blasts);
    // After Update: the ship and the enemies have moved this frame.
    void LateUpdate() override;
    bool Hitting() const { return hitting; }
    qv::Vector2 Origin() const { return from; }
    qv::Vector2 End() const { return to; }
    int Bites() const { return bites; }

private:
    qv::Ref<DemoPilot> pilot;
    qv::Ref<qv::Camera> camera;
    qv::Ref<DemoExplosions> explosions;
    qv::Ref<qv::LineRenderer> line;
    qv::Vector2 from, to;
    double scroll = 0;  // texture lengths scrolled, modulo one
    float biteClock = 0;
    int bites = 0;
    bool hitting = false;
};

// Starts its object's audio source once the scene runs (a source cannot play
// while its scene is still being built).
class DemoMusic final : public qv::Component {
public:
    void Start() override;
};

}  // namespace quelvar::content::render_demo
