/*
 * Scales the listed particle systems in Awake, which runs once per object, while OnSpawned
 * schedules the return on each take, so reuse does not multiply sizes again.
 */
#include "game/battle/enemy/DeStructEffect.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/battle/enemy/EnemySeams.h"

namespace quelvar {

void DeStructEffect::Awake() {
    // This switch gates the scaling too: when it is off, size and speed stay as built.
    if (!isSetLayerEff) return;
    const float scale = EnemySeams::metrics.scaleRatioWidth;
    for (const qv::Ref<qv::ParticleSystem>& ref : pars) {
        qv::ParticleSystem* system = ref.Get();
        if (system == nullptr) continue;
        system->sortingLayerName = "bullet";
        system->sortingOrder = 1;
        system->startSize *= scale;
        system->startSpeed *= scale;
    }
}

void DeStructEffect::OnSpawned() {
    if (lifespan <= 0) return;
    if (qv::SpawnPool* pool = qv::PoolManager::Pools()[POOL_NAME]) pool->Despawn(&gameObject(), lifespan);
}

}  // namespace quelvar
