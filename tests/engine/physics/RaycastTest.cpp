// Ray casts: the layer mask, the nearest hit, the distance limit, and what counts as live.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace qv;
using qv::test::MakeBox;
using qv::test::MakeCircle;

namespace {
// A column of targets straight above the origin, created out of order so
// that the nearest is neither the first nor the last registered.
class RaycastScene : public ::testing::Test {
protected:
    // Near alone is on layer 8 and the other three on 9, so a mask of 1u << 9 makes a ray up the
    // column pass through the nearest target and reach Mid.
    void SetUp() override {
        MakeCircle(world, "Mid", {0, 5}, 0.5f, 9);      // surface at y 4.5
        MakeBox(world, "Near", {0, 2}, {1, 1}, 0, 8);   // surface at y 1.5
        MakeCircle(world, "Far", {0, 8}, 0.5f, 9);      // surface at y 7.5
        // Half the diagonal of a unit square is 0.707, so this spans about 2.293 to 3.707 on both
        // axes. Rays going straight up at x = 0 miss it, which is why it never appears in the
        // column's results.
        MakeBox(world, "Side", {3, 3}, {1, 1}, 45, 9);  // a diamond, tip at x 3 - 0.707
    }
    // googletest builds a new fixture for each test, so what one test moves, disables or destroys
    // is whole again in the next. The static Physics2D calls take no world, yet they are expected
    // to see this one.
    World world;
};
}  // namespace

TEST_F(RaycastScene, SeesOnlyItsMaskAndFindsTheNearestWithinTheDistance) {
    struct Case {
        Vector2 origin, direction;
        float distance;
        std::uint32_t mask;
        const char* expected;  // nullptr: no hit
        // Read only for rows that expect a hit; rows with nullptr leave the loop before it
        // matters.
        float expectedDistance;
    };
    // A ray at y = 3 runs level with the diamond's centre and meets its left corner, at x = 2.293.
    const float tip = 3 - std::sqrt(0.5f);
    // The limits 1.4 and 1.6 lie on either side of Near's surface at 1.5, and 4.4 stops just short
    // of Mid at 4.5. At y = 3.6 the ray is 0.6 above the diamond's centre, where its half width is
    // 0.707 - 0.6 = 0.107, so the hit is at x = 2.893. At y = 3.8 it passes over the top corner at
    // 3.707.
    const Case cases[] = {
        {{0, 0}, {0, 1}, INFINITY, ALL_LAYERS, "Near", 1.5f},
        {{0, 0}, {0, 1}, INFINITY, 1u << 9, "Mid", 4.5f},
        {{0, 0}, {0, 3}, INFINITY, 1u << 9, "Mid", 4.5f},  // direction length does not matter
        {{0, 0}, {0, 1}, INFINITY, 1u << 8, "Near", 1.5f},
        {{0, 0}, {0, 1}, INFINITY, 0, nullptr, 0},
        {{0, 0}, {0, 1}, 1.4f, ALL_LAYERS, nullptr, 0},
        {{0, 0}, {0, 1}, 1.6f, ALL_LAYERS, "Near", 1.5f},
        {{0, 0}, {0, 1}, 4.4f, 1u << 9, nullptr, 0},
        {{0, 6}, {0, 1}, INFINITY, ALL_LAYERS, "Far", 1.5f},
        {{0, 6}, {0, -1}, INFINITY, ALL_LAYERS, "Mid", 0.5f},
        {{0, 5}, {0, 1}, INFINITY, ALL_LAYERS, "Mid", 0},  // starts inside
        {{0, 0}, {0, -1}, INFINITY, ALL_LAYERS, nullptr, 0},
        {{0, 3}, {1, 0}, INFINITY, ALL_LAYERS, "Side", tip},
        {{0, 3.6f}, {1, 0}, INFINITY, ALL_LAYERS, "Side", 3 - (std::sqrt(0.5f) - 0.6f)},
        {{0, 3.8f}, {1, 0}, INFINITY, ALL_LAYERS, nullptr, 0},  // above the diamond's top tip
        {{0, 0}, {0, 0}, INFINITY, ALL_LAYERS, nullptr, 0},     // no direction
    };
    for (const Case& c : cases) {
        RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        const std::string where = "from (" + std::to_string(c.origin.x) + ", " + std::to_string(c.origin.y) +
                                  ") toward (" + std::to_string(c.direction.x) + ", " +
                                  std::to_string(c.direction.y) + ") mask " + std::to_string(c.mask);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit) << where << " hit " << (hit ? hit.collider->gameObject().Name() : "");
            continue;
        }
        // ASSERT rather than EXPECT: the lines below read through hit.collider, so a miss has to
        // end the test here.
        ASSERT_TRUE(hit) << where;
        EXPECT_EQ(hit.collider->gameObject().Name(), c.expected) << where;
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f) << where;
        // The reported distance is in world units, not multiples of the direction. For {0, 3} the
        // point must be at y = 4.5; scaling by the raw direction would give 13.5.
        const Vector2 unit = c.direction.Normalized();
        EXPECT_NEAR(hit.point.x, c.origin.x + unit.x * c.expectedDistance, 1e-4f) << where;
        EXPECT_NEAR(hit.point.y, c.origin.y + unit.y * c.expectedDistance, 1e-4f) << where;
    }
}

TEST_F(RaycastScene, NormalsFaceTheRay) {
    RaycastHit2D box = Physics2D::Raycast({0, 0}, {0, 1});
    EXPECT_NEAR(box.normal.y, -1, 1e-5f);
    RaycastHit2D circle = Physics2D::Raycast({-3, 5}, {1, 0});
    EXPECT_NEAR(circle.normal.x, -1, 1e-5f);
    RaycastHit2D diamond = Physics2D::Raycast({0, 3}, {1, 0}, INFINITY, 1u << 9);
    // The ray lands on the corner where two faces meet, with normals (-0.707, 0.707) and (-0.707,
    // -0.707). Either is a fair answer, so x is checked with its sign and y only by size.
    EXPECT_NEAR(diamond.normal.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(std::fabs(diamond.normal.y), std::sqrt(0.5f), 1e-4f);
}

// World is never stepped in this test, so every answer has to come from the current state of the
// colliders and transforms.
TEST_F(RaycastScene, SeesCollidersWhereTheyAreNowAndOnlyLiveOnes) {
    GameObject* mid = world.Find("Mid");
    GameObject* nearBox = world.Find("Near");
    // Switches off the collider only; the object itself stays active, and the ray must still go
    // past it to Mid.
    nearBox->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider->gameObject().Name(), "Mid");
    mid->SetActive(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider->gameObject().Name(), "Far");
    mid->SetActive(true);
    mid->transform().SetPosition({0, 1});  // no step in between
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1});
    EXPECT_EQ(hit.collider->gameObject().Name(), "Mid");
    // Mid's centre is now at y = 1 with radius 0.5, so its lower surface is 0.5 from the origin.
    EXPECT_NEAR(hit.distance, 0.5f, 1e-5f);
    world.Destroy(mid);  // outside a frame: at once
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider->gameObject().Name(), "Far");
}

TEST_F(RaycastScene, RaycastAllListsEveryHitNearestFirst) {
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, INFINITY, ALL_LAYERS, hits), 3);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "Near");
    EXPECT_EQ(hits[1].collider->gameObject().Name(), "Mid");
    EXPECT_EQ(hits[2].collider->gameObject().Name(), "Far");
    // The vector still holds the three earlier hits, so this also checks that a new query replaces
    // them at the front. The mask drops Near and the limit of 6 drops Far at 7.5, leaving Mid.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, 6, 1u << 9, hits), 1);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "Mid");
}

TEST(Raycast, WorldWithoutPhysicsFindsNothing) {
    World world;
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    // Asked after the cast on purpose: the query must not have created a physics system as a side
    // effect.
    EXPECT_EQ(world.FindSystem<PhysicsWorld2D>(), nullptr);
}

TEST_F(RaycastScene, FollowsLayerChangesMadeAfterTheCollidersJoined) {
    // Asks the world's physics system directly instead of the static call, with no step between a
    // layer change and the query.
    const auto nearestOn = [this](std::uint32_t mask) {
        RaycastHit2D hit = world.System<PhysicsWorld2D>().Raycast({0, 0}, {0, 1}, 20, mask);
        return hit ? hit.collider->gameObject().Name() : std::string("nothing");
    };
    EXPECT_EQ(nearestOn(1u << 9), "Mid");
    GameObject::Find("Near")->SetLayer(9);
    EXPECT_EQ(nearestOn(1u << 9), "Near");
    EXPECT_EQ(nearestOn(1u << 8), "nothing");
    GameObject::Find("Near")->SetLayer(8);
    GameObject::Find("Mid")->SetLayer(3);
    EXPECT_EQ(nearestOn(1u << 9), "Far");
    EXPECT_EQ(nearestOn(1u << 3), "Mid");
    std::vector<RaycastHit2D> hits;
    // Near is back on 8 and Mid is on 3, so both bits of the mask find one collider each; Far, on
    // 9, is left out.
    EXPECT_EQ(world.System<PhysicsWorld2D>().RaycastAll({0, 0}, {0, 1}, 20, (1u << 8) | (1u << 3), hits), 2);
}
