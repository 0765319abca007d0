#pragma once
// The render demo's bullets: a fixed array of a few thousand, moved every
// frame and drawn straight into the draw list, each over a soft additive
// glow. The player's bolts leave the ship's guns in turn; the enemies' orbs
// leave the enemies in rotating rings. The oldest bullet of a kind is reused
// for the next shot, so the count never changes and nothing is allocated
// once the scene runs.
#include <span>
#include <vector>

#include "content/demo/RenderDemoActors.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace quelvar::content::render_demo {

class DemoBulletField final : public qv::Renderer {
public:
    static constexpr int PLAYER_BOLTS = 800;
    static constexpr int ENEMY_ORBS = 2000;
    static constexpr int COUNT = PLAYER_BOLTS + ENEMY_ORBS;
    static constexpr float BOLTS_PER_SECOND = 160;
    static constexpr float ORBS_PER_SECOND = 400;
    static constexpr int ORBS_PER_RING = 20;
    static constexpr float BOLT_SPEED = 16;
    static constexpr float ORB_SPEED = 3.2f;
    // Simulated before the first frame, so the screen starts full.
    static constexpr float WARM_UP_SECONDS = 4;

    struct Bullet {
        qv::Vector2 position;
        qv::Vector2 velocity;
        float glowPhase = 0;  // flicker, from the visual stream
        bool live = false;
    };

    void Configure(qv::Ref<qv::Camera> view, qv::Ref<DemoPilot> ship,
                   std::vector<qv::Ref<DemoDrifter>> shooters);
    void Awake() override;
    void Start() override;
    void Update() override;
    void SubmitDraws(qv::DrawList& list) override;

    std::span<const Bullet> Bullets() const { return bullets; }
    // For runs that perturb the scene on purpose (the golden-hash check
    // shows that one bullet's speed changes the hash).
    std::span<Bullet> MutableBullets() { return bullets; }
    // Live bullets inside the view at the last SubmitDraws.
    int LastDrawn() const { return lastDrawn; }

private:
    void Advance(float dt);
    void FireBolts(int count);
    void FireRing();

    qv::Ref<qv::Camera> camera;
    qv::Ref<DemoPilot> pilot;
    std::vector<qv::Ref<DemoDrifter>> enemies;
    std::vector<Bullet> bullets;  // bolts first, then orbs
    const qv::Sprite* boltSprite = nullptr;
    const qv::Sprite* orbSprite = nullptr;
    const qv::Sprite* glowSprite = nullptr;
    double boltDebt = 0, orbDebt = 0;
    double clock = 0;
    int nextBolt = 0, nextOrb = 0, nextGun = 0, nextShooter = 0;
    float spiral = 0;
    int lastDrawn = 0;
};

}  // namespace quelvar::content::render_demo
