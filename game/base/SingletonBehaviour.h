#pragma once
// Component singletons. `instance()` finds the component in the loaded scenes
// or, failing that, creates an object named "[@TypeName]" carrying one. The
// instance is held as a checked handle, so a destroyed singleton reads as
// missing (and is looked up or created afresh) rather than dangling.
// `Base` lets a singleton also be a component interface of a lower layer
// (the game manager is the battle's `BattleHost`).
#include <string>

#include "engine/core/World.h"
#include "engine/routine/Behaviour.h"
#include "game/base/TypeName.h"

namespace quelvar {

template <typename T, typename Base = qv::Behaviour>
class SingletonBehaviour : public Base {
public:
    static T* instance() {
        if (T* existing = singleton.Get()) return existing;
        qv::World* world = qv::World::Current();
        if (world == nullptr) return nullptr;
        T* found = world->FindObjectOfType<T>();
        if (found == nullptr) {
            qv::GameObject* holder = world->CreateObject("[@" + TypeName<T>() + "]");
            found = holder->AddComponent<T>();
        }
        singleton = found;
        return found;
    }
    static bool IsInstanceValid() { return singleton.Get() != nullptr; }
    // The instance if one exists, without creating one.
    static T* FindInstance() {
        if (T* existing = singleton.Get()) return existing;
        qv::World* world = qv::World::Current();
        T* found = world != nullptr ? world->FindObjectOfType<T>() : nullptr;
        if (found != nullptr) singleton = found;
        return found;
    }
    // Names the owning object after the type, as the editor's reset does.
    void Reset() { this->gameObject().SetName(TypeName<T>()); }

protected:
    static inline qv::Ref<T> singleton;
};

// A singleton whose instance is whatever registered first: the first created
// instance registers itself, later ones do not; it unregisters when destroyed.
template <typename T>
class ManualSingletonBehaviour : public qv::Behaviour {
public:
    static T* instance() { return registered.Get(); }
    static void SetInstance(T* value) { registered = value; }
    void Reset() { gameObject().SetName(TypeName<T>()); }
    void Awake() override {
        if (!registered) registered = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (registered.Get() == static_cast<T*>(this)) registered.Reset();
    }

protected:
    static inline qv::Ref<T> registered;
};

// A plain-class singleton, created by T's parameterless constructor on first use.
template <typename T>
class Singleton {
public:
    static T* instance() {
        static T single;
        return &single;
    }
};

}  // namespace quelvar
