/*
 * Gives the UI tests a world they can drive by hand and a record of what the managers did to their
 * views and dialogs. UiTest creates the pools, and AddView or AddDialog registers a builder that
 * attaches a probe sharing the fixture's journal. Stepping the world then lets a manager call the
 * probes, which write to that journal. The order matters: pools first, then templates, then a
 * manager, then a step so that it starts. Tests read the journal by name, count or frame to check
 * the order and timing of a switch.
 */
#pragma once
// Test content for the view and dialog framework: probe views and dialogs that
// write every call they receive (with the frame it came in) to a journal, and
// a fixture with the two pools, templates registered as builder functions,
// and the seams recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/resources/Resources.h"
#include "game/ui/BaseDialog.h"
#include "game/ui/DialogManager.h"
#include "game/ui/UiSeams.h"
#include "game/ui/View.h"
#include "game/ui/ViewIndexName.h"
#include "game/ui/ViewManager.h"

namespace quelvar::test {

struct Call {
    std::string what;  // "ShopView.Setup"
    int frame;
};

// Entries stay in the order of the calls, so comparing Names() with a list checks sequence as well
// as presence. Names matches a prefix while Count and FrameOf need the whole text: "StartView."
// selects all of a view's calls in Names but counts zero in Count.
class Journal {
public:
    // The frame is read from the current world at the moment of the call, so a world must exist
    // whenever something is noted.
    void Note(const std::string& what) { calls.push_back({what, qv::World::Current()->Time().frameCount}); }
    // The calls whose name starts with `prefix`, without frames.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> out;
        for (const Call& c : calls)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.what);
        return out;
    }
    int Count(const std::string& what) const {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
    }
    // The frame of the first such call, -1 if none.
    int FrameOf(const std::string& what) const {
        for (const Call& c : calls)
            if (c.what == what) return c.frame;
        return -1;
    }
    void Clear() { calls.clear(); }
    std::vector<Call> calls;
};

// A parameter object that says which switch it belongs to.
class TagParams : public ViewParams {
public:
    explicit TagParams(std::string t) : tag(std::move(t)) {}
    std::string tag;
};

// Only Setup, PreWalkIn and PreWalkOut go on to the View base, since the manager relies on what
// they do there. The other overrides just record, and the two walk methods return the configured
// seconds, which decide how long the manager waits.
class ProbeView : public View {
public:
    ProbeView(Journal* j, float walkInSeconds_, float walkOutSeconds_)
        : journal(j), walkInSeconds(walkInSeconds_), walkOutSeconds(walkOutSeconds_) {}
    void Setup(std::shared_ptr<ViewParams> viewParams) override {
        auto tagged = std::dynamic_pointer_cast<TagParams>(viewParams);
        // Parameters of another type than TagParams fail the cast and are also written as
        // "Setup(null)", so only tagged parameters can be told apart from none.
        Note(tagged ? "Setup(" + tagged->tag + ")" : std::string("Setup(null)"));
        View::Setup(viewParams);
    }
    bool PreWalkIn() override {
        // The index is read before the base runs, so the entry shows that viewID was already
        // assigned when the walk-in began.
        Note("PreWalkIn as " + ViewIndexName(viewID));
        return View::PreWalkIn();
    }
    void SetupBasicComponents() override { Note("SetupBasicComponents"); }
    void WalkedIn() override { Note("WalkedIn"); }
    float WalkIn() override {
        Note("WalkIn");
        return walkInSeconds;
    }
    bool PreWalkOut() override {
        Note("PreWalkOut");
        return View::PreWalkOut();
    }
    void WalkedOut() override { Note("WalkedOut"); }
    float WalkOut() override {
        Note("WalkOut");
        return walkOutSeconds;
    }
    void Refresh() override { Note("Refresh"); }
    void OnDespawned() override { Note("ReturnedToPool"); }
    // The prefix is the object's name, which the builders take from the index. Two instances of
    // one template therefore write identical entries.
    void Note(const std::string& what) { journal->Note(gameObject().Name() + "." + what); }

    Journal* journal;
    float walkInSeconds;
    float walkOutSeconds;
};

class ProbeDialog : public BaseDialog {
public:
    explicit ProbeDialog(Journal* j) : journal(j) {}
    void Setup(std::shared_ptr<DialogParams> params) override {
        Note(params ? "Setup(params)" : "Setup(null)");
        // Kept before the move below, which leaves `params` empty.
        lastParams = params;
        BaseDialog::Setup(std::move(params));
    }
    void WalkIn() override { Note("WalkIn"); }
    void WalkOut() override { Note("WalkOut"); }
    void OnDespawned() override { Note("ReturnedToPool"); }
    void Note(const std::string& what) { journal->Note(gameObject().Name() + "." + what); }

    Journal* journal;
    std::shared_ptr<DialogParams> lastParams;
};

// The fixture owns the world and advances time only through Step, so nothing happens between
// frames except what a test calls itself.
class UiTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        // The Add helpers dereference these pools, so a derived SetUp has to call this one before
        // it adds a template.
        viewPool = qv::PoolManager::Of(world).CreatePool(ViewManager::POOL_NAME);
        dialogPool = qv::PoolManager::Of(world).CreatePool(DialogManager::POOL_NAME);
        UiSeams::releaseTexture = [this](const std::string& path) { journal.Note("release " + path); };
        UiSeams::releaseUnusedAssets = [this] { journal.Note("release unused"); };
    }
    void TearDown() override {
        qv::Resources::Clear();
        // The seams hold lambdas that capture this fixture, so they must be dropped before it is
        // destroyed.
        UiSeams::Reset();
        // The history is static and would otherwise carry over into the next test.
        ViewManager::stackView.clear();
    }

    // A view template: a root named after the index carrying a probe, with a
    // "Content" child, registered under "View/<name>" and in the pool.
    void AddView(ViewIndex index, float walkInSeconds = 0, float walkOutSeconds = 0,
                 std::vector<std::string> textures = {}) {
        const std::string name = ViewIndexName(index);
        // Everything except the fixture is captured by value, because the pool may run the builder
        // after AddView has returned.
        qv::Resources::RegisterTemplate("View/" + name, [=, this](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject(name, parent);
            // A position and scale unlike the defaults, so a test can see that the manager really
            // resets both.
            root->transform().SetLocalPosition({3, 4, 0});
            root->transform().SetLocalScale({2, 2, 2});
            auto* view = root->AddComponent<ProbeView>(&journal, walkInSeconds, walkOutSeconds);
            view->texturesUnloadWhenDestroy = textures;
            // View::Setup looks for this child to bind the container to.
            w.CreateObject("Content", &root->transform());
            return root;
        });
        // ASSERT macros need a function returning void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(viewPool->AddTemplate(name, "View/" + name));
    }
    // A template with no View component at all.
    void AddBrokenTemplate(qv::SpawnPool* pool, const std::string& name) {
        qv::Resources::RegisterTemplate("View/" + name, [name](qv::World& w, qv::Transform* parent) {
            return w.CreateObject(name, parent);
        });
        ASSERT_TRUE(pool->AddTemplate(name, "View/" + name));
    }
    void AddDialog(DialogIndex index, std::vector<std::string> textures = {}) {
        const std::string name = DialogIndexName(index);
        qv::Resources::RegisterTemplate("View/" + name, [=, this](qv::World& w, qv::Transform* parent) {
            qv::GameObject* root = w.CreateObject(name, parent);
            root->AddComponent<ProbeDialog>(&journal)->texturesUnloadWhenDestroy = textures;
            w.CreateObject("Content", &root->transform());
            return root;
        });
        ASSERT_TRUE(dialogPool->AddTemplate(name, "View/" + name));
    }

    ViewManager* CreateViewManager() {
        viewManager = world.CreateObject("ViewManager")->AddComponent<ViewManager>();
        return viewManager;
    }
    DialogManager* CreateDialogManager() {
        dialogManager = world.CreateObject("DialogManager")->AddComponent<DialogManager>();
        return dialogManager;
    }
    void Step(int frames = 1) {
        // frameSeconds is read for every frame, so a test may change the frame length before
        // stepping.
        for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
    }
    int Frame() const { return world.Time().frameCount; }
    // Steps until `done` holds, at most `limit` frames; false if it never did.
    bool StepUntil(const std::function<bool()>& done, int limit = 300) {
        // The condition is tested before each step, so one that already holds costs no frame. It
        // is evaluated once more for the result and should have no side effects.
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }
    // Switches and steps until the switch's action has run.
    void SwitchAndSettle(ViewIndex index, std::shared_ptr<ViewParams> params = nullptr) {
        bool arrived = false;
        ViewManager::SwitchView(index, std::move(params), [&arrived] { arrived = true; });
        ASSERT_TRUE(StepUntil([&arrived] { return arrived; })) << "switch to " << ViewIndexName(index);
    }
    int OutOfPool(qv::SpawnPool* pool, ViewIndex index) const {
        return pool->SpawnedCount(ViewIndexName(index));
    }
    int OutOfPool(DialogIndex index) const { return dialogPool->SpawnedCount(DialogIndexName(index)); }

    Journal journal;  // before the world, which calls the probes as it goes
    qv::World world;
    float frameSeconds = FRAME;
    qv::SpawnPool* viewPool = nullptr;
    qv::SpawnPool* dialogPool = nullptr;
    ViewManager* viewManager = nullptr;
    DialogManager* dialogManager = nullptr;
};

}  // namespace quelvar::test
