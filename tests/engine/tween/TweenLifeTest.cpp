// How tweens end other than by running out: cancellation, the end of their
// object, and the engines' room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {
// Durations below are chosen against this step: 0.05 s is 3 frames, 0.1 s is 6, 0.25 s is 15 and 1
// s is 60. Most step counts go a little past the end they wait for, so that late or repeated
// callbacks show up too.
constexpr float FRAME = 1.0f / 60.0f;

// Keeps a captured buffer alive in the callback.
void UseBytes(const std::array<char, 64>& bytes) {
    // The buffers passed in are zero-filled, so another value here would mean the captures were
    // overwritten or freed while their callback was still running.
    EXPECT_EQ(bytes[0], 0);
}

void Steps(World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(FRAME);
}
}  // namespace

TEST(TweenLife, CancelStopsAnObjectsTweensInBothEnginesWithoutCompletion) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    GameObject* other = world.CreateObject("Other");
    int completions = 0, values = 0;
    Tween::Move(ship->transform(), {5, 0, 0}, 1).OnComplete([&] { ++completions; });
    // This one lives in the secondary engine, while the Tween:: calls use the primary. One Cancel
    // has to reach both.
    Tweens::Secondary().Value(ship, 0, 1, 1, [&](float) { ++values; }).OnComplete([&] { ++completions; });
    bool otherDone = false;
    Tween::Move(other->transform(), {0, 5, 0}, 1).OnComplete([&] { otherDone = true; });
    Steps(world, 30);
    const Vector3 stoppedAt = ship->transform().Position();
    const int valuesBefore = values;

    // One tween from each engine; the count covers both.
    EXPECT_EQ(Tween::Cancel(ship), 2);
    EXPECT_FALSE(Tweens::IsTweening(ship));
    EXPECT_TRUE(Tweens::IsTweening(other));
    // With the 30 frames before, this is 1.5 s, so the cancelled 1 s tweens would have completed
    // by now if anything of them were left.
    Steps(world, 60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(values, valuesBefore);
    EXPECT_EQ(ship->transform().Position(), stoppedAt);
    EXPECT_TRUE(otherDone);
}

TEST(TweenLife, CancelCanRunTheCompletionWhenAskedAndAHandleCancelsOneTween) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    int moveDone = 0, shakeDone = 0;
    TweenHandle move = Tween::Move(ship->transform(), {5, 0, 0}, 1).OnComplete([&] { ++moveDone; });
    Tween::Shake(ship->transform(), 1, {1, 1, 0}, 0.1f, 0.1f).OnComplete([&] { ++shakeDone; });
    Steps(world, 10);
    // Without an argument the handle cancels without running the completion, which is why moveDone
    // stays 0 at the end.
    EXPECT_TRUE(move.Cancel());
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FALSE(move.Cancel()) << "a stale handle does nothing";
    EXPECT_TRUE(Tweens::IsTweening(ship)) << "the shake goes on";
    // The move is already gone, so only the shake is counted; passing true makes its completion
    // run.
    EXPECT_EQ(Tween::Cancel(ship, true), 1);
    // A few more frames would expose a completion that ran a second time.
    Steps(world, 5);
    EXPECT_EQ(moveDone, 0);
    EXPECT_EQ(shakeDone, 1);
}

TEST(TweenLife, CancelledShakePutsTheTransformBackAtRest) {
    World world;
    GameObject* camera = world.CreateObject("Camera");
    camera->transform().SetLocalPosition({0, 0, -10});
    Tween::Shake(camera->transform(), 1, {0.5f, 0.5f, 0}, 0.5f, 0.1f);
    Steps(world, 7);
    // Guards the last check: if the shake had not displaced the camera by now, finding it at rest
    // after the cancel would prove nothing.
    ASSERT_NE(camera->transform().LocalPosition(), (Vector3{0, 0, -10}));
    Tween::Cancel(camera);
    // Read without another step, so the cancel itself has to restore the position and can't leave
    // it to the next frame.
    EXPECT_EQ(camera->transform().LocalPosition(), (Vector3{0, 0, -10}));
}

TEST(TweenLife, ATweenWhoseObjectEndsStopsSilently) {
    struct Case {
        const char* how;
        void (*end)(World&, GameObject*);
    };
    // Each row is a way to end an object. The lambdas capture nothing, which lets them convert to
    // the plain function pointer in Case.
    const std::vector<Case> cases = {
        {"destroyed", [](World& w, GameObject* go) { w.Destroy(go); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        World world;
        LogCapture log;
        GameObject* ship = world.CreateObject("Ship");
        int completions = 0, updates = 0;
        Tween::Move(ship->transform(), {5, 0, 0}, 1).OnComplete([&] { ++completions; });
        Tween::Value(ship, 0, 1, 1, [&](float) { ++updates; }).OnComplete([&] { ++completions; });
        Steps(world, 10);
        // Taken just before the object ends, so even a single later update makes the final
        // comparison fail.
        const int updatesBefore = updates;
        c.end(world, ship);
        // The tweens end when their engine next steps and finds the object gone, so the count is
        // read after stepping.
        Steps(world, 2);
        EXPECT_EQ(Tweens::Primary().RunningCount(), 0u);
        // In all 72 frames have run, past the 1 s both tweens were made for; a survivor would have
        // completed.
        Steps(world, 60);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(updates, updatesBefore);
        EXPECT_FALSE(log.HasErrors());
    }
}

TEST(TweenLife, CompletionCallbacksMayChainTweensOnTheSameObject) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    std::vector<int> legs;
    // Each call records its number and starts a move whose completion makes the next call, up to
    // 3. The function refers to itself by reference, so it must stay alive until the chain has
    // ended.
    std::function<void(int)> leg = [&](int n) {
        legs.push_back(n);
        if (n < 3)
            Tween::Move(ship->transform(), {static_cast<float>(n + 1), 0, 0}, 0.25f).OnComplete([&, n] {
                // This runs frames later, when the call that set it up has returned, so n has to
                // be a copy.
                leg(n + 1);
            });
    };
    leg(0);
    // 15 frames are 0.25 s: the first leg completes on the last of them and its callback has
    // already started the second.
    Steps(world, 15);
    EXPECT_EQ(legs, (std::vector<int>{0, 1}));
    // The remaining legs need 15 frames each and end on frames 30 and 45, well within these 60.
    Steps(world, 60);
    EXPECT_EQ(legs, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(ship->transform().Position(), (Vector3{3, 0, 0}));
}

TEST(TweenLife, ATweenMayCancelItselfAndStartAnotherFromItsOwnUpdate) {
    World world;
    std::array<char, 64> bulk{};  // captured by value: the callback lives on the heap
    int firstUpdates = 0, secondUpdates = 0;
    // Declared before the tween is made so that the callback can refer to it. It is filled when
    // Value returns, before any step runs the callback.
    TweenHandle first;
    first = Tween::Value(nullptr, 0, 1, 1, [&, bulk](float) {
        // On the third update the tween cancels itself and makes another while its own callback is
        // still running. The engine must therefore keep that callback's captures alive until it
        // returns, even if the new tween takes the freed slot.
        if (++firstUpdates == 3) {
            first.Cancel();
            Tween::Value(nullptr, 0, 1, 1, [&, bulk](float) {
                UseBytes(bulk);
                ++secondUpdates;
            });
        }
        UseBytes(bulk);  // still this callback's own captures, after the new tween took a slot
    });
    Steps(world, 10);
    EXPECT_EQ(firstUpdates, 3);
    // The first tween updates on frames 1 to 3. The second is made during frame 3 and counts from
    // the next, so it updates on frames 4 to 10, which is seven times.
    EXPECT_EQ(secondUpdates, 7);
    EXPECT_EQ(Tweens::Primary().RunningCount(), 1u);
}

TEST(TweenLife, TwoHundredTweensInTheSecondaryEngineRunWithoutAllocating) {
    World world;
    LogCapture log;
    TweenEngine& secondary = Tweens::Secondary();
    // Room for exactly the 200 tweens made below, so one slot too many in use would show as
    // growth.
    secondary.Init(200);
    ASSERT_NE(&secondary, &Tweens::Primary());
    // Adds up the reported values; a sum above 0 at the end shows that the value callbacks really
    // ran during the measured frames.
    float sink = 0;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = world.CreateObject("Bullet");
        // Spreads the 200 tweens evenly, 50 of each kind, so that moves, delays, callbacks and
        // shakes are all part of the measurement.
        switch (i % 4) {
            case 0:
                secondary.Move(go->transform(), {1, static_cast<float>(i), 0}, 10).SetEase(Ease::InOutSine);
                break;
            case 1:
                // 0.1 s is 6 frames, so the change from waiting to moving falls inside the
                // measured frames and must not allocate either.
                secondary.LocalMove(go->transform(), {0, 1, 0}, 10).SetDelay(0.1f);
                break;
            case 2:
                secondary.Value(go, 0, 1, 10, [&sink](float v) { sink += v; }).SetEase(Ease::OutBack);
                break;
            default:
                secondary.Shake(go->transform(), 10, {0.2f, 0.2f, 0}, 0.1f, 0.12f);
                break;
        }
    }
    Steps(world, 2);  // past the creation frame and the delays' start
    ASSERT_EQ(secondary.RunningCount(), 200u);
    // Counting starts only here, because making the objects and tweens may allocate.
    test::AllocationCounter counter;
    // Each tween lasts 10 s, so none ends in these 30 frames and the running count has to stay at
    // 200.
    Steps(world, 30);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(secondary.RunningCount(), 200u);
    EXPECT_EQ(secondary.Capacity(), 200u) << "it never needed to grow";
    EXPECT_FALSE(log.HasErrors());
    EXPECT_GT(sink, 0);
}

TEST(TweenLife, AFullEngineLogsAndGrowsSoNoTweenIsLost) {
    World world;
    LogCapture log;
    TweenEngine& primary = Tweens::Primary();
    // Read from the engine, so the test holds for whatever room it starts with.
    const std::size_t room = primary.Capacity();
    int completions = 0;
    // The condition is <=, which makes room + 1 tweens: the last one is the first that doesn't
    // fit.
    for (std::size_t i = 0; i <= room; ++i) {
        Tween::Value(nullptr, 0, 1, 0.1f, [](float) {}).OnComplete([&] { ++completions; });
    }
    // One growth must be enough for the one extra tween, so the message appears once.
    EXPECT_EQ(log.Count("Out of room"), 1);
    EXPECT_GT(primary.Capacity(), room);
    Steps(world, 10);
    // The tween that forced the growth must complete as well as those that were there before it.
    EXPECT_EQ(completions, static_cast<int>(room) + 1);
}

// The completions of a cancel run while the cancel walks its list; one that
// makes more tweens than there is room for grows the engine under that walk.
TEST(TweenLife, CompletionsOfACancelMayGrowTheEngineAndEveryCancelledTweenStillEnds) {
    // Both ways of cancelling walk a list and run completions on the way, so each is tried in a
    // fresh world.
    for (const bool hierarchy : {false, true}) {
        SCOPED_TRACE(hierarchy ? "CancelHierarchy" : "Cancel");
        World world;
        LogCapture log;
        TweenEngine& primary = Tweens::Primary();
        const std::size_t room = primary.Capacity();
        GameObject* ship = world.CreateObject("Ship");
        GameObject* other = world.CreateObject("Other");
        // Half the room, so making these tweens doesn't grow the engine and the growth can only
        // come during the cancel.
        const int cancelled = static_cast<int>(room / 2);
        int ended = 0, madeEnded = 0;
        for (int i = 0; i < cancelled; ++i) {
            Tween::Value(ship, 0, 1, 1, nullptr).OnComplete([&, i] {
                ++ended;
                // Only the first completion makes new tweens; the others run after the growth and
                // show that the walk still finds them.
                if (i != 0) return;
                // The first completion fills the engine past its room.
                for (std::size_t k = 0; k <= room; ++k) {
                    // These belong to another object, so the cancel in progress must neither count
                    // nor end them.
                    Tween::Value(other, 0, 1, 0.1f, nullptr).OnComplete([&] { ++madeEnded; });
                }
            });
        }
        // All the completions run inside this call, so the counts below are checked before any
        // step.
        const int count = hierarchy ? Tweens::CancelHierarchy(ship, true) : Tween::Cancel(ship, true);
        EXPECT_EQ(count, cancelled);
        EXPECT_EQ(ended, cancelled);
        EXPECT_EQ(log.Count("Out of room"), 1);
        Steps(world, 10);
        // The tweens made during the cancel live on in the grown engine and complete normally
        // after their 0.1 s.
        EXPECT_EQ(madeEnded, static_cast<int>(room) + 1);
    }
}

TEST(TweenLife, EachWorldHasItsOwnEngines) {
    World first;
    TweenEngine* firstPrimary = &Tweens::Primary();
    // The static accessor and the world's own system are the same object, so the accessor follows
    // whichever world is current.
    EXPECT_EQ(firstPrimary, first.FindSystem<PrimaryTweenEngine>());
    World second;  // now current
    EXPECT_NE(&Tweens::Primary(), firstPrimary);
    GameObject* ship = second.CreateObject("Ship");
    Tween::Move(ship->transform(), {1, 0, 0}, 0.1f);
    // The ship's tween is in the second world's engine. Stepping the first for longer than the
    // tween lasts must not move it.
    first.Step(0.2f);
    EXPECT_EQ(ship->transform().Position(), Vector3::Zero());
    second.Step(0.2f);
    second.Step(0.2f);
    EXPECT_EQ(ship->transform().Position(), (Vector3{1, 0, 0}));
}

TEST(TweenLife, CancellingAHierarchyEndsItsTweensInCreationOrderAndNoOthers) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    GameObject* gun = world.CreateObject("Gun", &ship->transform());
    GameObject* other = world.CreateObject("Other");
    std::vector<std::string> ended;
    // The child's tween is made first on purpose. A walk that went object by object from the ship
    // would end with "gun move", while creation order puts it first.
    Tween::Move(gun->transform(), {1, 0, 0}, 1).OnComplete([&] { ended.push_back("gun move"); });
    Tween::Value(other, 0, 1, 1, nullptr).OnComplete([&] { ended.push_back("other"); });
    Tween::Value(ship, 0, 1, 1, nullptr).OnComplete([&] { ended.push_back("ship value"); });
    Tween::Move(ship->transform(), {0, 1, 0}, 1).OnComplete([&] { ended.push_back("ship move"); });
    // The gun's move and the ship's two tweens; the other object is no child of the ship and keeps
    // its own.
    EXPECT_EQ(Tweens::CancelHierarchy(ship, true), 3);
    EXPECT_EQ(ended, (std::vector<std::string>{"gun move", "ship value", "ship move"}));
    EXPECT_TRUE(Tweens::IsTweening(other));
    EXPECT_FALSE(Tweens::IsTweening(gun));
    EXPECT_EQ(Tweens::Primary().RunningCount(), 1u);
}

TEST(TweenLife, AnObjectInTheSlotOfADestroyedOneDoesNotInheritItsTweens) {
    World world;
    GameObject* old = world.CreateObject("Old");
    int oldDone = 0;
    Tween::Value(old, 0, 1, 1, nullptr).OnComplete([&] { ++oldDone; });
    world.Destroy(old);  // outside a frame: at once; its tween waits for its next step to end
    GameObject* heir = world.CreateObject("Heir");  // likely takes the freed registry slot
    // If tweens were matched by registry slot alone, the heir would appear to be running the old
    // object's tween here.
    EXPECT_FALSE(Tweens::IsTweening(heir));
    EXPECT_EQ(Tween::Cancel(heir, true), 0);
    // Neither destroying the owner nor cancelling the heir, even with completions asked for, may
    // run the old object's completion.
    EXPECT_EQ(oldDone, 0);
}

TEST(TweenLife, AnObjectWhoseTweensEndedAndWhoStartsNewOnesIsCancelledAgain) {
    World world;
    GameObject* ship = world.CreateObject("Ship");
    GameObject* gun = world.CreateObject("Gun", &ship->transform());
    // The ship's only tween runs out, then it starts two more; one of them is cut by its handle.
    Tween::Value(ship, 0, 1, 0.05f, nullptr);
    // The 0.05 s tween needs 3 frames, so by now the ship's list has been emptied by a tween
    // running out and not by a cancel.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
    ASSERT_FALSE(Tweens::IsTweening(ship));
    EXPECT_EQ(Tweens::CancelHierarchy(ship), 0);
    TweenHandle cut = Tween::Value(ship, 0, 1, 1, nullptr);
    Tween::Move(ship->transform(), {1, 0, 0}, 1);
    Tweens::Secondary().LocalMove(gun->transform(), {0, 1, 0}, 1);
    // Takes one tween out of the ship's list while the other stays, so the list must survive
    // losing a single entry.
    cut.Cancel();
    EXPECT_TRUE(Tweens::IsTweening(ship));
    // The ship's move in the primary engine and the gun's local move in the secondary; the tween
    // cut by its handle is no longer counted.
    EXPECT_EQ(Tweens::CancelHierarchy(ship), 2);
    EXPECT_FALSE(Tweens::IsTweening(ship));
    EXPECT_FALSE(Tweens::IsTweening(gun));
    // Lists emptied by a cancel fill again.
    Tween::Value(gun, 0, 1, 1, nullptr);
    EXPECT_EQ(Tweens::CancelHierarchy(ship), 1);
}

TEST(TweenLife, TheFirstTweensOfObjectsMadeLongAgoAndTheBiggestCancelYetAllocateNothing) {
    World world;
    // Gives the primary engine room for all the tweens below, so any allocation counted later
    // isn't a lack of slots.
    Tweens::Primary().Init(200);
    // A battle's objects, made before it starts (as pools make theirs).
    std::vector<GameObject*> made;
    for (int i = 0; i < 3000; ++i) made.push_back(world.CreateObject("Enemy"));
    // Orders objects by registry index, which need not follow the order in which they were made.
    auto byIndex = [](const GameObject* a, const GameObject* b) { return a->Id().index < b->Id().index; };
    GameObject* lowest = *std::min_element(made.begin(), made.end(), byIndex);
    GameObject* highest = *std::max_element(made.begin(), made.end(), byIndex);
    GameObject* ship = world.CreateObject("Ship");
    std::vector<GameObject*> guns;
    for (int i = 0; i < 40; ++i) guns.push_back(world.CreateObject("Gun", &ship->transform()));
    // So far only one object has tweened, and a cancel never ended more than one.
    Tween::Move(lowest->transform(), {1, 0, 0}, 0.05f);
    // The move lasts 3 frames, so it has run out by itself and the cancel after it finds nothing.
    Steps(world, 10);
    EXPECT_EQ(Tween::Cancel(lowest), 0);

    test::AllocationCounter counter;
    // The highest index among the enemies tweens for the first time. Any table per object that
    // grew only when an index was first used would allocate here and fail the count.
    Tween::Move(highest->transform(), {0, 1, 0}, 1);
    for (GameObject* gun : guns) Tween::Move(gun->transform(), {0, 2, 0}, 1);
    Steps(world, 3);
    // One tween per gun and none on the ship itself. The jump from at most one to 40 shows that
    // room for the cancelled list doesn't depend on earlier cancels.
    EXPECT_EQ(Tweens::CancelHierarchy(ship), 40);
    Steps(world, 3);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(Tweens::IsTweening(highest));
    EXPECT_FALSE(Tweens::IsTweening(guns.back()));
}
