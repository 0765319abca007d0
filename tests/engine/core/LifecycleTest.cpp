// The component lifecycle and frame order, recorded by a probe component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace qv;

namespace {
// Steps a World through frames and checks the order in which callbacks and frame phases run. Probe
// components and the PhaseProbe system append short strings to this one journal, so their entries
// form a single sequence that a test compares whole or searches. All the tests share the journal:
// the fixture empties it before each test, and tests empty it again once their set-up has left
// entries they do not want to compare.
std::vector<std::string> journal;

class Probe : public Component {
public:
    explicit Probe(std::string tag_) : tag(std::move(tag_)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }
    // The tag tells several probes apart in the one journal: tag "a" and "Awake" give "a.Awake".
    void Note(const char* what) { journal.push_back(tag + "." + what); }
    std::string tag;
};

// A phase system noting where it runs relative to the component callbacks.
class PhaseProbe : public FrameSystem {
public:
    // Registers the same object for seven phases, so RunPhase has to tell them apart by its
    // argument.
    explicit PhaseProbe(World& w) {
        for (FramePhase p : {FramePhase::Input, FramePhase::FixedStep, FramePhase::Motion, FramePhase::Routines,
                             FramePhase::Tweens, FramePhase::Render, FramePhase::EndOfFrame})
            w.AddPhaseSystem(p, this);
    }
    void RunPhase(FramePhase p) override {
        // Indexed by the value of the phase, so the names must stay in the order of the
        // enumerators.
        static const char* names[] = {"Input", "FixedStep", "Motion", "Routines", "Tweens", "Render", "EndOfFrame"};
        journal.push_back(std::string("phase.") + names[static_cast<int>(p)]);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, NewComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* go = world.CreateObject("A");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    // Making the system registers it with the world through its constructor, so its phases are
    // noted from the next step on.
    world.System<PhaseProbe>();
    world.Step(0.02f);  // exactly one fixed step
    // Start comes ahead of every phase. FixedUpdate runs before the FixedStep phase, and Motion,
    // Routines and Tweens lie between Update and LateUpdate, so LateUpdate can build on what they
    // did.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "phase.Input", "a.FixedUpdate", "phase.FixedStep",
                                                 "a.Update", "phase.Motion", "phase.Routines", "phase.Tweens",
                                                 "a.LateUpdate",
                                                 "phase.Render", "phase.EndOfFrame"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    world.CreateObject("A")->AddComponent<Probe>("a");
    int fixed = 0;
    // A frame of about 0.0167 s is shorter than a fixed step of 0.02 s, so time carries over
    // between frames and some of the 60 run no fixed step.
    for (int frame = 0; frame < 60; ++frame) world.Step(1.0f / 60.0f);
    for (auto& line : journal) fixed += line == "a.FixedUpdate" ? 1 : 0;
    EXPECT_EQ(fixed, 50);  // one second of 0.02 s steps
    journal.clear();
    world.Time().timeScale = 0;
    for (int frame = 0; frame < 30; ++frame) world.Step(1.0f / 60.0f);
    for (auto& line : journal) EXPECT_NE(line, "a.FixedUpdate");
    // Game time stood still at 1 s during the 30 frames with a scale of 0, while unscaled time
    // gained another 30/60 = 0.5 s. The tolerance allows for rounding in the summed frame times.
    EXPECT_NEAR(world.Time().time, 1.0, 1e-4);
    EXPECT_NEAR(world.Time().unscaledTime, 1.5, 1e-4);
}

TEST_F(LifecycleTest, BuildScopeWakesObjectsOnlyWhenComplete) {
    {
        // The callbacks are held until the scope is destroyed at the closing brace, hence the
        // inner block.
        World::BuildScope scope(world);
        GameObject* parent = world.CreateObject("P");
        parent->AddComponent<Probe>("p");
        world.CreateObject("C", &parent->transform())->AddComponent<Probe>("c");
        EXPECT_TRUE(journal.empty());
    }
    // Objects wake one after another: the parent is already enabled when the child's Awake runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeAndGetsNoUpdates) {
    GameObject* parent = world.CreateObject("P");
    // The parent is switched off before the child exists, so the probe is never active, not even
    // briefly, until the parent comes back.
    parent->SetActive(false);
    GameObject* child = world.CreateObject("C", &parent->transform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    journal.clear();
    // Awake is not repeated on this second activation. No frame ran while the child was first
    // active, so its Start is still due and falls in the step below.
    parent->SetActive(true);
    world.Step(1.0f / 60.0f);
    // Start runs once only, even across disable and enable.
    EXPECT_EQ(journal.front(), "c.OnEnable");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.Start"), 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
    class Killer : public Component {
    public:
        // A Ref rather than a plain pointer, so that Update finds null and does nothing once the
        // victim is gone.
        Ref<GameObject> victim;
        void Update() override {
            if (GameObject* v = victim.Get()) world().Destroy(v);
        }
    };
    GameObject* victim = world.CreateObject("V");
    victim->AddComponent<Probe>("v");
    GameObject* child = world.CreateObject("VC", &victim->transform());
    Ref<Probe> childProbe = child->AddComponent<Probe>("vc");
    Ref<GameObject> victimRef = victim;
    world.CreateObject("K")->AddComponent<Killer>()->victim = victim;
    journal.clear();
    world.Step(1.0f / 60.0f);
    // Gives the position of an entry, or the size of the journal if it is absent, so an absent
    // entry on the left of a comparison below fails it.
    auto at = [](const std::string& s) { return std::find(journal.begin(), journal.end(), s) - journal.begin(); };
    // Its last LateUpdate still ran in the frame it was destroyed in.
    EXPECT_LT(at("v.LateUpdate"), at("v.OnDisable"));
    EXPECT_LT(at("v.OnDisable"), at("v.OnDestroy"));
    EXPECT_LT(at("vc.OnDisable"), at("vc.OnDestroy"));
    EXPECT_TRUE(victimRef.IsNull());
    EXPECT_TRUE(childProbe.IsNull());
    EXPECT_EQ(world.Find("V"), nullptr);
    // Only the killer's object is left: the child went with its parent.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateJoinOnTheNextPass) {
    class Spawner : public Component {
    public:
        int spawned = 0;
        void Update() override {
            // Spawns in the first Update only, since a second object with the same tag would add
            // to the counts checked below.
            if (spawned++ == 0) world().CreateObject("New")->AddComponent<Probe>("n");
        }
    };
    world.CreateObject("S")->AddComponent<Spawner>();
    world.Step(1.0f / 60.0f);
    // The new object is made while the Update pass is running and is not taken into it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.LateUpdate"), 1);  // LateUpdate pass comes after
    journal.clear();
    world.Step(1.0f / 60.0f);
    // Start waits for the beginning of the next frame, so this probe has had a LateUpdate before
    // its Start.
    EXPECT_EQ(journal.front(), "n.Start");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.Update"), 1);
}

TEST_F(LifecycleTest, ComponentsOnlyPayForCallbacksTheyOverride) {
    class Quiet : public Component {};
    class Busy : public Component {
    public:
        // The empty body still earns a place in the update list: what counts is that Update is
        // overridden, not what it does.
        void Update() override {}
    };
    world.CreateObject("Q")->AddComponent<Quiet>();
    world.CreateObject("B")->AddComponent<Busy>();
    EXPECT_EQ(world.UpdateListSize(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentStopsUpdatingButObjectStays) {
    Probe* probe = world.CreateObject("A")->AddComponent<Probe>("a");
    // One full frame first, so that Start and the first Update are over before the probe is
    // disabled.
    world.Step(1.0f / 60.0f);
    journal.clear();
    probe->SetEnabled(false);
    world.Step(1.0f / 60.0f);
    // Comparing the whole journal rules out FixedUpdate and LateUpdate too. After two frames about
    // 0.033 s have passed, so a fixed step of 0.02 s was due in the second.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveComponents) {
    world.CreateObject("A")->AddComponent<Probe>("a");
    GameObject* off = world.CreateObject("B");
    off->AddComponent<Probe>("b");
    // The second probe has been awake and enabled before this, so it is being inactive that keeps
    // the events from it.
    off->SetActive(false);
    journal.clear();
    world.SendApplicationPause(true);
    world.SendApplicationFocus(false);
    world.SendApplicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Blur", "a.Quit"}));
}
