// Particle strikes: counted per struck object and step, reported once per
// object and step to the system's own components, limited to the layer mask.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/particles/ParticleColliderSet.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/engine/particles/ParticleTestKit.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using qv::test::MakeStream;
using qv::test::RunFor;

namespace {
constexpr int ENEMY_LAYER = 9;

GameObject* MakeTarget(World& world, const std::string& name, Vector2 at, Vector2 size,
                       int layer = ENEMY_LAYER) {
    GameObject* go = world.CreateObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go;
}

// Sits on the particle system's object; writes down each report of the current step.
class StrikeLog : public Component {
public:
    void OnParticleCollision(GameObject& other) override {
        auto* ps = gameObject().GetComponent<ParticleSystem>();
        ++calls[other.Name()];
        const int count = ps->NumCollisionEvents(other);
        counts[other.Name()] += count;
        // A short buffer reads only what fits; grown to the safe size it reads them all.
        std::vector<ParticleCollisionEvent> buffer(1);
        shortRead = ps->GetCollisionEvents(other, buffer);
        if (static_cast<int>(buffer.size()) < ps->SafeCollisionEventSize())
            buffer.resize(ps->SafeCollisionEventSize());
        const int n = ps->GetCollisionEvents(other, buffer);
        fullReadMatches = fullReadMatches && n == count;
        for (int i = 0; i < n; ++i) {
            const ParticleCollisionEvent& e = buffer[i];
            eventsOnTarget = eventsOnTarget && e.collider && &e.collider->gameObject() == &other;
            lowestHitY = std::min(lowestHitY, e.intersection.y);
            highestHitY = std::max(highestHitY, e.intersection.y);
            normalsFaceDown = normalsFaceDown && e.normal.y < -0.999f;
        }
    }
    void NewStep() {
        calls.clear();
        counts.clear();
    }
    std::map<std::string, int> calls, counts;
    int shortRead = 0;
    bool fullReadMatches = true, eventsOnTarget = true, normalsFaceDown = true;
    float lowestHitY = INFINITY, highestHitY = -INFINITY;
};
}  // namespace

TEST(ParticleCollision, StreamIntoTwoTargetsIsCountedPerTargetPerStep) {
    World world;
    // A stream two units wide going up at 10 units/s, 4 particles per step.
    ParticleSystem* ps = MakeStream(world, {0, 0}, 200, 10, 5);
    ps->shape.radius = 1;
    ps->collision.enabled = true;
    ps->collision.layerMask = 1u << ENEMY_LAYER;
    ps->collision.radiusScale = 0;  // points, so that the crossing can be foretold exactly
    auto* log = ps->gameObject().AddComponent<StrikeLog>();
    // Its own collider, on the struck layer, is not struck.
    ps->gameObject().SetLayer(ENEMY_LAYER);
    ps->gameObject().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    // Left and right halves of the stream's path, bottoms at y 2.75.
    MakeTarget(world, "Left", {-0.5f, 3}, {1, 0.5f});
    MakeTarget(world, "Right", {0.5f, 3}, {1, 0.5f});
    // A wall on another layer in the way, which the stream does not see.
    MakeTarget(world, "Shield", {0, 1.5f}, {4, 0.2f}, 8);

    const float bottom = 2.75f, stepDistance = 10 * 0.02f;
    int totalLeft = 0, totalRight = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Foretell from what is drawn now which particles cross a target bottom in the coming step.
        int left = 0, right = 0;
        for (const Particle& p : ps->Particles()) {
            if (p.position.y < bottom && p.position.y + stepDistance >= bottom)
                ++(p.position.x < 0 ? left : right);
        }
        log->NewStep();
        world.Step(0.02f);
        EXPECT_EQ(log->counts["Left"], left) << "frame " << frame;
        EXPECT_EQ(log->counts["Right"], right) << "frame " << frame;
        EXPECT_EQ(log->calls["Left"], left > 0 ? 1 : 0) << "frame " << frame;
        EXPECT_EQ(log->calls["Right"], right > 0 ? 1 : 0) << "frame " << frame;
        EXPECT_EQ(log->calls.count("Shield") + log->calls.count("Emitter"), 0u);
        EXPECT_EQ(ps->SafeCollisionEventSize(), left + right);
        totalLeft += left;
        totalRight += right;
        // Struck particles are gone: none is drawn past the targets' bottom.
        for (const Particle& p : ps->Particles()) ASSERT_LT(p.position.y, bottom);
    }
    EXPECT_GT(totalLeft, 20);
    EXPECT_GT(totalRight, 20);
    EXPECT_EQ(log->shortRead, 1);
    EXPECT_TRUE(log->fullReadMatches);
    EXPECT_TRUE(log->eventsOnTarget);
    EXPECT_TRUE(log->normalsFaceDown);
    EXPECT_NEAR(log->lowestHitY, bottom, 1e-4f);
    EXPECT_NEAR(log->highestHitY, bottom, 1e-4f);
}

TEST(ParticleCollision, BouncingParticlesAreCountedAndLiveOn) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 0, 10, 5);
    ps->collision = {true, 1u << ENEMY_LAYER, ParticleCollisionMode::Bounce, 0.5f, 0};
    auto* log = ps->gameObject().AddComponent<StrikeLog>();
    MakeTarget(world, "Roof", {0, 3}, {4, 0.5f});
    ps->Emit(5);
    float highest = -INFINITY;
    for (int frame = 0; frame < 40; ++frame) {
        world.Step(0.02f);
        highest = std::max(highest, ps->Particles()[0].position.y);
    }
    EXPECT_EQ(log->counts["Roof"], 5);  // one strike each, all in one step
    EXPECT_EQ(log->calls["Roof"], 1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_LT(highest, 2.75f);
    // Up at 10 units/s to the roof's underside, then down at half that speed.
    const float elapsed = 40 * 0.02f, strikeAt = 2.75f / 10;
    EXPECT_NEAR(ps->Particles()[0].position.y, 2.75f - 5 * (elapsed - strikeAt), 10 * 0.02f);
}

TEST(ParticleCollision, ParticlesBornInsideACollider) {
    struct Case {
        ParticleCollisionMode mode;
        int liveAfter;
    };
    const Case cases[] = {{ParticleCollisionMode::Kill, 0}, {ParticleCollisionMode::Bounce, 6}};
    for (const Case& c : cases) {
        World world;
        ParticleSystem* ps = MakeStream(world, {0, 0}, 0, 1, 5);
        ps->collision = {true, 1u << ENEMY_LAYER, c.mode, 1, 0};
        auto* log = ps->gameObject().AddComponent<StrikeLog>();
        MakeTarget(world, "Block", {0, 0.1f}, {2, 1});  // the emitter sits inside it, near its bottom
        ps->Emit(6);
        for (int frame = 0; frame < 30; ++frame) {
            log->NewStep();
            world.Step(0.02f);
            // Struck at once, and a bounced particle is let out rather than struck again and again.
            EXPECT_EQ(log->counts["Block"], frame == 0 ? 6 : 0) << "frame " << frame;
        }
        EXPECT_EQ(ps->ParticleCount(), c.liveAfter);
        // Set out the nearest way (through the bottom face), then turned away from it.
        for (const Particle& p : ps->Particles()) EXPECT_LT(p.position.y, -0.4f);
    }
}

namespace {
// Destroys in its particle callback: the struck object, or its own object.
class StrikeWrecker : public Component {
public:
    explicit StrikeWrecker(bool own) : destroyOwn(own) {}
    void OnParticleCollision(GameObject& other) override {
        ++heard;
        world().DestroyImmediate(destroyOwn ? &gameObject() : &other);
    }
    bool destroyOwn;
    int heard = 0;
};
}  // namespace

TEST(ParticleCollision, CallbacksMayDestroyTheStruckOrTheSystem) {
    for (bool own : {false, true}) {
        World world;
        ParticleSystem* ps = MakeStream(world, {0, 0}, 500, 10, 5);
        ps->shape.radius = 1;
        ps->collision.enabled = true;
        Ref<ParticleSystem> system = ps;
        ps->gameObject().AddComponent<StrikeWrecker>(own);
        ps->gameObject().AddComponent<StrikeWrecker>(own);  // a second listener on the same report
        std::vector<Ref<GameObject>> targets;
        for (int i = 0; i < 4; ++i)
            targets.emplace_back(MakeTarget(world, "T", {-0.75f + 0.5f * i, 3}, {0.5f, 0.5f}));
        RunFor(world, 1.0f);
        int alive = 0;
        for (auto& t : targets) alive += t ? 1 : 0;
        if (own) {
            EXPECT_FALSE(system);
            EXPECT_EQ(alive, 4);
        } else {
            EXPECT_TRUE(system);
            EXPECT_EQ(alive, 0);
        }
    }
}

TEST(ParticleCollision, SteadyStreamsAllocateNothing) {
    World world;
    for (int i = 0; i < 10; ++i) MakeTarget(world, "T", {-4.5f + i, 4}, {0.8f, 0.8f});
    std::vector<ParticleSystem*> streams;
    for (int i = 0; i < 5; ++i) {
        ParticleSystem* ps = MakeStream(world, {-4.0f + 2 * i, 0}, 150, 8, 1.0f);
        ps->shape = {ParticleShapeType::Cone, 15, 0.3f};
        ps->collision.enabled = true;
        ps->colorOverLifetime.enabled = true;
        ps->maxParticles = 200;
        streams.push_back(ps);
    }
    RunFor(world, 3.0f);
    std::size_t allocations = 0;
    int drawn = 0;
    for (int frame = 0; frame < 120; ++frame) {
        test::AllocationCounter counter;
        world.Step(1.0f / 60.0f);
        for (ParticleSystem* ps : streams) drawn += static_cast<int>(ps->Particles().size());
        allocations += counter.Count();
    }
    EXPECT_GT(drawn, 120 * 5 * 50);
    EXPECT_EQ(allocations, 0u);
}

// The particles read the physics' own shape arrays and keep their grid while
// the physics' change count of their layers says nothing joined, left or moved.
TEST(ParticleCollision, TheTargetGridIsBuiltAgainOnlyAfterAChange) {
    World world;
    auto& physics = world.System<PhysicsWorld2D>();
    GameObject* target = MakeTarget(world, "Target", {0, 5}, {1, 1});
    GameObject* other = MakeTarget(world, "Other", {0, -5}, {1, 1}, 8);
    ParticleColliderSet set;
    ParticleColliderSet::Strike strike;
    const std::uint32_t enemies = 1u << ENEMY_LAYER;
    set.Gather(physics, enemies);
    ASSERT_TRUE(set.Cast({0, 0}, {0, 10}, 0, enemies, nullptr, strike));
    EXPECT_NEAR(strike.distance, 4.5f, 1e-5f);
    set.Gather(physics, enemies);
    EXPECT_EQ(set.Rebuilds(), 1) << "nothing changed";
    target->transform().SetPosition({3, 5});
    set.Gather(physics, enemies);
    EXPECT_EQ(set.Rebuilds(), 2);
    EXPECT_FALSE(set.Cast({0, 0}, {0, 10}, 0, enemies, nullptr, strike)) << "it moved away";
    EXPECT_TRUE(set.Cast({3, 0}, {3, 10}, 0, enemies, nullptr, strike));
    other->GetComponent<BoxCollider2D>()->SetSize({2, 2});
    set.Gather(physics, enemies);
    EXPECT_EQ(set.Rebuilds(), 2) << "a change on a layer not asked for";
    world.Destroy(target);
    set.Gather(physics, enemies);
    EXPECT_FALSE(set.Cast({3, 0}, {3, 10}, 0, enemies, nullptr, strike));
}

// A kept grid must answer as one built afresh: every kind of change on the
// layers it was built from builds it again, while changes on other layers
// (the ship and its bullets move every step) keep it.
TEST(ParticleCollision, TheTargetGridIsBuiltAgainForEveryChangeOnItsLayersOnly) {
    constexpr int SHIP_LAYER = 8;
    struct Scene {
        World world;
        GameObject* carrier = nullptr;  // an enemy's parent, no collider of its own
        GameObject* target = nullptr;   // on the enemy layer, under the carrier
        GameObject* loose = nullptr;    // on the enemy layer, a root
        GameObject* ship = nullptr;     // on the ship's layer
        GameObject* spare = nullptr;    // on the enemy layer, its collider off
    };
    struct Case {
        const char* change;
        bool onItsLayers;
        void (*apply)(Scene&);
    };
    const Case cases[] = {
        {"a root moves", true, [](Scene& s) { s.loose->transform().SetPosition({-2, 6}); }},
        {"a parent moves its collider", true, [](Scene& s) { s.carrier->transform().SetPosition({1.5f, 1}); }},
        {"a collider is resized", true, [](Scene& s) { s.loose->GetComponent<BoxCollider2D>()->SetSize({3, 1}); }},
        {"a collider is added", true, [](Scene& s) { MakeTarget(s.world, "New", {3, 4}, {1, 1}); }},
        {"a collider is disabled", true, [](Scene& s) { s.target->GetComponent<BoxCollider2D>()->SetEnabled(false); }},
        {"a collider is enabled", true, [](Scene& s) { s.spare->GetComponent<BoxCollider2D>()->SetEnabled(true); }},
        {"an object is deactivated", true, [](Scene& s) { s.loose->SetActive(false); }},
        {"an object leaves the layer", true, [](Scene& s) { s.target->SetLayer(SHIP_LAYER); }},
        {"an object joins the layer", true, [](Scene& s) { s.ship->SetLayer(ENEMY_LAYER); }},
        {"the ship moves", false, [](Scene& s) { s.ship->transform().SetPosition({0.5f, 2}); }},
        {"the ship is resized", false, [](Scene& s) { s.ship->GetComponent<BoxCollider2D>()->SetSize({4, 4}); }},
        {"a ship's bullet is added", false, [](Scene& s) { MakeTarget(s.world, "Bullet", {0, 3}, {0.2f, 0.2f}, SHIP_LAYER); }},
        {"the ship is deactivated", false, [](Scene& s) { s.ship->SetActive(false); }},
    };
    const std::uint32_t enemies = 1u << ENEMY_LAYER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene s;
        auto& physics = s.world.System<PhysicsWorld2D>();
        s.carrier = s.world.CreateObject("Carrier");
        s.carrier->transform().SetPosition({0, 0});
        s.target = MakeTarget(s.world, "Target", {0, 5}, {1, 1});
        s.target->transform().SetParent(&s.carrier->transform(), true);
        s.loose = MakeTarget(s.world, "Loose", {-3, 5}, {1, 1});
        s.ship = MakeTarget(s.world, "Ship", {0, 2}, {1, 1}, SHIP_LAYER);
        s.spare = MakeTarget(s.world, "Spare", {2, 7}, {1, 1});
        s.spare->GetComponent<BoxCollider2D>()->SetEnabled(false);
        ParticleColliderSet kept;
        kept.Gather(physics, enemies);
        ASSERT_EQ(kept.Rebuilds(), 1);
        c.apply(s);
        kept.Gather(physics, enemies);
        EXPECT_EQ(kept.Rebuilds(), c.onItsLayers ? 2 : 1);
        // Rays up the field every half unit, struck as a fresh gather strikes.
        ParticleColliderSet fresh;
        fresh.Gather(physics, enemies);
        int struck = 0;
        for (float x = -5; x <= 5; x += 0.5f) {
            ParticleColliderSet::Strike a, b;
            const bool hitKept = kept.Cast({x, -1}, {x, 12}, 0.1f, enemies, nullptr, a);
            const bool hitFresh = fresh.Cast({x, -1}, {x, 12}, 0.1f, enemies, nullptr, b);
            ASSERT_EQ(hitKept, hitFresh) << "x " << x;
            if (!hitKept) continue;
            ++struck;
            EXPECT_EQ(a.target->object, b.target->object) << "x " << x;
            EXPECT_EQ(a.distance, b.distance) << "x " << x;
        }
        EXPECT_GT(struck, 2);
    }
}

namespace {
// Pulls the target into the stream when its trigger is touched.
class PullTargetIn : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { target->transform().SetPosition({0, 1}); }
    GameObject* target = nullptr;
};
}  // namespace

TEST(ParticleCollision, AColliderMovedByAContactCallbackIsStruckWhereItWentInTheSameStep) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 500, 5);
    ps->collision.enabled = true;
    ps->collision.layerMask = 1u << ENEMY_LAYER;
    auto* log = ps->gameObject().AddComponent<StrikeLog>();
    GameObject* target = MakeTarget(world, "Target", {50, 1}, {1, 0.5f});
    GameObject* lever = world.CreateObject("Lever");
    lever->transform().SetPosition({-30, 0});
    lever->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    lever->AddComponent<PullTargetIn>()->target = target;
    GameObject* hand = world.CreateObject("Hand");
    hand->transform().SetPosition({-40, 0});
    hand->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    RunFor(world, 0.4f, 0.02f);  // the stream reaches past y 1
    ASSERT_TRUE(log->calls.empty());
    hand->transform().SetPosition({-30, 0});
    world.Step(0.02f);  // one fixed step: the contact pulls the target in, then particles move
    EXPECT_EQ(log->calls["Target"], 1);
    EXPECT_GT(log->counts["Target"], 0);
}
