/*
 * Builds objects around a transform and keeps, beside the component list, one bit mask per
 * callback kind that lets NextHandler skip components. AttachComponent sets a component's bits and
 * ComponentRemoved shifts them, so masks and list must change together. The static lookups forward
 * to the current world and give null or an empty list when there is none.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace qv {

// The transform is added without AttachComponent, so its mask bits stay zero and
// SyncComponentAdded is not called for it.
GameObject::GameObject(World& world, std::string objectName) : owningWorld(&world) {
    name = std::move(objectName);
    auto t = std::make_unique<Transform>();
    transformComponent = t.get();
    t->owner = this;
    t->typeIndex = ComponentTypeIndex<Transform>();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World* w = World::Current();
    return w != nullptr ? w->CreateObject(std::move(name), parent) : nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    World* w = World::Current();
    return w != nullptr ? w->Find(name) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* w = World::Current();
    return w != nullptr ? w->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    World* w = World::Current();
    return w != nullptr ? w->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    Transform* parent = transformComponent->Parent();
    // A root counts as having an active parent. For a child, the parent's effective state decides,
    // not the parent's own flag.
    owningWorld->RefreshHierarchy(this, parent == nullptr || parent->gameObject().activeInHierarchy);
}

void GameObject::SetLayer(int value) {
    value = value < 0 ? 0 : (value > 31 ? 31 : value);
    if (value == layer) return;
    layer = value;
    // Indexed, with the size read again each pass, so a callback that adds a component and
    // reallocates the vector does not break the loop.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsDestroyed()) c->EngineOnLayerChanged();
    }
}

// Expects the component to be out of the list already: the size test below reads the count after
// removal.
void GameObject::ComponentRemoved(std::size_t index) {
    // The components after it moved down one place; so do their bits.
    if (index >= HANDLER_MASK_BITS) return;
    for (std::uint64_t& mask : handlerMasks) {
        // Removing index 2 from 11010 (binary) keeps 10 below, moves 11 from above down to bit 2,
        // and gives 1110.
        const std::uint64_t below = index == 0 ? 0 : mask & ((std::uint64_t{1} << index) - 1);
        // Shifting a 64-bit value by 64 is undefined, so index 63 is handled apart.
        const std::uint64_t above = index + 1 >= HANDLER_MASK_BITS ? 0 : mask >> (index + 1);
        mask = below | (above << index);
        // The component that moves into place 63 is visited whatever it is.
        if (components.size() >= HANDLER_MASK_BITS) mask |= std::uint64_t{1} << (HANDLER_MASK_BITS - 1);
    }
}

int GameObject::SceneIndex() const {
    const Transform* t = transformComponent;
    while (t->Parent() != nullptr) t = t->Parent();
    return t->gameObject().sceneIndex;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint16_t typeIndex,
                                       Overrides overrides) {
    Component* c = component.get();
    // The current size is the new component's index, so this must run before the push_back. From
    // index 64 on there is no bit to set.
    if (components.size() < HANDLER_MASK_BITS) {
        const std::uint64_t bit = std::uint64_t{1} << components.size();
        const bool handles[HANDLER_KINDS] = {overrides.trigger, overrides.spawned, overrides.despawned};
        for (std::size_t kind = 0; kind < HANDLER_KINDS; ++kind) {
            if (handles[kind]) handlerMasks[kind] |= bit;
        }
    }
    c->owner = this;
    c->typeIndex = typeIndex;
    c->wantsUpdate = overrides.update;
    c->wantsFixedUpdate = overrides.fixed;
    c->wantsLateUpdate = overrides.late;
    components.push_back(std::move(component));
    transformComponent->NoteHierarchyChange();
    owningWorld->SyncComponentAdded(this, c);
    return c;
}

}  // namespace qv
