#pragma once
// Components give game objects their behaviour. The world calls the lifecycle
// callbacks below in the order written down in docs/architecture.md. Only the
// callbacks a component type overrides cost anything per frame: AddComponent
// registers a type for Update, FixedUpdate and LateUpdate only if it overrides them.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace qv {

class GameObject;
class Transform;
class World;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    // A component goes by its object's name.
    const std::string& Name() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return enableDelivered; }
    bool IsDestroyed() const { return destroyed; }
    // The number of the component's own (most derived) type, given by
    // AddComponent; 0 for none. Type queries key their answers by it (ComponentCast.h).
    std::uint16_t TypeIndex() const { return typeIndex; }

    // --- lifecycle, all optional ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics and particles report through these; `other` is the struck object's collider / object.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnParticleCollision(GameObject& /*other*/) {}
    // Object pools call these when an instance is taken out or put back.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    // Application events, delivered to every active and enabled component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // False while a component is being constructed, before AddComponent
    // hands it its object.
    bool HasObject() const { return owner != nullptr; }
    // Engine layers above core hook these (routines stop when their owner goes
    // inactive or is destroyed); game code uses OnDisable / OnDestroy instead.
    virtual void EngineOnDisable() {}
    virtual void EngineOnDestroy() {}
    // The object's layer has changed (colliders keep per-layer indexes).
    virtual void EngineOnLayerChanged() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* owner = nullptr;
    // Bit flags keep a component small: the per-frame traversal touches one
    // component after another, so fewer bytes each means fewer cache misses.
    // Places in the per-frame lists live in the world, keyed by object index.
    bool enabled : 1 = true;
    bool awoken : 1 = false;
    bool started : 1 = false;
    bool enableDelivered : 1 = false;
    bool destroyed : 1 = false;
    bool startQueued : 1 = false;
    // Which per-frame lists this type takes part in.
    bool wantsUpdate : 1 = false;
    bool wantsFixedUpdate : 1 = false;
    bool wantsLateUpdate : 1 = false;
    std::uint16_t typeIndex = 0;
};

}  // namespace qv
