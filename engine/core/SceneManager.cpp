/*
 * Keeps a table of scene builders and at most one waiting load, and swaps the world's contents
 * when that load comes due. Each load request looks up its table entry and goes to Queue, which
 * either builds at once or leaves the job for ProcessEndOfFrame. Both routes end in BuildNow,
 * which clears the old scene, runs the builder and tells the listeners. Waiting jobs refer to a
 * scene by its position in the table, so entries may be replaced or added but must not be
 * reordered or removed.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    // The build index is the key: registering it again replaces the entry in place, so a waiting
    // load builds the new version. Names are not checked for duplicates, and a lookup by name
    // returns the first match.
    int existing = FindByIndex(buildIndex);
    if (existing >= 0) {
        entries[existing] = {std::move(name), buildIndex, std::move(builder)};
        return;
    }
    entries.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name) const { return FindByName(name) >= 0; }

int SceneManager::FindByName(std::string_view name) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SceneManager::FindByIndex(int buildIndex) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].buildIndex == buildIndex) return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::ActiveSceneName() const {
    int entry = FindByIndex(activeIndex);
    return entry >= 0 ? entries[entry].name : std::string();
}

bool SceneManager::LoadScene(std::string_view name) {
    int entry = FindByName(name);
    if (entry < 0) {
        Log::Error("[SceneManager] Unknown scene " + std::string(name));
        return false;
    }
    return Queue(entry, nullptr);
}

bool SceneManager::LoadScene(int buildIndex) {
    int entry = FindByIndex(buildIndex);
    if (entry < 0) {
        Log::Error("[SceneManager] Unknown scene index " + std::to_string(buildIndex));
        return false;
    }
    return Queue(entry, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    int entry = FindByName(name);
    if (entry < 0) {
        Log::Error("[SceneManager] Unknown scene " + std::string(name));
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    Queue(entry, operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    int entry = FindByIndex(buildIndex);
    if (entry < 0) {
        Log::Error("[SceneManager] Unknown scene index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    Queue(entry, operation);
    return operation;
}

bool SceneManager::Queue(int entry, std::shared_ptr<AsyncOperation> operation) {
    // A background load is queued even outside a frame, so the caller holds its operation before
    // it can finish.
    if (!operation && !world.InFrame()) {
        BuildNow(entry);
        return true;
    }
    // A newer request wins over older ones still waiting: the last scene asked for is the one loaded.
    for (auto& p : pending) {
        // A replaced operation is marked done so that code polling it stops waiting, but its
        // completed callback is not run.
        if (p.operation) {
            p.operation->progress = 1;
            p.operation->isDone = true;
        }
    }
    pending.clear();
    pending.push_back({entry, std::move(operation), 0});
    // A plain load keeps 0 frames and is built at the next ProcessEndOfFrame.
    if (pending.back().operation) pending.back().framesLeft = ASYNC_LOAD_FRAMES;
    return true;
}

void SceneManager::ProcessEndOfFrame() {
    if (pending.empty()) return;
    Pending& p = pending.front();
    // With 3 frames the calls leave progress at 0.3 and then 0.6; the third sets 0.9, falls
    // through and builds in the same call.
    if (p.framesLeft > 0) {
        --p.framesLeft;
        if (p.operation) {
            // Progress climbs to 0.9 while "loading"; the build takes it to 1.
            p.operation->progress = 0.9f * (1.0f - static_cast<float>(p.framesLeft) / ASYNC_LOAD_FRAMES);
        }
        if (p.framesLeft > 0) return;
    }
    // The job is moved out and the list cleared before building, because the builder or a listener
    // may ask for another load. That request then stays queued for a later call instead of being
    // cleared with this one.
    Pending job = std::move(p);
    pending.clear();
    BuildNow(job.entry);
    if (job.operation) {
        // The final state is set before the callback, which may read it.
        job.operation->progress = 1;
        job.operation->isDone = true;
        if (job.operation->completed) job.operation->completed(*job.operation);
    }
}

void SceneManager::BuildNow(int entry) {
    // Copy: the builder may register scenes and so move the entries.
    Entry scene = entries[entry];
    for (GameObject* root : world.RootObjects()) {
        // A scene index of -1 marks a root that is kept across loads.
        if (root->SceneIndex() != -1) world.DestroyImmediate(root);
    }
    // Set before the builder runs, so code called from it already sees the new scene as active.
    activeIndex = scene.buildIndex;
    {
        // The inner block ends the build scope before sceneLoaded is raised, so listeners run
        // outside it.
        World::BuildScope scope(world);
        if (scene.builder) scene.builder(world);
    }
    sceneLoaded.Invoke(scene.buildIndex);
}

}  // namespace qv
