#pragma once
// What every beam of the player's weapons shares: one line renderer drawn
// from a mount point to where the beam ends, a glow at the mount, a hit
// effect where it touches, a texture that scrolls along it, and a contact
// clock that deals one damage tick each time more than half a second of
// contact has built up. The beam lasers find their end by a ray on the beam
// layer; the target-locking lasers join their mount to a gun directly.
//
// The contact clock is not reset when a beam loses its target, so the next
// tick may come sooner on the next one.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/PooledRef.h"
#include "engine/render/LineRenderer.h"

namespace qv {
class Collider2D;
}

namespace quelvar {

// The hit effect a beam takes from "Effects": it keeps its template's
// particle sizes and speeds, so every beam that takes it scales them from
// those, never from the last beam's already scaled values.
class BeamHitEffect : public qv::Component {
public:
    std::vector<qv::Ref<qv::ParticleSystem>> systems;

    void Awake() override;
    // Sizes and speeds = the template's x the factors, on `layer` at `order`.
    void Prepare(float sizeFactor, float speedFactor, std::string_view layer, int order);
    // Every system's start size set to one value.
    void SetSize(float size);

private:
    std::vector<qv::FloatRange> baseSize, baseSpeed;
};

struct LaserBeam {
    static constexpr float TICK_SECONDS = 0.5f;
    static constexpr int DEFAULT_LAYER_MASK = 512;  // layer 9, the enemies' beam layer

    qv::Ref<qv::LineRenderer> lineRenderer;
    float width = 0.1f;
    float scrollSpeed = 0.5f;
    float LoopUV = 3, ScaleTextureX = 1, ScaleTextureY = 1;
    int layerMask = DEFAULT_LAYER_MASK;
    int height = 11;  // the screen height in pixels once set up
    float time = 0;
    qv::Ref<qv::ParticleSystem> particalStart;
    qv::PooledRef<qv::Transform> effectCollision;
    std::vector<qv::Ref<qv::ParticleSystem>> particalEffects;
    float sizeEffect = 1;
    qv::FloatRange tempSizeEffect, tempSpeedEffect;
    float widthRatio = 1, heightRatio = 1;

    qv::Material* materialLine() const;
    // 0.01 x height: the whole screen height in world units.
    float Reach() const { return 0.01f * static_cast<float>(height); }

    void SetStart(qv::Vector3 start);
    void SetEnd(qv::Vector3 end);
    qv::Vector3 BeamStart() const;
    qv::Vector3 BeamEnd() const;
    // Both ends on one point: nothing drawn.
    void Collapse(qv::Vector3 at);
    void SetWidth(float value);
    void SetLayer(std::string_view layer, int order);
    // Texture offset -(game time x scrollSpeed), wrapped to [0, 1) or not.
    void Scroll(bool wrap);
    void SetTiling(float x);
    // Tiling that keeps the texture's density whatever the beam's length.
    void TileForLength(float length);
    // Adds dt of contact; true (and the clock back to 0) when a tick is due.
    bool Tick(float dt);

    void Glow(bool on);
    void ShowEffect(qv::Vector3 at);
    void HideEffect();
    // Takes `name` from "Effects", scaled by scaleRatioWidth, its particles
    // prepared and hidden; false (logged by the pool) when there is none.
    bool TakeHitEffect(std::string_view name, std::string_view layer, int order);
    // Gives a hit effect taken from "Effects" back, if it is still ours.
    void ReturnHitEffect();
};

// What a beam's ray met: the nearest collider on the mask (valid during this
// call only) and where along the ray.
struct BeamRay {
    qv::Collider2D* collider = nullptr;
    qv::Vector2 point;
};
BeamRay CastBeam(qv::Vector3 from, qv::Vector2 direction, float length, std::uint32_t layerMask);

// One damage tick on the touched object: its enemy gun and its enemy ship,
// whichever it carries, each lose `damage` hit points.
void BeamDamage(qv::GameObject& touched, int damage);

}  // namespace quelvar
