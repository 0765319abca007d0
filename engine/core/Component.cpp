#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/ComponentCast.h"
#include "engine/core/World.h"

namespace qv {

std::uint16_t component_cast::NextTypeIndex() {
    static std::atomic<std::uint32_t> next{NO_TYPE_INDEX + 1};
    const std::uint32_t index = next.fetch_add(1, std::memory_order_relaxed);
    return index < TABLE_SIZE ? static_cast<std::uint16_t>(index) : NO_TYPE_INDEX;
}

Transform& Component::transform() const { return owner->transform(); }

World& Component::world() const { return owner->world(); }

const std::string& Component::Name() const { return owner->Name(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (owner != nullptr && !destroyed) owner->world().SyncComponent(this);
}

}  // namespace qv
