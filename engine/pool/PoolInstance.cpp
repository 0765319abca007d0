#include "engine/pool/PoolInstance.h"

#include "engine/pool/SpawnPool.h"

namespace qv {

PoolInstance::PoolInstance(SpawnPool& pool, std::size_t index) : owner(&pool), templateIndex(index) {}

SpawnPool* PoolInstance::Pool() const { return owner.Get(); }

void PoolInstance::EngineOnDestroy() {
    if (SpawnPool* pool = owner.Get()) pool->Forget(*this);
}

}  // namespace qv
