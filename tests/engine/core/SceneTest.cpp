// Scene loading: replacement, persistent objects, background loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace qv;

namespace {
// Registers three small scenes and checks how the scene manager swaps them, at once, at the end of
// a frame or over several frames. A load asked for outside Step happens inside the call, while one
// asked for by Start during Step waits for the end of that frame. The tests follow this through
// objects found by name, since each scene builder creates its own.
class Loader : public Component {
public:
    std::string target;
    void Start() override { world().Scenes().LoadScene(target); }
};

void RegisterScenes(World& world) {
    world.Scenes().Register("Boot", 0, [](World& w) {
        GameObject* manager = w.CreateObject("Manager");
        w.DontDestroyOnLoad(manager);
        w.CreateObject("BootOnly");
        // The target is set after AddComponent returns, so this relies on Start running later, in
        // the first Step.
        w.CreateObject("Loader")->AddComponent<Loader>()->target = "Menu";
    });
    // Indexes differ from registration order: Menu comes second but has index 2, so a lookup by
    // position would pick the wrong scene.
    world.Scenes().Register("Menu", 2, [](World& w) { w.CreateObject("MenuThing"); });
    world.Scenes().Register("Game", 1, [](World& w) { w.CreateObject("GameThing"); });
}
}  // namespace

TEST(Scenes, LoadingReplacesSceneObjectsAndKeepsPersistentOnes) {
    World world;
    RegisterScenes(world);
    std::vector<int> loaded;
    // Subscribed before the first load, or index 0 would be missing from the list.
    world.Scenes().sceneLoaded.Subscribe([&](int index) { loaded.push_back(index); });
    ASSERT_TRUE(world.Scenes().LoadScene("Boot"));  // outside a frame: at once
    EXPECT_NE(world.Find("BootOnly"), nullptr);
    world.Step(1.0f / 60.0f);  // Loader.Start asks for "Menu": loaded at the end of this frame
    EXPECT_EQ(world.Find("BootOnly"), nullptr);
    EXPECT_NE(world.Find("Manager"), nullptr);
    EXPECT_NE(world.Find("MenuThing"), nullptr);
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 2);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Menu");
    EXPECT_EQ(loaded, (std::vector<int>{0, 2}));
}

TEST(Scenes, BackgroundLoadReportsProgressThenCompletes) {
    World world;
    RegisterScenes(world);
    world.Scenes().LoadScene(2);
    // No scene has index -1, so a callback that never runs fails the check for 1 below.
    int completedWith = -1;
    auto op = world.Scenes().LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    op->completed = [&](AsyncOperation&) { completedWith = world.Scenes().ActiveSceneIndex(); };
    float lastProgress = -1;
    int frames = 0;
    while (!op->isDone && frames < 100) {
        EXPECT_GE(op->progress, lastProgress);
        lastProgress = op->progress;
        // Checked before each step: the old scene must stay whole until the load completes.
        EXPECT_NE(world.Find("MenuThing"), nullptr);
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(frames, SceneManager::ASYNC_LOAD_FRAMES);
    EXPECT_EQ(completedWith, 1);
    EXPECT_NE(world.Find("GameThing"), nullptr);
    EXPECT_EQ(world.Find("MenuThing"), nullptr);
}

TEST(Scenes, UnknownSceneIsLoggedAndRefused) {
    World world;
    LogCapture log;
    // Nothing is registered in this world, so any name or index is unknown.
    EXPECT_FALSE(world.Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(world.Scenes().LoadSceneAsync(9), nullptr);
    EXPECT_TRUE(log.Contains("Unknown scene"));
}
