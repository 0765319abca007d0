#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace qv {

GameObject::GameObject(World& world, std::string objectName) : owningWorld(&world) {
    name = std::move(objectName);
    auto t = std::make_unique<Transform>();
    transformComponent = t.get();
    t->owner = this;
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
    owningWorld->RefreshHierarchy(this, parent == nullptr || parent->gameObject().activeInHierarchy);
}

void GameObject::SetLayer(int value) {
    value = value < 0 ? 0 : (value > 31 ? 31 : value);
    if (value == layer) return;
    layer = value;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsDestroyed()) c->EngineOnLayerChanged();
    }
}

void GameObject::ComponentRemoved(std::size_t index) {
    // The components after it moved down one place; so do their bits.
    if (index >= TRIGGER_MASK_BITS) return;
    const std::uint64_t below = index == 0 ? 0 : triggerHandlers & ((std::uint64_t{1} << index) - 1);
    const std::uint64_t above = index + 1 >= TRIGGER_MASK_BITS ? 0 : triggerHandlers >> (index + 1);
    triggerHandlers = below | (above << index);
    // The component that moves into place 63 is visited whatever it is.
    if (components.size() >= TRIGGER_MASK_BITS) triggerHandlers |= std::uint64_t{1} << (TRIGGER_MASK_BITS - 1);
}

int GameObject::SceneIndex() const {
    const Transform* t = transformComponent;
    while (t->Parent() != nullptr) t = t->Parent();
    return t->gameObject().sceneIndex;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool update, bool fixed, bool late,
                                       bool trigger) {
    Component* c = component.get();
    if (trigger && components.size() < TRIGGER_MASK_BITS) triggerHandlers |= std::uint64_t{1} << components.size();
    c->owner = this;
    c->wantsUpdate = update;
    c->wantsFixedUpdate = fixed;
    c->wantsLateUpdate = late;
    components.push_back(std::move(component));
    owningWorld->SyncComponentAdded(this, c);
    return c;
}

}  // namespace qv
