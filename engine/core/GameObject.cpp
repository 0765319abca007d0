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

int GameObject::SceneIndex() const {
    const Transform* t = transformComponent;
    while (t->Parent() != nullptr) t = t->Parent();
    return t->gameObject().sceneIndex;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, bool update, bool fixed, bool late) {
    Component* c = component.get();
    c->owner = this;
    c->wantsUpdate = update;
    c->wantsFixedUpdate = fixed;
    c->wantsLateUpdate = late;
    components.push_back(std::move(component));
    owningWorld->SyncComponentAdded(this, c);
    return c;
}

}  // namespace qv
