#pragma once
// A world with templates registered for the pool tests, and a probe
// component that writes its callbacks to a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/Resources.h"

namespace qv::test {

class PoolProbe : public Component {
public:
    PoolProbe(std::vector<std::string>* journal_, std::string tag_)
        : journal(journal_), tag(std::move(tag_)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnSpawned() override {
        hits = 0;  // a pooled object resets itself when taken
        Note("OnSpawned");
    }
    void OnDespawned() override { Note("OnDespawned"); }
    void Note(const char* what) {
        if (journal != nullptr) journal->push_back(tag + "." + what);
    }
    std::vector<std::string>* journal;
    std::string tag;
    int hits = 0;
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A bullet: a root with a probe and a child with a probe of its own.
        Resources::RegisterTemplate("Test/Bullet", [this](World& w, Transform* parent) {
            GameObject* root = w.CreateObject("Bullet", parent);
            root->transform().SetLocalPosition({0, 0.5f, 0});
            root->AddComponent<PoolProbe>(&journal, "bullet");
            GameObject* glow = w.CreateObject("Glow", &root->transform());
            glow->AddComponent<PoolProbe>(&journal, "glow");
            return root;
        });
        // A silent shot with two components: for counting allocations.
        Resources::RegisterTemplate("Test/QuietShot", [](World& w, Transform* parent) {
            GameObject* root = w.CreateObject("Shot", parent);
            root->AddComponent<PoolProbe>(nullptr, "shot");
            root->AddComponent<PoolProbe>(nullptr, "trail");
            return root;
        });
        Resources::RegisterTemplate("Test/Ship", [](World& w, Transform* parent) {
            GameObject* root = w.CreateObject("Ship", parent);
            root->AddComponent<PoolProbe>(nullptr, "ship");
            return root;
        });
    }
    void TearDown() override { Resources::Clear(); }

    void Steps(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    SpawnPool* MakePool(const char* name, const char* templatePath, PoolSettings settings) {
        SpawnPool* pool = PoolManager::Pools().CreatePool(name);
        pool->AddTemplate("T", templatePath, settings);
        return pool;
    }

    std::vector<std::string> journal;  // before the world, which calls the probes as it goes
    World world;
};

}  // namespace qv::test
