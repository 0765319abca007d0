/*
 * Forwards a component's lookups to its owning object and reports enable changes to the world.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace qv {

Transform& Component::transform() const { return owner->transform(); }

World& Component::world() const { return owner->world(); }

const std::string& Component::Name() const { return owner->Name(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Without an owner, or once destroyed, only the flag changes.
    if (owner == nullptr || destroyed) return;
    owner->world().SyncComponent(this);
    owner->transform().NoteHierarchyChange();
}

}  // namespace qv
