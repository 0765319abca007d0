// Movers fly their objects at a steady velocity, frame by frame, right after
// the Update pass; the velocities live in the mover system's array, which
// must follow movers as they come, go and change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Mover2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;

namespace {
constexpr float FRAME = 1.0f / 50.0f;

GameObject* MakeMover(World& world, Vector2 at, Vector2 velocity) {
    GameObject* go = world.CreateObject("Mover");
    go->transform().SetPosition(at);
    go->AddComponent<Mover2D>()->SetVelocity(velocity);
    return go;
}

// Writes down where its object stands when Update and LateUpdate run.
class PositionProbe : public Component {
public:
    void Update() override { atUpdate.push_back(transform().Position().y); }
    void LateUpdate() override { atLateUpdate.push_back(transform().Position().y); }
    std::vector<float> atUpdate, atLateUpdate;
};
}  // namespace

TEST(Mover, MovesByItsVelocityEveryFrameAfterUpdate) {
    World world;
    GameObject* go = MakeMover(world, {1, 2}, {0, 10});
    auto* probe = go->AddComponent<PositionProbe>();
    for (int i = 0; i < 3; ++i) world.Step(FRAME);
    EXPECT_NEAR(go->transform().Position().y, 2 + 3 * 10 * FRAME, 1e-5f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 1);
    // Update sees the position before this frame's move, LateUpdate after it.
    ASSERT_EQ(probe->atUpdate.size(), 3u);
    EXPECT_NEAR(probe->atUpdate[0], 2, 1e-5f);
    EXPECT_NEAR(probe->atLateUpdate[0], 2 + 10 * FRAME, 1e-5f);
    // Scaled time scales the move; a paused clock holds it.
    world.Time().timeScale = 0;
    world.Step(FRAME);
    EXPECT_NEAR(go->transform().Position().y, 2 + 3 * 10 * FRAME, 1e-5f);
}

TEST(Mover, FollowsVelocityChangesAndMoversThatComeAndGo) {
    World world;
    std::vector<GameObject*> movers;
    for (int i = 0; i < 4; ++i) movers.push_back(MakeMover(world, {static_cast<float>(i), 0}, {0, 1.0f + i}));
    auto& system = world.System<MoverSystem2D>();
    EXPECT_EQ(system.MoverCount(), 4);
    movers[1]->SetActive(false);                                   // leaves from the middle
    movers[2]->GetComponent<Mover2D>()->SetVelocity({-5, 0});      // changed while in the array
    world.Destroy(movers[0]->GetComponent<Mover2D>());             // the first goes for good
    EXPECT_EQ(system.MoverCount(), 2);
    world.Step(FRAME);
    EXPECT_NEAR(movers[0]->transform().Position().y, 0, 1e-6f);
    EXPECT_NEAR(movers[1]->transform().Position().y, 0, 1e-6f);
    EXPECT_NEAR(movers[2]->transform().Position().x, 2 - 5 * FRAME, 1e-5f);
    EXPECT_NEAR(movers[2]->transform().Position().y, 0, 1e-6f);
    EXPECT_NEAR(movers[3]->transform().Position().y, 4 * FRAME, 1e-5f);
    movers[1]->SetActive(true);  // back with the velocity it had
    world.Step(FRAME);
    EXPECT_NEAR(movers[1]->transform().Position().y, 2 * FRAME, 1e-5f);
    EXPECT_EQ(movers[1]->GetComponent<Mover2D>()->Velocity().y, 2.0f);
}

TEST(Mover, MovesAChildInWorldSpaceAndItsColliderGoesAlong) {
    World world;
    GameObject* parent = world.CreateObject("Turned");
    parent->transform().SetPosition({10, 0});
    parent->transform().SetRotationZ(90);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = MakeMover(world, {10, 0}, {0, 25});
    child->transform().SetParent(&parent->transform(), true);
    child->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    // Within reach of the child only once it has flown half a unit.
    GameObject* target = qv::test::MakeCircle(world, "Target", {10, 1}, 0.35f);
    auto* log = target->AddComponent<qv::test::TriggerLog>();
    world.Step(FRAME);
    // Straight up in the world, whatever the parent's turn and scale.
    EXPECT_NEAR(child->transform().Position().x, 10, 1e-4f);
    EXPECT_NEAR(child->transform().Position().y, 25 * FRAME, 1e-4f);
    EXPECT_TRUE(log->heard.empty());
    world.Step(FRAME);
    EXPECT_EQ(log->heard, (std::vector<std::string>{"Mover"})) << "the collider was seen where the mover took it";
}

TEST(Mover, SteadyFramesAllocateNothing) {
    World world;
    for (int i = 0; i < 500; ++i) MakeMover(world, {0, static_cast<float>(i)}, {1, 0});
    for (int i = 0; i < 5; ++i) world.Step(FRAME);
    test::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) world.Step(FRAME);
    EXPECT_EQ(counter.Count(), 0u);
}
