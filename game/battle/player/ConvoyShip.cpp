/*
 * Keeps the escort moving through a chain of tweens: Setup starts the first flight, and the end of
 * each flight calls MoveShip, which starts the next. The chain stops once mainShip or the escort
 * itself is gone. Awake scales radius, which both flights use for their random offsets, so it has
 * to run before Setup. The particle part is separate and turns collision events into lost hit
 * points.
 */
#include "game/battle/player/ConvoyShip.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/base/BattleHost.h"
#include "game/battle/enemy/EnemyController.h"
#include "game/battle/enemy/EnemyGun.h"

namespace quelvar {

void ConvoyShip::Awake() {
    tfPlayer = &transform();
    const float scale = BattleHost::WidthScale();
    radius *= scale;
    transform().SetLocalScale(qv::Vector3::One() * scale);
    for (qv::ParticleSystem* stream : gameObject().GetComponentsInChildren<qv::ParticleSystem>(true)) {
        stream->startSize *= scale;
        stream->startSpeed *= scale;
        stream->sortingLayerName = "Player";
        stream->sortingOrder = 0;
    }
    // The gun stays off through the first flight; MoveShip switches it on.
    if (qv::GameObject* gun = parGun.Get()) gun->SetActive(false);
}

void ConvoyShip::Setup() {
    const qv::Transform* ship = mainShip.Get();
    if (ship == nullptr) {
        qv::Log::Error("[ConvoyShip] Setup without a main ship");
        return;
    }
    transform().SetPosition({0, -0.01f * static_cast<float>(qv::Screen::Height()), 0});
    const qv::Vector3 s = ship->Position();
    const float x = s.x + qv::Random::Range(-radius, radius);
    const float y = s.y + qv::Random::Range(-radius, radius);
    // The callback holds a Ref instead of a bare this, so a tween that ends after the escort is
    // gone finds it empty and does nothing.
    qv::Ref<ConvoyShip> self = this;
    qv::Tween::Move(transform(), {x, y, 0}, FIRST_FLIGHT)
        .SetDelay(FIRST_DELAY)
        .SetEase(qv::Ease::InQuad)
        .OnComplete([self] {
            if (ConvoyShip* convoy = self.Get()) convoy->MoveShip();
        });
}

void ConvoyShip::MoveShip() {
    const qv::Transform* ship = mainShip.Get();
    if (ship == nullptr) return;  // the battle is over
    if (qv::GameObject* gun = parGun.Get()) {
        // Switching on an object that is already active would change nothing; going off first
        // makes the stream start over at each hop.
        gun->SetActive(false);
        gun->SetActive(true);
    }
    ++hops;
    const qv::Vector3 s = ship->Position();
    float x = s.x + qv::Random::Range(-radius, radius);
    float y = s.y + qv::Random::Range(-radius, radius);
    const BattleHost* host = BattleHost::Current();
    // The drag's limits, once the drag has set them.
    if (host != nullptr && host->limitX.x < host->limitX.y && host->limitY.x < host->limitY.y) {
        // std::clamp needs its low bound no higher than its high one, which the test above
        // ensures. With limits -3 and 3, a drawn x of 3.7 becomes 3.
        x = std::clamp(x, host->limitX.x, host->limitX.y);
        y = std::clamp(y, host->limitY.x, host->limitY.y);
    }
    qv::Ref<ConvoyShip> self = this;
    qv::Tween::Move(transform(), {x, y, 0}, HOP_FLIGHT)
        .SetDelay(HOP_DELAY)
        .SetEase(qv::Ease::InOutCubic)
        .OnComplete([self] {
            if (ConvoyShip* convoy = self.Get()) convoy->MoveShip();
        });
}

void PaticleBulletConvoy::OnParticleCollision(qv::GameObject& other) {
    const auto* stream = gameObject().GetComponent<qv::ParticleSystem>();
    if (stream == nullptr) return;
    // One call can stand for several particles: 3 events at damge 50 take 150 hit points, in three
    // SetHP calls, and add 3 to strikes.
    const int n = stream->NumCollisionEvents(other);
    if (n <= 0) return;
    if (EnemyGun* gun = other.GetComponent<EnemyGun>()) {
        strikes += n;
        for (int i = 0; i < n; ++i) gun->SetHP(gun->HP() - damge);
    } else if (EnemyController* enemy = other.GetComponent<EnemyController>()) {
        strikes += n;
        for (int i = 0; i < n; ++i) enemy->SetHP(enemy->HP() - damge);
    }
}

}  // namespace quelvar
