#include "engine/pool/SpawnPool.h"

#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/PoolBroadcast.h"
#include "engine/pool/PoolInstance.h"
#include "engine/pool/PoolManager.h"
#include "engine/resources/Resources.h"

namespace qv {
namespace {
// Game time is summed from float frame times: a due time that the sum misses
// by rounding still counts as reached.
constexpr double DUE_TOLERANCE = 1e-5;
}  // namespace

SpawnPool::SpawnPool(std::string name) : poolName(std::move(name)) {}

void SpawnPool::Awake() {
    if (poolName.empty()) poolName = gameObject().Name();
    PoolManager::Of(world()).Register(this);
}

void SpawnPool::EngineOnDestroy() {
    dying = true;
    if (PoolManager* manager = world().FindSystem<PoolManager>()) manager->Unregister(this);
    // Instances below the pool's object go with it; the ones out elsewhere
    // are destroyed too, so no instance outlives its pool.
    for (auto& tp : templates) {
        std::vector<PoolInstance*> all = tp->despawned;
        for (PoolInstance* mark = tp->oldestOut; mark != nullptr; mark = mark->newerOut) all.push_back(mark);
        tp->despawned.clear();
        tp->oldestOut = tp->newestOut = nullptr;
        tp->spawnedCount = 0;
        for (PoolInstance* mark : all) {
            GameObject& object = mark->gameObject();
            if (!object.IsDestroyed() && !object.transform().IsChildOf(transform())) world().Destroy(&object);
        }
    }
    pending.clear();
}

// ---------------------------------------------------------------- templates

std::size_t SpawnPool::IndexOf(std::string_view templateName) const {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (templates[i]->name == templateName) return i;
    }
    return templates.size();
}

SpawnPool::TemplatePool* SpawnPool::FindTemplate(std::string_view templateName) const {
    std::size_t i = IndexOf(templateName);
    return i < templates.size() ? templates[i].get() : nullptr;
}

bool SpawnPool::HasTemplate(std::string_view templateName) const {
    return FindTemplate(templateName) != nullptr;
}

bool SpawnPool::AddTemplate(std::string templateName, std::string_view resourcePath, PoolSettings settings) {
    if (HasTemplate(templateName)) return false;
    std::shared_ptr<const ObjectTemplate> source = Resources::LoadTemplate(resourcePath);
    if (source == nullptr) {
        Log::Error("[SpawnPool] " + poolName + ": no template " + templateName + " added");
        return false;
    }
    return AddTemplate(std::move(templateName), std::move(source), settings);
}

bool SpawnPool::AddTemplate(std::string templateName, std::shared_ptr<const ObjectTemplate> source,
                            PoolSettings settings) {
    if (templateName.empty() || source == nullptr) {
        Log::Error("[SpawnPool] " + poolName + ": a template needs a name and a source");
        return false;
    }
    if (HasTemplate(templateName)) return false;
    if (settings.preload < 0) settings.preload = 0;
    if (settings.cap < 0) settings.cap = 0;
    if (settings.cap > 0 && settings.preload > settings.cap) {
        Log::Error("[SpawnPool] " + poolName + ": " + templateName +
                   " preloads more than its cap; preloading " + std::to_string(settings.cap));
        settings.preload = settings.cap;
    }
    auto tp = std::make_unique<TemplatePool>();
    tp->name = std::move(templateName);
    tp->source = std::move(source);
    tp->settings = settings;
    // Room for every instance the sub-pool may hold, so taking and returning never grows a list.
    tp->despawned.reserve(static_cast<std::size_t>(std::max(settings.cap, settings.preload)));
    templates.push_back(std::move(tp));
    const std::size_t index = templates.size() - 1;
    for (int i = 0; i < settings.preload; ++i) {
        PoolInstance* mark = CreateInstance(index);
        if (mark == nullptr) return false;
        Shelve(*templates[index], *mark);
    }
    return true;
}

PoolInstance* SpawnPool::CreateInstance(std::size_t templateIndex) {
    TemplatePool& tp = *templates[templateIndex];
    // Built active, so Awake-time set-up is paid here rather than at the first
    // take, then put to sleep before anyone sees it.
    std::shared_ptr<const ObjectTemplate> source = tp.source;
    GameObject* object = Resources::Instantiate(world(), *source, &transform());
    if (object == nullptr) return nullptr;
    PoolInstance* mark = object->AddComponent<PoolInstance>(*this, templateIndex);
    mark->restPosition = object->transform().LocalPosition();
    mark->restRotationZ = object->transform().LocalRotationZ();
    object->SetActive(false);
    if (dying || object->IsDestroyed()) return nullptr;
    pending.reserve(InstanceTotal() + 1);
    return mark;
}

std::size_t SpawnPool::InstanceTotal() const {
    std::size_t n = 0;
    for (const auto& tp : templates) n += static_cast<std::size_t>(tp->spawnedCount) + tp->despawned.size();
    return n;
}

// ---------------------------------------------------------------- take

GameObject* SpawnPool::Spawn(std::string_view templateName, Transform* parent) {
    return SpawnAt(templateName, nullptr, 0, parent);
}

GameObject* SpawnPool::Spawn(std::string_view templateName, Vector3 position, float rotationZ,
                             Transform* parent) {
    return SpawnAt(templateName, &position, rotationZ, parent);
}

GameObject* SpawnPool::SpawnAt(std::string_view templateName, const Vector3* position, float rotationZ,
                               Transform* parent) {
    if (dying) return nullptr;
    std::size_t index = IndexOf(templateName);
    if (index == templates.size()) {
        Log::Error("[SpawnPool] " + poolName + " has no template " + std::string(templateName));
        return nullptr;
    }
    return TakeOut(index, position, rotationZ, parent);
}

PoolInstance* SpawnPool::NextInstance(std::size_t templateIndex) {
    TemplatePool& tp = *templates[templateIndex];
    if (!tp.despawned.empty()) {
        PoolInstance* mark = tp.despawned.back();
        Unshelve(tp, *mark);
        return mark;
    }
    const int out = tp.spawnedCount + tp.reserved;
    if (tp.settings.cap == 0 || out < tp.settings.cap) {
        PoolInstance* mark = CreateInstance(templateIndex);
        if (mark != nullptr) {
            // Past the preload: make room for the newcomer on the shelf now,
            // so its later returns do not grow it.
            TemplatePool& grown = *templates[templateIndex];
            grown.despawned.reserve(static_cast<std::size_t>(grown.spawnedCount) + grown.despawned.size() + 1);
        }
        return mark;
    }
    if (tp.oldestOut == nullptr) {
        Log::Error("[SpawnPool] " + poolName + ": " + tp.name + " is at its cap with nothing to reuse");
        return nullptr;
    }
    // At the cap: the oldest instance out is returned and reused. It stays
    // counted out meanwhile, so a take from inside its OnDespawned reuses the
    // next oldest rather than growing past the cap.
    PoolInstance* oldest = tp.oldestOut;
    ++tp.reserved;
    const bool returned = PutBack(*oldest, false);
    --templates[templateIndex]->reserved;
    if (!returned || oldest->IsDestroyed() || oldest->gameObject().IsDestroyed()) return nullptr;
    return oldest;
}

GameObject* SpawnPool::TakeOut(std::size_t templateIndex, const Vector3* position, float rotationZ,
                               Transform* parent) {
    PoolInstance* mark = NextInstance(templateIndex);
    if (mark == nullptr || dying) return nullptr;
    GameObject& object = mark->gameObject();
    // Refs inside the instance (a view to its own widgets) stay valid across
    // lives; holders that must not follow it into a new life use PooledRef.
    ++mark->life;
    Transform& t = object.transform();
    t.SetParent(parent, false);
    if (position != nullptr) {
        t.SetPosition(*position);
        t.SetRotationZ(rotationZ);
    } else {
        t.SetLocalPosition(mark->restPosition);
        t.SetLocalRotationZ(mark->restRotationZ);
    }
    mark->spawned = true;
    LinkOut(*templates[templateIndex], *mark);
    object.SetActive(true);
    // A destroyed object's memory lasts to the end of the frame, so its own
    // flag answers after each callback (no registry lookup, see PutBack).
    if (!object.IsDestroyed() && mark->spawned) BroadcastPoolCallback(t, PoolEvent::Spawned);
    return !object.IsDestroyed() ? &object : nullptr;
}

// ---------------------------------------------------------------- return

PoolInstance* SpawnPool::OwnedInstance(const GameObject* instance) const {
    if (instance == nullptr || instance->IsDestroyed()) return nullptr;
    PoolInstance* mark = PoolInstance::Of(*instance);
    return mark != nullptr && mark->Pool() == this ? mark : nullptr;
}

PoolInstance* SpawnPool::CheckOwned(GameObject* instance) {
    if (instance == nullptr) {
        Log::Error("[SpawnPool] " + poolName + ": nothing to despawn");
        return nullptr;
    }
    PoolInstance* mark = PoolInstance::Of(*instance);
    SpawnPool* owner = mark != nullptr ? mark->Pool() : nullptr;
    if (owner == nullptr) {
        Log::Error("[SpawnPool] " + poolName + ": cannot despawn " + instance->Name() +
                   ", it comes from no pool");
        return nullptr;
    }
    if (owner != this) {
        Log::Error("[SpawnPool] " + poolName + ": cannot despawn " + instance->Name() +
                   ", it belongs to pool " + owner->PoolName());
        return nullptr;
    }
    if (!mark->spawned) {
        Log::Error("[SpawnPool] " + poolName + ": " + instance->Name() + " is already despawned");
        return nullptr;
    }
    return mark;
}

bool SpawnPool::Despawn(GameObject* instance) {
    PoolInstance* mark = CheckOwned(instance);
    return mark != nullptr && PutBack(*mark, true);
}

bool SpawnPool::Despawn(GameObject* instance, float delaySeconds) {
    if (delaySeconds <= 0) return Despawn(instance);
    PoolInstance* owned = CheckOwned(instance);
    if (owned == nullptr) return false;
    const double due = world().Time().time + delaySeconds;
    const Ref<GameObject> ref = instance;
    for (PendingDespawn& p : pending) {
        if (p.instance.RawId() == ref.RawId()) {
            p.due = due;
            p.life = owned->life;
            return true;
        }
    }
    pending.push_back({ref, owned->life, due});
    return true;
}

void SpawnPool::DespawnAll() {
    for (std::size_t i = 0; i < templates.size() && !dying; ++i) {
        while (!dying && templates[i]->oldestOut != nullptr) {
            if (!PutBack(*templates[i]->oldestOut, true)) break;
        }
    }
}

bool SpawnPool::PutBack(PoolInstance& mark, bool shelve) {
    GameObject& object = mark.gameObject();
    // Deactivation visits every component; their memory comes in meanwhile.
    object.PrefetchComponents();
    UnlinkOut(*templates[mark.templateIndex], mark);
    mark.spawned = false;
    // A return callback may destroy the instance or the pool. The world keeps
    // destroyed objects' memory until the end of the frame (the graveyard),
    // so their own flags tell: asking the registry through a Ref would wait
    // on a cold registry line for every bullet returned.
    BroadcastPoolCallback(object.transform(), PoolEvent::Despawned);
    if (object.IsDestroyed() || dying) return false;
    // A parked instance must not be moved by tweens of the life it just ended.
    Tweens::CancelHierarchy(&object);
    if (object.IsDestroyed() || dying) return false;
    object.SetActive(false);
    if (object.IsDestroyed() || dying) return false;
    // One reused at the cap goes straight back out, and its take places it:
    // parking it under the pool in between would move it twice for nothing.
    if (!shelve) return true;
    object.transform().SetParent(&transform(), false);
    Shelve(*templates[mark.templateIndex], mark);
    return true;
}

void SpawnPool::Forget(PoolInstance& mark) {
    if (dying || mark.templateIndex >= templates.size()) return;
    TemplatePool& tp = *templates[mark.templateIndex];
    UnlinkOut(tp, mark);
    Unshelve(tp, mark);
    mark.spawned = false;
}

void SpawnPool::RunDueDespawns(double now) {
    // Index loop: a return callback may ask for more delayed returns.
    for (std::size_t i = 0; i < pending.size() && !dying;) {
        if (pending[i].due > now + DUE_TOLERANCE) {
            ++i;
            continue;
        }
        GameObject* object = pending[i].instance.Get();
        const std::uint32_t life = pending[i].life;
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        // A destroyed instance reads null; one taken again since is in another life.
        PoolInstance* mark = OwnedInstance(object);
        if (mark != nullptr && mark->spawned && mark->life == life) PutBack(*mark, true);
    }
}

// ---------------------------------------------------------------- the lists

void SpawnPool::LinkOut(TemplatePool& tp, PoolInstance& mark) {
    mark.olderOut = tp.newestOut;
    mark.newerOut = nullptr;
    if (tp.newestOut != nullptr) tp.newestOut->newerOut = &mark;
    else tp.oldestOut = &mark;
    tp.newestOut = &mark;
    ++tp.spawnedCount;
}

void SpawnPool::UnlinkOut(TemplatePool& tp, PoolInstance& mark) {
    const bool linked = mark.olderOut != nullptr || mark.newerOut != nullptr || tp.oldestOut == &mark;
    if (!linked) return;
    if (mark.olderOut != nullptr) mark.olderOut->newerOut = mark.newerOut;
    else tp.oldestOut = mark.newerOut;
    if (mark.newerOut != nullptr) mark.newerOut->olderOut = mark.olderOut;
    else tp.newestOut = mark.olderOut;
    mark.olderOut = mark.newerOut = nullptr;
    --tp.spawnedCount;
}

void SpawnPool::Shelve(TemplatePool& tp, PoolInstance& mark) {
    mark.shelfSlot = static_cast<int>(tp.despawned.size());
    tp.despawned.push_back(&mark);
}

void SpawnPool::Unshelve(TemplatePool& tp, PoolInstance& mark) {
    const int slot = mark.shelfSlot;
    if (slot < 0) return;
    // Swap with the top: the shelf's order only decides which waiting
    // instance goes out next, and a take always pops the top.
    PoolInstance* top = tp.despawned.back();
    tp.despawned[static_cast<std::size_t>(slot)] = top;
    top->shelfSlot = slot;
    tp.despawned.pop_back();
    mark.shelfSlot = -1;
}

// ---------------------------------------------------------------- queries

bool SpawnPool::IsSpawned(const GameObject* instance) const {
    PoolInstance* mark = OwnedInstance(instance);
    return mark != nullptr && mark->spawned;
}

int SpawnPool::SpawnedCount(std::string_view templateName) const {
    TemplatePool* tp = FindTemplate(templateName);
    return tp != nullptr ? tp->spawnedCount : 0;
}

int SpawnPool::DespawnedCount(std::string_view templateName) const {
    TemplatePool* tp = FindTemplate(templateName);
    return tp != nullptr ? static_cast<int>(tp->despawned.size()) : 0;
}

std::vector<GameObject*> SpawnPool::SpawnedInstances(std::string_view templateName) const {
    std::vector<GameObject*> out;
    if (TemplatePool* tp = FindTemplate(templateName)) {
        for (PoolInstance* mark = tp->oldestOut; mark != nullptr; mark = mark->newerOut)
            out.push_back(&mark->gameObject());
    }
    return out;
}

}  // namespace qv
