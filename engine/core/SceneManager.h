#pragma once
// Scenes are builder functions registered under a name and a build index.
// Loading one destroys every root object that is not kept across loads, then
// builds the new scene inside a build scope and raises sceneLoaded(index).
// A load asked for inside a frame happens at the end of that frame; outside a
// frame it happens at once. A background load spreads over frames and reports
// its progress through an AsyncOperation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace qv {

class World;

struct AsyncOperation {
    float progress = 0;  // 0 .. 1
    bool isDone = false;
    std::function<void(AsyncOperation&)> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world(world) {}

    void Register(std::string name, int buildIndex, Builder builder);
    bool HasScene(std::string_view name) const;

    // False (and logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Null (and logged) for an unknown scene.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    int ActiveSceneIndex() const { return activeIndex; }
    std::string ActiveSceneName() const;

    // Raised after a scene has been built, with its build index.
    Event<int> sceneLoaded;

    // Frames a background load takes before its scene is built.
    static constexpr int ASYNC_LOAD_FRAMES = 3;

private:
    friend class World;
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    struct Pending {
        int entry;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        int framesLeft;
    };
    int FindByName(std::string_view name) const;
    int FindByIndex(int buildIndex) const;
    bool Queue(int entry, std::shared_ptr<AsyncOperation> operation);
    void BuildNow(int entry);
    // Called by the world at the end of each frame.
    void ProcessEndOfFrame();

    World& world;
    std::vector<Entry> entries;
    std::vector<Pending> pending;
    int activeIndex = -1;
};

}  // namespace qv
