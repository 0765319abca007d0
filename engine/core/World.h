#pragma once
// The world owns every game object, runs the frame and hosts the engine's
// systems (routines, tweens, physics, rendering register themselves for the
// frame phases they need). One world is current at a time; the static helpers
// (GameObject::Find, Time, Input) act on it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeNumber.h"

namespace qv {

// Motion runs right after the Update pass (movers: objects moved at a steady
// velocity by a system, not by an Update of their own).
enum class FramePhase { Input, FixedStep, Motion, Routines, Tweens, Render, EndOfFrame, Count };

// An engine system that runs in one or more frame phases.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void RunPhase(FramePhase phase) = 0;
};

class World {
public:
    World();  // becomes the current world
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();
    void MakeCurrent();

    // --- objects ---
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Takes effect at the end of the frame (at once outside a frame).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Runs the destroy callbacks now; the memory goes at the end of the frame.
    void DestroyImmediate(GameObject* object);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // While a build scope is open, new components wait for their Awake and
    // OnEnable until the scope closes, so a scene or template is complete
    // before any of its components runs (scenes and templates use this).
    class BuildScope {
    public:
        explicit BuildScope(World& w) : world(w) { world.BeginBuild(); }
        ~BuildScope() { world.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& world;
    };
    void BeginBuild();
    void EndBuild();

    // --- queries (active objects only, in creation order) ---
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const;

    // --- the frame ---
    void Step(float realDeltaSeconds);
    bool InFrame() const { return inFrame; }
    Clock& Time() { return clock; }
    const Clock& Time() const { return clock; }
    InputState& Input() { return input; }
    SceneManager& Scenes() { return scenes; }

    // --- application events, broadcast to active and enabled components ---
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // --- randomness ---
    // The world's two streams: Random::Game() and Random::Visual() read the
    // current world's. SeedRandom sets the run's seed (--seed) and starts
    // both streams from it; ReseedRandom starts them afresh from the run's
    // seed and a round number, so each battle (a round) replays from its own
    // start whatever the menus drew before it, and two battles still differ.
    RandomStream& GameRandom() { return gameRandom; }
    RandomStream& VisualRandom() { return visualRandom; }
    void SeedRandom(std::uint64_t seed);
    void ReseedRandom(std::uint64_t round);
    std::uint64_t RandomSeed() const { return randomSeed; }

    // --- systems ---
    // The world's single instance of a system type, created on first use with
    // T(World&); it registers itself for its phases in its constructor.
    template <typename T>
    T& System();
    template <typename T>
    T* FindSystem() const;
    void AddPhaseSystem(FramePhase phase, FrameSystem* system);

    // Per-frame list sizes, for tests and benchmarks.
    std::size_t UpdateListSize() const { return updateList.items.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;

    struct FrameList {
        std::vector<Component*> items;
        bool dirty = false;
        // Compaction starts at the first hole: objects taken and returned in
        // a frame are usually the newest in the list, so it touches only them.
        std::size_t firstHole = 0;
        int traversing = 0;
        // Components of this list's kind that have woken and are not
        // destroyed: the most the list can hold at once. Its room grows
        // with this count, when a component wakes (its object is being made:
        // pools make theirs before the battle), so that a frame in which
        // more of them than ever are enabled allocates nothing.
        std::size_t known = 0;
    };
    enum ListKind { UPDATE_LIST, FIXED_LIST, LATE_LIST, LIST_KINDS };
    int& SlotOf(Component* c, ListKind kind);
    void AddTo(ListKind kind, Component* c);
    void RemoveFrom(ListKind kind, Component* c);
    void RemoveFromAll(Component* c);
    // A component woke / is going for good: the lists it may join count it.
    void NoteWoken(Component* c);
    void NoteGone(Component* c);
    void Compact(ListKind kind);
    FrameList& ListOf(ListKind kind) { return kind == UPDATE_LIST ? updateList : kind == FIXED_LIST ? fixedList : lateList; }
    template <typename Fn>
    void Traverse(FrameList& list, Fn&& call);

    void SyncComponent(Component* c);
    void SyncComponentAdded(GameObject* object, Component* c);
    void SyncObject(GameObject* object);
    void RefreshHierarchy(GameObject* object, bool parentActive, bool parentFlipped = false);
    void RunPendingStarts();
    void RunPhase(FramePhase phase);
    void DestroyCallbacks(GameObject* object);
    void DestroyComponentNow(Component* c);
    void Bury(GameObject* object);
    void ProcessPendingDestroys();
    void CollectGarbage();
    void ForEachLiveComponent(const std::function<void(Component&)>& fn);

    Clock clock;
    InputState input;
    RandomStream gameRandom, visualRandom;
    std::uint64_t randomSeed = 1;
    SceneManager scenes;
    std::vector<std::unique_ptr<GameObject>> objects;  // holes are compacted at the end of a frame
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    std::vector<Component*> pendingStarts;
    std::vector<GameObject*> builtObjects;
    int buildDepth = 0;
    bool inFrame = false;
    bool objectsHaveHoles = false;
    std::vector<GameObject*> buriedThisFrame;
    FrameList updateList, fixedList, lateList;
    // Each component's place in the three lists, by object index (-1: not in it).
    std::vector<std::array<int, LIST_KINDS>> frameSlots;
    struct OwnedSystem {
        std::uint32_t typeIndex;
        std::unique_ptr<FrameSystem> system;
    };
    std::vector<OwnedSystem> systems;  // in creation order
    // The same systems by their type's number: engines look their systems up
    // in every pool take and return, so a lookup is one load.
    std::vector<FrameSystem*> systemsByType;
    template <typename T>
    static std::uint32_t SystemTypeIndex() {
        return TypeNumber<FrameSystem>::Of<T>();
    }
    std::vector<FrameSystem*> phaseSystems[static_cast<int>(FramePhase::Count)];
    World* previousCurrent = nullptr;
};

// --- templates ---

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : objects) {
        if (!go || go->destroyPending || (!includeInactive && !go->activeInHierarchy)) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : objects) {
        if (!go || go->destroyPending || (!includeInactive && !go->activeInHierarchy)) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <typename T>
T& World::System() {
    if (T* existing = FindSystem<T>()) return *existing;
    auto created = std::make_unique<T>(*this);
    T* raw = created.get();
    const std::uint32_t index = SystemTypeIndex<T>();
    if (index >= systemsByType.size()) systemsByType.resize(index + 1, nullptr);
    systemsByType[index] = raw;
    systems.push_back({index, std::move(created)});
    return *raw;
}

template <typename T>
T* World::FindSystem() const {
    const std::uint32_t index = SystemTypeIndex<T>();
    return index < systemsByType.size() ? static_cast<T*>(systemsByType[index]) : nullptr;
}

template <typename T>
T* GameObject::FindObjectOfType() {
    World* w = World::Current();
    return w != nullptr ? w->FindObjectOfType<T>() : nullptr;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType() {
    World* w = World::Current();
    return w != nullptr ? w->FindObjectsOfType<T>() : std::vector<T*>{};
}

}  // namespace qv
