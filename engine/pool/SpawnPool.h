#pragma once
// A named object pool: a component whose object holds the pooled instances,
// with one sub-pool per template name. Instances wait inactive under the
// pool's object; Spawn takes one out, Despawn puts it back. An instance keeps
// its ids across lives (its own parts refer to each other by plain Refs);
// code that aims at a pooled object from outside holds a PooledRef, which
// reads null once that life ends. Pools register by name with their world's
// PoolManager and die with their object (a pool in a scene dies with the
// scene), taking every instance they made with them.
//
// Callback order. Take: life counted, parent and pose set, activated
// (OnEnable), then OnSpawned on every component of the instance's active
// objects. Return: OnDespawned on the same, tweens ended, deactivated
// (OnDisable), then parented back under the pool. Taking and returning a
// preloaded instance allocates nothing, and costs the same however many
// instances are out: each instance knows its place in the lists.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/PoolSettings.h"
#include "engine/resources/ObjectTemplate.h"

namespace qv {

class GameObject;
class PoolInstance;
class Transform;

class SpawnPool final : public Component {
public:
    // An empty name takes the object's name.
    explicit SpawnPool(std::string poolName = {});

    const std::string& PoolName() const { return poolName; }

    // --- templates ---
    bool HasTemplate(std::string_view templateName) const;
    // Adds a sub-pool for the template at `resourcePath` under `templateName`
    // and preloads it. False when the name is taken (the sub-pool is left as
    // it is), or, logged, when the template is missing or the name empty.
    bool AddTemplate(std::string templateName, std::string_view resourcePath, PoolSettings settings = {});
    bool AddTemplate(std::string templateName, std::shared_ptr<const ObjectTemplate> source,
                     PoolSettings settings = {});
    std::size_t TemplateCount() const { return templates.size(); }

    // --- take and return ---
    // Takes an instance out: a waiting one, else a new one, else (at the cap)
    // the oldest one out, returned first. Placed under `parent` (null: a root
    // object) at the template's own local pose, or at the given world
    // position and z rotation. Null and logged for an unknown template.
    GameObject* Spawn(std::string_view templateName, Transform* parent = nullptr);
    GameObject* Spawn(std::string_view templateName, Vector3 position, float rotationZ,
                      Transform* parent = nullptr);
    // Puts an instance of this pool back. Refused and logged for an object
    // of another pool or of none, or one already back.
    bool Despawn(GameObject* instance);
    // The same after `delaySeconds` of game time (at once for 0 or less). A
    // later request for the same instance replaces an earlier one; the
    // request lapses if the instance is returned or taken again meanwhile.
    bool Despawn(GameObject* instance, float delaySeconds);
    // Returns every instance that is out, oldest first.
    void DespawnAll();
    // True if the object is an instance of this pool and is out of it.
    bool IsSpawned(const GameObject* instance) const;

    int SpawnedCount(std::string_view templateName) const;
    int DespawnedCount(std::string_view templateName) const;

    // The instances of a template that are out, oldest first.
    std::vector<GameObject*> SpawnedInstances(std::string_view templateName) const;

protected:
    void Awake() override;
    void EngineOnDestroy() override;

private:
    friend class PoolInstance;
    friend class PoolManager;

    struct TemplatePool {
        std::string name;
        std::shared_ptr<const ObjectTemplate> source;
        PoolSettings settings;
        // Out of the pool, oldest first: linked through the instances, so a
        // return unlinks in place and the reuse at the cap takes the head.
        PoolInstance* oldestOut = nullptr;
        PoolInstance* newestOut = nullptr;
        int spawnedCount = 0;
        std::vector<PoolInstance*> despawned;  // waiting, the last returned on top
        int reserved = 0;                      // being taken back at the cap, still counted out
    };
    struct PendingDespawn {
        Ref<GameObject> instance;
        std::uint32_t life;  // the life the return was asked for
        double due;
    };

    TemplatePool* FindTemplate(std::string_view templateName) const;
    std::size_t IndexOf(std::string_view templateName) const;
    PoolInstance* CreateInstance(std::size_t templateIndex);
    PoolInstance* NextInstance(std::size_t templateIndex);
    GameObject* TakeOut(std::size_t templateIndex, const Vector3* position, float rotationZ,
                        Transform* parent);
    GameObject* SpawnAt(std::string_view templateName, const Vector3* position, float rotationZ,
                        Transform* parent);
    // Returns an instance; it goes back under the pool and on the shelf
    // unless it is about to be reused (then it stays where it is until the take places it).
    bool PutBack(PoolInstance& mark, bool shelve);
    static void LinkOut(TemplatePool& tp, PoolInstance& mark);
    static void UnlinkOut(TemplatePool& tp, PoolInstance& mark);
    static void Shelve(TemplatePool& tp, PoolInstance& mark);
    static void Unshelve(TemplatePool& tp, PoolInstance& mark);
    PoolInstance* OwnedInstance(const GameObject* instance) const;
    PoolInstance* CheckOwned(GameObject* instance);
    void Forget(PoolInstance& mark);
    // Delayed returns that are due by game time `now` (called by the PoolManager).
    void RunDueDespawns(double now);
    std::size_t InstanceTotal() const;

    std::string poolName;
    std::vector<std::unique_ptr<TemplatePool>> templates;
    std::vector<PendingDespawn> pending;
    bool dying = false;
};

}  // namespace qv
