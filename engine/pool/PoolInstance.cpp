#include "engine/pool/PoolInstance.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/pool/SpawnPool.h"

namespace qv {

PoolInstance::PoolInstance(SpawnPool& pool, std::size_t index) : owner(&pool), templateIndex(index) {}

PoolInstance* PoolInstance::Of(const GameObject& object) {
    const auto& components = object.Components();
    for (std::size_t i = components.size(); i > 0; --i) {
        Component* c = components[i - 1].get();
        // The class is final, so an exact type match is the whole test.
        if (typeid(*c) == typeid(PoolInstance) && !c->IsDestroyed()) return static_cast<PoolInstance*>(c);
    }
    return nullptr;
}

SpawnPool* PoolInstance::Pool() const {
    return owner.Get();
}

void PoolInstance::EngineOnDestroy() {
    if (SpawnPool* pool = owner.Get()) pool->Forget(*this);
}

}  // namespace qv
