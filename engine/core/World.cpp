/*
 * Owns the game objects and drives their components through waking, frame updates and destruction.
 * Flag changes end up in SyncComponent, which compares what a component should be with what it has
 * been told and delivers the difference. Step runs the frame in a fixed order and leaves
 * destruction to its end. Removal happens in two stages throughout: an entry is first nulled or
 * moved to a graveyard, so loops further up the stack keep their indices and pointers, and the
 * gaps are closed later by Compact and CollectGarbage.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace qv {
namespace {
World* currentWorld = nullptr;
}

World::World() : scenes(*this) {
    previousCurrent = currentWorld;
    currentWorld = this;
    SeedRandom(randomSeed);
}

// One seed feeds two generators, the second salted so the sequences differ. Draws from
// visualRandom do not shift what gameRandom yields next.
void World::SeedRandom(std::uint64_t seed) {
    randomSeed = seed;
    gameRandom.Seed(seed);
    visualRandom.Seed(seed ^ Random::VISUAL_SALT);
}

void World::ReseedRandom(std::uint64_t round) {
    // Rounds spread far apart in seed space; round 0 is the run's own seed.
    const std::uint64_t seed = randomSeed + round * 0xD1B54A32D192ED03ull;
    // randomSeed itself stays as it was, so the same round number gives the same sequences
    // whichever rounds came before. The unsigned product simply wraps.
    gameRandom.Seed(seed);
    visualRandom.Seed(seed ^ Random::VISUAL_SALT);
}

World::~World() {
    World* keep = currentWorld;
    currentWorld = this;  // objects' destroy callbacks see this world
    // RootObjects returns a copy, so the list holds while objects leave. The objects go before the
    // systems because their callbacks may still use a system.
    for (GameObject* root : RootObjects()) DestroyImmediate(root);
    CollectGarbage();
    // Newest first; a system being destroyed is no longer found.
    while (!systems.empty()) {
        std::unique_ptr<FrameSystem> last = std::move(systems.back().system);
        // The lookup entry is cleared while systems.back() still exists to supply its typeIndex,
        // and before the system's destructor runs.
        systemsByType[systems.back().typeIndex] = nullptr;
        systems.pop_back();
        last.reset();
    }
    currentWorld = keep == this ? nullptr : keep;
}

World* World::Current() { return currentWorld; }

void World::MakeCurrent() { currentWorld = this; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = object.get();
    // worldSlot is the object's index in `objects`. Bury uses it to find the owning pointer
    // without a search, and CollectGarbage renumbers it.
    go->worldSlot = static_cast<int>(objects.size());
    go->sceneIndex = scenes.ActiveSceneIndex();
    objects.push_back(std::move(object));
    if (buildDepth > 0) builtObjects.push_back(go);
    // With worldPositionStays false the new object keeps its default local values, so it starts at
    // its parent's origin.
    if (parent != nullptr) go->transformComponent->SetParent(parent, false);
    return go;
}

void World::SyncComponentAdded(GameObject* object, Component* c) {
    if (buildDepth > 0) {
        // An object can be listed several times, once for its creation and once per added
        // component. The later passes find awoken and enableDelivered already set and deliver
        // nothing twice.
        builtObjects.push_back(object);
        return;
    }
    SyncComponent(c);
}

void World::BeginBuild() { ++buildDepth; }

void World::EndBuild() {
    // Scopes nest, and only the outermost one wakes what was built.
    if (--buildDepth > 0) return;
    // Objects built in the scope wake in creation order; each object's
    // components in the order they were added.
    std::vector<GameObject*> built;
    // Taken out first, since an Awake may open a build scope of its own and append to builtObjects
    // while this loop runs.
    built.swap(builtObjects);
    for (GameObject* go : built) {
        if (go->destroyPending) continue;
        SyncObject(go);
        go->transformComponent->NoteHierarchyChange();  // its components woke and were enabled
    }
}

void World::SyncObject(GameObject* object) {
    // Index loop: a callback may add components to the object.
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        SyncComponent(object->components[i].get());
        if (object->destroyPending) return;
    }
}

// Can be called after any change of state: when nothing differs it does nothing. Awake needs an
// active object but not an enabled component, so a disabled component on an active object wakes
// without getting OnEnable.
void World::SyncComponent(Component* c) {
    if (c->destroyed) return;
    GameObject* go = c->owner;
    if (buildDepth > 0 && !c->awoken) return;  // woken when the build scope closes
    if (go->activeInHierarchy && !c->awoken) {
        // Set before the call, so a sync triggered from inside Awake does not wake the component
        // again.
        c->awoken = true;
        NoteWoken(c);
        c->Awake();
        if (c->destroyed) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object.
    const bool shouldRun = go->activeInHierarchy && c->enabled && !go->destroyPending;
    if (shouldRun && !c->enableDelivered) {
        c->enableDelivered = true;
        if (c->wantsUpdate) AddTo(UPDATE_LIST, c);
        if (c->wantsFixedUpdate) AddTo(FIXED_LIST, c);
        if (c->wantsLateUpdate) AddTo(LATE_LIST, c);
        // Start comes once in a component's life. startQueued stops a component that is disabled
        // and enabled again before its turn from being queued twice.
        if (!c->started && !c->startQueued) {
            c->startQueued = true;
            pendingStarts.push_back(c);
        }
        c->OnEnable();
    } else if (!shouldRun && c->enableDelivered) {
        // The flag and the list entries are gone before OnDisable runs, so a nested sync sees a
        // component that is already off.
        c->enableDelivered = false;
        RemoveFromAll(c);
        c->OnDisable();
        c->EngineOnDisable();
    }
}

void World::RefreshHierarchy(GameObject* object, bool parentActive, bool parentFlipped) {
    const bool active = parentActive && object->activeSelf;
    // Descendants depend on this object only through activeInHierarchy, so an unchanged value ends
    // the descent. A child with activeSelf false stays inactive when its parent is activated, and
    // its subtree is not visited.
    if (active == object->activeInHierarchy) return;
    object->activeInHierarchy = active;
    // The object that flipped first tells its ancestors; below it every
    // flipped object's ancestors up to there flip (and count) too.
    if (parentFlipped) {
        ++object->transformComponent->hierarchyChanges;
    } else {
        object->transformComponent->NoteHierarchyChange();
    }
    object->PrefetchComponents();
    SyncObject(object);
    if (!active) {
        // A disabled component got no OnDisable, but engine layers (routines)
        // still need to hear that its object has left the active hierarchy.
        for (std::size_t i = 0; i < object->components.size(); ++i) {
            Component* c = object->components[i].get();
            if (c->awoken && !c->enabled && !c->destroyed) c->EngineOnDisable();
        }
    }
    if (!object->HasChildren()) return;
    // By index, without a copy (pools toggle objects every frame): a callback
    // that reparents a child only makes this pass see the list as it is now.
    const auto& children = object->transformComponent->children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& c = children[i]->gameObject();
        // The current value is passed, not `active`: if a callback flipped the object back, that
        // nested call has already treated the children and they compare equal here.
        if (!c.destroyPending) RefreshHierarchy(&c, object->activeInHierarchy, true);
    }
}

void World::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending) return;
    if (!inFrame) {
        DestroyImmediate(object);
        return;
    }
    // Inside a frame the object is only marked. Its components stay in the frame lists, and may
    // still be called, until ProcessPendingDestroys runs at the end of Step.
    pendingDestroy.push_back(object);
    object->destroyPending = true;
    object->transformComponent->NoteHierarchyChange();
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->destroyed) return;
    // The rest of the world follows transformComponent without a null check, so an object must
    // keep it for life.
    if (component == component->owner->transformComponent) {
        Log::Error("[World] A Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (!inFrame) {
        DestroyComponentNow(component);
        return;
    }
    // Nothing marks the component as queued, so it may be listed twice; DestroyComponentNow
    // returns at once on the second entry.
    pendingComponentDestroy.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    // A negative slot means buried. If a parent and its child are both queued in one frame,
    // burying the parent buries the child too, and the child's own entry stops here.
    if (object == nullptr || object->worldSlot < 0) return;  // already gone
    object->destroyPending = true;
    // Callbacks come first, while the object still hangs under its parent and its ids are valid.
    // Detaching and burying follow.
    DestroyCallbacks(object);
    Transform* t = object->transformComponent;
    t->Detach();
    Bury(object);
}

void World::DestroyCallbacks(GameObject* object) {
    // Two passes over the components: each enabled one hears OnDisable before the first OnDestroy,
    // so no OnDisable here meets a sibling that this call has already destroyed.
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component* c = object->components[i].get();
        if (c->enableDelivered) {
            c->enableDelivered = false;
            RemoveFromAll(c);
            c->OnDisable();
            c->EngineOnDisable();
        }
    }
    for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component* c = object->components[i].get();
        if (c->destroyed) continue;
        // A component that never woke gets no OnDestroy, but the engine's own cleanup runs for it
        // regardless.
        if (c->awoken) c->OnDestroy();
        c->EngineOnDestroy();
        c->destroyed = true;
        NoteGone(c);
    }
    // Copied because a callback may reparent or remove children during the loop.
    std::vector<Transform*> children = object->transformComponent->children;
    for (Transform* child : children) {
        child->gameObject().destroyPending = true;
        DestroyCallbacks(&child->gameObject());
    }
}

void World::Bury(GameObject* object) {
    for (Transform* child : object->transformComponent->children) Bury(&child->gameObject());
    for (auto& c : object->components) {
        // Nulled rather than erased, as RunPendingStarts may be walking the list by index.
        if (c->startQueued) std::replace(pendingStarts.begin(), pendingStarts.end(), c.get(), (Component*)nullptr);
        c->ReleaseId();
    }
    object->ReleaseId();
    // Moving the pointer out leaves a null in `objects`, so other objects' slots stay right until
    // CollectGarbage closes the gap. Loops over `objects` must skip nulls until then.
    graveyard.push_back(std::move(objects[object->worldSlot]));
    object->worldSlot = -1;
    objectsHaveHoles = true;
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed) return;
    if (c->enableDelivered) {
        c->enableDelivered = false;
        // Slots are looked up through the component's id, so the lists are left before ReleaseId
        // below.
        RemoveFromAll(c);
        c->OnDisable();
        c->EngineOnDisable();
    }
    if (c->awoken) c->OnDestroy();
    c->EngineOnDestroy();
    c->destroyed = true;
    NoteGone(c);
    if (c->startQueued) std::replace(pendingStarts.begin(), pendingStarts.end(), c, (Component*)nullptr);
    c->ReleaseId();
    c->owner->transformComponent->NoteHierarchyChange();
    auto& list = c->owner->components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // The component outlives its removal until CollectGarbage, so a pointer held further
            // up the call stack does not dangle. Its index is taken before erase invalidates the
            // iterator.
            componentGraveyard.push_back(std::move(*it));
            const auto index = static_cast<std::size_t>(it - list.begin());
            list.erase(it);
            c->owner->ComponentRemoved(index);
            break;
        }
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    Transform* t = object->transformComponent;
    while (t->parent != nullptr) t = t->parent;
    // Only the root of the hierarchy is marked, whichever object was passed; the descendants keep
    // their sceneIndex.
    t->gameObject().sceneIndex = -1;
}

void World::ProcessPendingDestroys() {
    // Index loops, because destroy callbacks can queue more and make these vectors grow.
    for (std::size_t i = 0; i < pendingComponentDestroy.size(); ++i) {
        DestroyComponentNow(pendingComponentDestroy[i]);
    }
    pendingComponentDestroy.clear();
    for (std::size_t i = 0; i < pendingDestroy.size(); ++i) DestroyImmediate(pendingDestroy[i]);
    pendingDestroy.clear();
}

void World::CollectGarbage() {
    // Memory is released here, so this must not run while a frame list is being traversed or a
    // queued pointer is still to be read. Step calls it after its destroy passes.
    graveyard.clear();
    componentGraveyard.clear();
    if (objectsHaveHoles) {
        // erase_if keeps the order, so objects remain in creation order. With slots 0, 1, 2 and 1
        // buried, the object in 2 moves to 1.
        std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o == nullptr; });
        for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->worldSlot = static_cast<int>(i);
        objectsHaveHoles = false;
    }
}

// ---------------------------------------------------------------- queries

GameObject* World::Find(std::string_view name) const {
    // A linear scan in creation order: among objects of the same name the oldest active one wins.
    for (const auto& go : objects) {
        if (go && !go->destroyPending && go->activeInHierarchy && go->name == name) return go.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& go : objects) {
        if (go && !go->destroyPending && go->activeInHierarchy && go->tag == tag) return go.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects) {
        if (go && !go->destroyPending && go->activeInHierarchy && go->tag == tag) out.push_back(go.get());
    }
    return out;
}

// Inactive roots and those awaiting destruction are included, which the destructor relies on to
// reach everything.
std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects) {
        if (go && go->transformComponent->parent == nullptr) out.push_back(go.get());
    }
    return out;
}

std::size_t World::ObjectCount() const {
    std::size_t n = 0;
    for (const auto& go : objects) n += go ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- frame lists

int& World::SlotOf(Component* c, ListKind kind) {
    const std::size_t index = c->Id().index;
    // Index 100 grows the table to 151 entries, half as much again, so rising ids do not resize it
    // each time. -1 means "not in that list". The returned reference holds only until a later call
    // resizes the table.
    if (index >= frameSlots.size()) frameSlots.resize(index + 1 + index / 2, {-1, -1, -1});
    return frameSlots[index][kind];
}

void World::AddTo(ListKind kind, Component* c) {
    FrameList& list = ListOf(kind);
    // Room made from holes rather than by growing (the list holds every
    // woken component of its kind, holes come on top).
    if (list.items.size() == list.items.capacity()) Compact(kind);
    SlotOf(c, kind) = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

void World::NoteWoken(Component* c) {
    const bool wants[LIST_KINDS] = {c->wantsUpdate, c->wantsFixedUpdate, c->wantsLateUpdate};
    for (int kind = 0; kind < LIST_KINDS; ++kind) {
        if (!wants[kind]) continue;
        FrameList& list = ListOf(static_cast<ListKind>(kind));
        // `known` counts woken components whether enabled or not, since a disabled one may return
        // to the list at any time.
        ++list.known;
        // Twice what is known when short, so a scene that keeps making
        // objects grows now and then, not at each one; the other half
        // leaves room for the holes of a frame's comings and goings.
        if (list.items.capacity() < list.known + list.known / 2 + 32) list.items.reserve(2 * list.known + 64);
    }
}

void World::NoteGone(Component* c) {
    // Mirrors NoteWoken: a component that never woke was not counted.
    if (!c->awoken) return;
    const bool wants[LIST_KINDS] = {c->wantsUpdate, c->wantsFixedUpdate, c->wantsLateUpdate};
    for (int kind = 0; kind < LIST_KINDS; ++kind) {
        FrameList& list = ListOf(static_cast<ListKind>(kind));
        if (wants[kind] && list.known > 0) --list.known;
    }
}

void World::RemoveFrom(ListKind kind, Component* c) {
    int& slot = SlotOf(c, kind);
    if (slot < 0) return;
    FrameList& list = ListOf(kind);
    // A null keeps every other slot valid and makes a running traversal pass over the entry.
    list.items[slot] = nullptr;
    // firstHole means something only while the list is dirty; then it is the lowest hole, where
    // Compact can begin.
    if (!list.dirty || static_cast<std::size_t>(slot) < list.firstHole) list.firstHole = static_cast<std::size_t>(slot);
    slot = -1;
    list.dirty = true;
}

void World::RemoveFromAll(Component* c) {
    if (c->wantsUpdate) RemoveFrom(UPDATE_LIST, c);
    if (c->wantsFixedUpdate) RemoveFrom(FIXED_LIST, c);
    if (c->wantsLateUpdate) RemoveFrom(LATE_LIST, c);
}

void World::Compact(ListKind kind) {
    FrameList& list = ListOf(kind);
    // Moving entries under a running traversal would make it skip or repeat components, so the
    // holes wait.
    if (!list.dirty || list.traversing > 0) return;
    // Survivors slide down in order. A, null, B, null, C with firstHole 1 becomes A, B, C: B gets
    // slot 1, C slot 2, and the size drops to 3.
    std::size_t out = list.firstHole;
    for (std::size_t i = list.firstHole; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (c == nullptr) continue;
        SlotOf(c, kind) = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.dirty = false;
}

template <typename Fn>
void World::Traverse(FrameList& list, Fn&& call) {
    // A counter rather than a flag, so the inner of two nested passes does not allow compaction
    // for the outer one.
    ++list.traversing;
    // Components added during the pass wait for the next one.
    const std::size_t count = list.items.size();
    constexpr std::size_t AHEAD = 8;
    for (std::size_t i = 0; i < count; ++i) {
        // Components are visited in list order but may sit anywhere in memory.
        if (i + AHEAD < count) __builtin_prefetch(list.items[i + AHEAD]);
        if (Component* c = list.items[i]) call(c);
    }
    --list.traversing;
}

// ---------------------------------------------------------------- the frame

void World::AddPhaseSystem(FramePhase phase, FrameSystem* system) {
    phaseSystems[static_cast<int>(phase)].push_back(system);
}

void World::RunPhase(FramePhase phase) {
    auto& list = phaseSystems[static_cast<int>(phase)];
    // Systems run in the order they were added; one added to this phase during the loop runs in
    // the same pass.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->RunPhase(phase);
}

void World::RunPendingStarts() {
    // Starts queued by a Start run in the same pass.
    for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i];
        if (c == nullptr) continue;
        // Cleared even when Start is not called: a component disabled before its turn is skipped,
        // and its next enable queues it again.
        c->startQueued = false;
        if (!c->destroyed && c->enableDelivered && !c->started) {
            c->started = true;
            c->Start();
        }
    }
    pendingStarts.clear();
}

void World::Step(float realDeltaSeconds) {
    // Remembered so that stepping one world from within another gives the outer one back at the
    // end.
    World* outer = currentWorld;
    currentWorld = this;
    inFrame = true;

    clock.unscaledDeltaTime = realDeltaSeconds;
    // With timeScale 0, deltaTime is 0 and the accumulator below does not grow, while the unscaled
    // clock runs on.
    clock.deltaTime = realDeltaSeconds * clock.timeScale;
    clock.unscaledTime += realDeltaSeconds;
    clock.time += clock.deltaTime;
    ++clock.frameCount;

    input.BeginFrame();
    // Starts first, so no component hears a UI event before its Start.
    RunPendingStarts();
    RunPhase(FramePhase::Input);

    clock.fixedAccumulator += clock.deltaTime;
    int steps = 0;
    // The small tolerance keeps float drift from skipping a step.
    while (clock.fixedAccumulator + 1e-5f >= clock.fixedDeltaTime && steps < clock.maxFixedStepsPerFrame) {
        clock.inFixedStep = true;
        clock.fixedTime += clock.fixedDeltaTime;
        Traverse(fixedList, [](Component* c) { c->FixedUpdate(); });
        RunPhase(FramePhase::FixedStep);
        clock.inFixedStep = false;
        clock.fixedAccumulator -= clock.fixedDeltaTime;
        ++steps;
    }
    // With a limit of 5 steps of 0.02, a 0.3 second frame simulates 0.1 and drops the other 0.2,
    // so one long frame does not burden those after it.
    if (steps == clock.maxFixedStepsPerFrame && clock.fixedAccumulator > clock.fixedDeltaTime) {
        clock.fixedAccumulator = 0;  // drop what cannot be caught up
    }
    Compact(FIXED_LIST);

    // Again, for components enabled by the input phase or the fixed steps, so that they start
    // before this frame's Update.
    RunPendingStarts();
    Traverse(updateList, [](Component* c) { c->Update(); });
    Compact(UPDATE_LIST);
    RunPhase(FramePhase::Motion);
    RunPhase(FramePhase::Routines);
    RunPhase(FramePhase::Tweens);
    Traverse(lateList, [](Component* c) { c->LateUpdate(); });
    Compact(LATE_LIST);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::EndOfFrame);

    ProcessPendingDestroys();
    scenes.ProcessEndOfFrame();
    // Run again for whatever the scenes' end-of-frame work queued: inFrame is still true, so
    // Destroy only queues.
    ProcessPendingDestroys();
    CollectGarbage();
    // The late phases and the destroys may have left new holes since the earlier compactions.
    Compact(UPDATE_LIST);
    Compact(FIXED_LIST);
    Compact(LATE_LIST);

    inFrame = false;
    currentWorld = outer != nullptr ? outer : this;
}

// ---------------------------------------------------------------- application events

void World::ForEachLiveComponent(const std::function<void(Component&)>& fn) {
    // Targets are collected first because a callback may create or destroy objects and change
    // these vectors. Components enabled meanwhile are not told.
    std::vector<Ref<Component>> targets;
    for (const auto& go : objects) {
        if (!go || go->destroyPending) continue;
        for (const auto& c : go->components) {
            if (c->enableDelivered) targets.emplace_back(c.get());
        }
    }
    for (auto& ref : targets) {
        // Checked again, since an earlier callback may have disabled or destroyed this one.
        if (Component* c = ref.Get(); c != nullptr && c->enableDelivered) fn(*c);
    }
}

void World::SendApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::SendApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace qv
