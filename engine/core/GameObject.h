#pragma once
// A named object in the world: a Transform plus components. Create objects
// through World::CreateObject (or GameObject::Create for the current world);
// the world owns them and deletes them at the end of the frame they are destroyed in.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace qv {

class GameObject : public Object {
public:
    ~GameObject() override;

    // A new root object in the current world's active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first active object with this name / tag, or nullptr (as in a scene search).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <typename T>
    static T* FindObjectOfType();
    template <typename T>
    static std::vector<T*> FindObjectsOfType();

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Transform& transform() const { return *transformComponent; }
    // Read from the transform's first line, unlike ChildCount: walks down a
    // hierarchy of mostly childless objects (bullets) ask this first.
    bool HasChildren() const { return transformComponent->hasChildren; }
    World& world() const { return *owningWorld; }

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyPending; }
    // The build index of the scene the object belongs to; -1 once kept across loads.
    int SceneIndex() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Asks for every component's memory at once, ahead of a pass that visits
    // them one after another (activation, pool returns): their misses then
    // overlap instead of coming one at a time.
    void PrefetchComponents() const {
        for (const auto& c : components) __builtin_prefetch(c.get());
    }
    // Callbacks that only some component types override. The first index
    // from `from` on whose component may handle the callback (its type
    // overrides it); Components().size() when none does. Contact delivery
    // and pools skip the rest without visiting them.
    enum class Handler : std::uint8_t { TriggerEnter, Spawned, Despawned, Count };
    std::size_t NextHandler(Handler kind, std::size_t from) const {
        if (from >= HANDLER_MASK_BITS) return from;
        const std::uint64_t rest = handlerMasks[static_cast<std::size_t>(kind)] >> from;
        if (rest == 0) return components.size() > HANDLER_MASK_BITS ? HANDLER_MASK_BITS : components.size();
        return from + static_cast<std::size_t>(std::countr_zero(rest));
    }
    std::size_t NextTriggerHandler(std::size_t from) const { return NextHandler(Handler::TriggerEnter, from); }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);
    struct Overrides {
        bool update, fixed, late, trigger, spawned, despawned;
    };
    Component* AttachComponent(std::unique_ptr<Component> component, std::uint16_t typeIndex, Overrides overrides);
    void ComponentRemoved(std::size_t index);
    static constexpr std::size_t HANDLER_MASK_BITS = 64;
    static constexpr std::size_t HANDLER_KINDS = static_cast<std::size_t>(Handler::Count);
    template <typename T>
    static void CollectInChildren(const Transform& t, bool includeInactive, std::vector<T*>& out);

    // What hierarchy walks read (activation, pool callbacks, tween and
    // contact lookups) comes first, right after the id, so that a walk
    // touches two cache lines of each object rather than three or four.
    Transform* transformComponent = nullptr;
    World* owningWorld;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    int layer = 0;
    // Per Handler kind, bit k: components[k] overrides that callback (from 64 on: all visited).
    std::uint64_t handlerMasks[HANDLER_KINDS] = {};
    std::string name;
    std::string tag = "Untagged";
    int sceneIndex = 0;
    int worldSlot = -1;
};

// --- templates ---

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from qv::Component");
    // A type takes part in a per-frame list only if it (or a base below
    // Component) overrides that callback: &T::Update then names another class.
    constexpr Overrides overrides{
        !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>,
        !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>,
        !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>,
        !std::is_same_v<decltype(&T::OnTriggerEnter2D), decltype(&Component::OnTriggerEnter2D)>,
        !std::is_same_v<decltype(&T::OnSpawned), decltype(&Component::OnSpawned)>,
        !std::is_same_v<decltype(&T::OnDespawned), decltype(&Component::OnDespawned)>,
    };
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(component), ComponentTypeIndex<T>(), overrides));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (auto* typed = ComponentCast<T>::From(c.get())) return typed;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (auto* typed = ComponentCast<T>::From(c.get())) out.push_back(typed);
    }
    return out;
}

template <typename T>
void GameObject::CollectInChildren(const Transform& t, bool includeInactive, std::vector<T*>& out) {
    const GameObject& go = t.gameObject();
    if (!includeInactive && !go.ActiveInHierarchy()) return;
    for (const auto& c : go.components) {
        if (c->IsDestroyed()) continue;
        if (auto* typed = ComponentCast<T>::From(c.get())) out.push_back(typed);
    }
    for (Transform* child : t.children) CollectInChildren(*child, includeInactive, out);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(transform(), includeInactive, out);
    return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->Parent()) {
        if (auto* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace qv
