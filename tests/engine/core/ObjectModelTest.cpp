// Handles, hierarchy, transforms and queries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace qv;

namespace {
class Marker : public Component {};
class Other : public Component {};
}  // namespace

TEST(ObjectModel, HandleOfDestroyedObjectReadsNullEvenWhenTheSlotIsReused) {
    World world;
    GameObject* a = world.CreateObject("A");
    Ref<GameObject> ref = a;
    Ref<Marker> marker = a->AddComponent<Marker>();
    ASSERT_TRUE(ref);
    world.Destroy(a);  // outside a frame: at once
    EXPECT_FALSE(ref);
    EXPECT_FALSE(marker);
    world.Step(0.016f);
    GameObject* b = world.CreateObject("B");  // likely reuses the freed slot
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST(ObjectModel, WorldTransformsComposeAndSetParentKeepsOrResets) {
    World world;
    GameObject* parent = world.CreateObject("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotationZ(90);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = world.CreateObject("C");
    child->transform().SetLocalPosition({1, 0, 0});

    child->transform().SetParent(&parent->transform(), true);
    Vector3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(child->transform().LossyScale().x, 1, 1e-4);

    child->transform().SetParent(nullptr);
    child->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetParent(&parent->transform(), false);
    p = child->transform().Position();  // (1,0) scaled by 2, turned 90 degrees, moved by 10
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    Vector3 back = parent->transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(ObjectModel, ReparentingUnderAnInactiveParentDeactivates) {
    World world;
    GameObject* off = world.CreateObject("Off");
    off->SetActive(false);
    GameObject* child = world.CreateObject("C");
    EXPECT_TRUE(child->ActiveInHierarchy());
    child->transform().SetParent(&off->transform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

TEST(ObjectModel, SetParentRefusesCycles) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B", &a->transform());
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().Parent(), nullptr);
    EXPECT_EQ(b->transform().Parent(), &a->transform());
}

TEST(ObjectModel, FindsByNameTagTypeAndPath) {
    World world;
    GameObject* a = world.CreateObject("Alpha");
    a->SetTag("Enemy");
    GameObject* panel = world.CreateObject("Panel", &a->transform());
    GameObject* button = world.CreateObject("Button", &panel->transform());
    button->AddComponent<Marker>();
    GameObject* hidden = world.CreateObject("Hidden");
    hidden->AddComponent<Other>();
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Alpha"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // inactive objects are not found
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    EXPECT_EQ(a->transform().Find("Panel/Button"), &button->transform());
    EXPECT_EQ(a->transform().Find("Panel/Nope"), nullptr);
    EXPECT_NE(GameObject::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Other>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Other>(true), nullptr);
    EXPECT_NE(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(button->GetComponentInParent<Marker>(), button->GetComponent<Marker>());
}

TEST(ObjectModel, EventHandlersMayUnsubscribeWhileRaised) {
    Event<int> event;
    int calls = 0;
    Event<int>::Token self = 0;
    self = event.Subscribe([&](int) {
        ++calls;
        event.Unsubscribe(self);
    });
    event.Subscribe([&](int v) { calls += v; });
    event.Invoke(10);
    event.Invoke(10);
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Random, IntegerRangesExcludeTheTopAndStreamsAreIndependent) {
    Random::InitState(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(5, 5), 5);

    Random::InitState(7);
    int a1 = Random::Range(0, 1000000);
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) Random::Visual().Value();  // visual draws leave the game stream alone
    EXPECT_EQ(Random::Range(0, 1000000), a1);
}

TEST(Input, ReleaseAndNewPressOfOneFingerInOneFrameBecomeTwoTaps) {
    InputState input;
    input.QueueTouchDown(0, {1, 1});
    input.BeginFrame();
    ASSERT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.QueueTouchUp(0, {1, 1});
    input.QueueTouchDown(0, {50, 50});
    input.QueueTouchMove(0, {60, 50});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{1, 1}));
    input.BeginFrame();  // the second press was kept for this frame, with its move
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{60, 50}));
}

// World values are cached per transform; every kind of change above a
// transform must reach it. Expected values are worked out by hand.
TEST(ObjectModel, CachedWorldValuesFollowEveryChangeAboveThem) {
    World world;
    GameObject* root = world.CreateObject("Root");
    GameObject* arm = world.CreateObject("Arm", &root->transform());
    GameObject* tip = world.CreateObject("Tip", &arm->transform());
    arm->transform().SetLocalPosition({1, 1, 0});
    tip->transform().SetLocalPosition({0, 1, 0});
    Transform& t = tip->transform();
    EXPECT_EQ(t.Position(), (Vector3{1, 2, 0}));  // read once: now cached

    root->transform().SetLocalPosition({10, 0, 0});
    EXPECT_EQ(t.Position(), (Vector3{11, 2, 0}));
    arm->transform().SetLocalRotationZ(90);  // the tip swings to the arm's left
    EXPECT_NEAR(t.Position().x, 10, 1e-5f);
    EXPECT_NEAR(t.Position().y, 1, 1e-5f);
    EXPECT_FLOAT_EQ(t.RotationZ(), 90);
    EXPECT_NEAR(t.Up().x, -1, 1e-6f);
    root->transform().SetLocalScale({2, 3, 1});
    EXPECT_NEAR(t.Position().x, 10, 1e-5f);
    EXPECT_NEAR(t.Position().y, 3, 1e-5f);
    EXPECT_EQ(t.LossyScale(), (Vector3{2, 3, 1}));

    // Leaving the hierarchy keeps the local values: the tip is at the root's origin plus (0, 1).
    t.SetParent(nullptr, false);
    EXPECT_EQ(t.Position(), (Vector3{0, 1, 0}));
    EXPECT_EQ(t.LossyScale(), (Vector3{1, 1, 1}));
    // And joining again with its world place kept, under a moving parent.
    t.SetParent(&arm->transform(), true);
    EXPECT_NEAR(t.Position().y, 1, 1e-5f);
    arm->transform().SetLocalRotationZ(0);
    root->transform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(t.Position().x, 2 + 2 * t.LocalPosition().x, 1e-5f);
    EXPECT_NEAR(t.Position().y, 3 + 3 * t.LocalPosition().y, 1e-5f);
}

TEST(ObjectModel, SiblingIndexesStayTrueAsChildrenComeAndGo) {
    World world;
    GameObject* parent = world.CreateObject("P");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(world.CreateObject("K" + std::to_string(i), &parent->transform()));
    kids[1]->transform().SetParent(nullptr);  // from the middle
    world.Destroy(kids[3]);                   // destroyed outside a frame: at once
    kids[4]->transform().SetSiblingIndex(0);
    const std::vector<GameObject*> expected = {kids[4], kids[0], kids[2]};
    ASSERT_EQ(parent->transform().ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&parent->transform().GetChild(i)->gameObject(), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(expected[static_cast<std::size_t>(i)]->transform().GetSiblingIndex(), i);
    }
    EXPECT_EQ(kids[1]->transform().GetSiblingIndex(), 0);
}

namespace {
// Counts the changes heard of the transform it watches.
class ChangeProbe final : public TransformWatcher {
public:
    explicit ChangeProbe(Transform& t) { Watch(t); }
    void OnTransformChanged() override { ++heard; }
    bool Watching(const Transform& t) const { return Watched() == &t; }
    int heard = 0;
};
}  // namespace

// Watchers kept by value in a growing, swap-removing array: a moved watcher
// hears its transform in its new place; the one moved from hears nothing.
TEST(ObjectModel, MovedTransformWatchersKeepTheirPlaceInTheTransformsList) {
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    std::vector<ChangeProbe> probes;
    for (int i = 0; i < 40; ++i) probes.emplace_back(i % 2 == 0 ? a->transform() : b->transform());  // grows, moving all
    a->transform().Position();
    b->transform().Position();
    a->transform().SetPosition({1, 0, 0});
    for (int i = 0; i < 40; ++i) EXPECT_EQ(probes[i].heard, i % 2 == 0 ? 1 : 0) << i;

    // Swap-remove the first: the last takes its place and its watch.
    probes[0] = std::move(probes.back());
    probes.pop_back();
    ChangeProbe moved = std::move(probes[1]);
    EXPECT_FALSE(probes[1].Watching(b->transform()));
    EXPECT_TRUE(moved.Watching(b->transform()));
    a->transform().Position();
    b->transform().Position();
    b->transform().SetPosition({0, 2, 0});
    EXPECT_EQ(probes[0].heard, 1) << "the former last watched B";
    EXPECT_EQ(moved.heard, 1);
    EXPECT_EQ(probes[1].heard, 0) << "moved from: watches nothing";
    int heardOfB = 0;
    for (const ChangeProbe& p : probes) heardOfB += p.Watching(b->transform()) ? 1 : 0;
    EXPECT_EQ(heardOfB, 19) << "20 watched B and one of them moved out of the array";
}

// A childless root moved by its position alone (a bullet) stays current: its
// watchers hear every such move, and every world value stays true; a turn,
// a child or a parent bring the ordinary marking back.
TEST(ObjectModel, AChildlessRootMovedByItsPositionKeepsItsWorldValuesAndTellsEveryMove) {
    World world;
    Transform& t = world.CreateObject("Bullet")->transform();
    t.SetLocalRotationZ(90);
    t.SetLocalScale({2, 3, 1});
    ChangeProbe probe(t);
    t.Position();
    t.SetLocalPosition({1, 2, 0});
    t.SetLocalPosition({1, 3, 0});
    EXPECT_EQ(probe.heard, 2) << "no read between the moves, still heard twice";
    EXPECT_EQ(t.Position(), (Vector3{1, 3, 0}));
    // Turned a quarter and scaled by 2 in x: (1, 0) lands 2 above the position.
    EXPECT_NEAR(t.TransformPoint({1, 0, 0}).x, 1, 1e-5f);
    EXPECT_NEAR(t.TransformPoint({1, 0, 0}).y, 5, 1e-5f);
    EXPECT_FLOAT_EQ(t.RotationZ(), 90);
    EXPECT_EQ(t.LossyScale(), (Vector3{2, 3, 1}));

    // A turn marks it stale; a move before the next read is heard no more.
    t.SetLocalRotationZ(0);
    t.SetLocalPosition({4, 0, 0});
    EXPECT_EQ(probe.heard, 3);
    EXPECT_EQ(t.TransformPoint({1, 0, 0}), (Vector3{6, 0, 0}));

    // With a child, a move must reach the child.
    Transform& spark = world.CreateObject("Spark", &t)->transform();
    spark.SetLocalPosition({0, 1, 0});
    EXPECT_EQ(spark.Position(), (Vector3{4, 3, 0}));
    t.SetLocalPosition({5, 0, 0});
    EXPECT_EQ(spark.Position(), (Vector3{5, 3, 0}));
    // Childless again, then moved under a parent of its own.
    spark.SetParent(nullptr, false);
    t.SetLocalPosition({6, 0, 0});
    EXPECT_EQ(t.Position(), (Vector3{6, 0, 0}));
    Transform& ship = world.CreateObject("Ship")->transform();
    ship.SetLocalPosition({0, 10, 0});
    t.SetParent(&ship, false);
    t.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(t.Position(), (Vector3{1, 10, 0}));
    ship.SetLocalPosition({0, 20, 0});
    EXPECT_EQ(t.Position(), (Vector3{1, 20, 0}));
}

namespace {
// A ship of three levels: a turned, scaled wing, a gun on it, and a second
// gun whose placement nobody reads.
struct ShipTree {
    Transform *ship, *wing, *gun, *idleGun;
    ShipTree(World& world, Vector3 at) {
        ship = &world.CreateObject("Ship")->transform();
        wing = &world.CreateObject("Wing", ship)->transform();
        gun = &world.CreateObject("Gun", wing)->transform();
        idleGun = &world.CreateObject("IdleGun", wing)->transform();
        ship->SetLocalPosition(at);
        ship->SetLocalRotationZ(12.5f);
        wing->SetLocalPosition({0.7f, -0.3f, 0.1f});
        wing->SetLocalRotationZ(33);
        wing->SetLocalScale({1.5f, 0.75f, 2});
        gun->SetLocalPosition({0.21f, 0.9f, 0.05f});
        idleGun->SetLocalPosition({-0.4f, 0.3f, 0});
    }
};

void ExpectSamePlacement(const Transform& actual, const Transform& expected, const char* what) {
    const Transform::WorldPlacement& a = actual.Placement();
    const Transform::WorldPlacement& e = expected.Placement();
    EXPECT_EQ(a.position, e.position) << what;
    EXPECT_TRUE(a.a == e.a && a.b == e.b && a.c == e.c && a.d == e.d) << what;
    EXPECT_EQ(a.rotationZ, e.rotationZ) << what;
    EXPECT_EQ(a.scale, e.scale) << what;
    EXPECT_TRUE(a.cosine == e.cosine && a.sine == e.sine) << what;
}
}  // namespace

// A ship that drifts every frame: its parts that were read follow each move
// in place, to the bit what a fresh composition gives, and their watchers
// hear every move; a part nobody read stays stale and comes out right too.
TEST(ObjectModel, AHierarchyMovedByItsPositionFollowsInPlaceToTheBit) {
    World world;
    ShipTree drifting(world, {1, 2, 0});
    ChangeProbe shipProbe(*drifting.ship), gunProbe(*drifting.gun), idleProbe(*drifting.idleGun);
    drifting.gun->Position();  // the gun is read every frame; the idle gun never
    const Vector3 drift[] = {{1.013f, 2.17f, 0}, {1.0291f, 2.3301f, 0}, {0.9f, 2.5f, 0.25f}};
    int moves = 0;
    for (const Vector3& at : drift) {
        drifting.ship->SetLocalPosition(at);
        ++moves;
        EXPECT_EQ(shipProbe.heard, moves);
        EXPECT_EQ(gunProbe.heard, moves) << "every move is heard below, read or not in between";
    }
    EXPECT_EQ(idleProbe.heard, 0) << "stale since it was made (never read): nothing to tell";

    ShipTree fresh(world, drift[2]);
    ExpectSamePlacement(*drifting.ship, *fresh.ship, "ship");
    ExpectSamePlacement(*drifting.wing, *fresh.wing, "wing");
    ExpectSamePlacement(*drifting.gun, *fresh.gun, "gun");
    ExpectSamePlacement(*drifting.idleGun, *fresh.idleGun, "idle gun");

    // A part moved by its own position under a current parent does the same.
    drifting.wing->SetLocalPosition({0.5f, -0.2f, 0});
    fresh.wing->SetLocalPosition({0.5f, -0.2f, 0});
    ExpectSamePlacement(*drifting.gun, *fresh.gun, "gun after the wing moved");
    // And a turn still marks: the gun's placement swings with it.
    drifting.ship->SetLocalRotationZ(-40);
    fresh.ship->SetLocalRotationZ(-40);
    drifting.ship->SetLocalPosition({3, 3, 0});
    fresh.ship->SetLocalPosition({3, 3, 0});
    ExpectSamePlacement(*drifting.gun, *fresh.gun, "gun after a turn and a move");
}
