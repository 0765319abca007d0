#include "engine/pool/PoolInstance.h"

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/pool/SpawnPool.h"

namespace qv {

PoolInstance::PoolInstance(SpawnPool& pool, std::size_t index) : owner(&pool), templateIndex(index) {}

PoolInstance* PoolInstance::Of(const GameObject& object) {
    const auto& components = object.Components();
    // The class is final, so an exact type match is the whole test; the type
    // number compares without reaching the type's name.
    const std::uint16_t mine = ComponentTypeIndex<PoolInstance>();
    for (std::size_t i = components.size(); i > 0; --i) {
        Component* c = components[i - 1].get();
        const bool match = mine != component_cast::NO_TYPE_INDEX ? c->TypeIndex() == mine
                                                                 : typeid(*c) == typeid(PoolInstance);
        if (match && !c->IsDestroyed()) return static_cast<PoolInstance*>(c);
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
