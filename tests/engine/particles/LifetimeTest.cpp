// A particle's life: it moves under its speed and gravity, turns, changes
// colour and size toward their end values, and dies at its lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include "tests/engine/particles/ParticleTestKit.h"

using namespace qv;
using qv::test::MakeStream;
using qv::test::RunFor;

TEST(ParticleLife, ParticlesExpireAtTheirLifetime) {
    for (float lifetime : {0.1f, 0.5f, 1.3f}) {
        World world;
        ParticleSystem* ps = MakeStream(world, {0, 0}, 0, 5, lifetime);
        ps->Emit(10);
        float alive = 0;  // fixed-step time of the last frame the particles were still there
        for (int frame = 0; frame < 200 && ps->ParticleCount() > 0; ++frame) {
            ASSERT_EQ(ps->ParticleCount(), 10);
            world.Step(1.0f / 60.0f);
            if (ps->ParticleCount() > 0) alive = static_cast<float>(world.Time().fixedTime);
        }
        EXPECT_EQ(ps->ParticleCount(), 0);
        // Death comes at the first fixed step at or past the lifetime.
        EXPECT_GE(alive, lifetime - 0.02f - 1e-4f) << lifetime;
        EXPECT_LT(alive, lifetime + 1e-4f) << lifetime;
    }
}

// The living keep their order and every value when those around them die,
// whether they die in runs at the front, between, or one by one.
TEST(ParticleLife, TheLivingKeepTheirOrderAndValuesAsOthersDieAroundThem) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 0);
    struct Group {
        int count;
        float lifetime;
    };
    const Group groups[] = {{20, 0.05f}, {1, 5}, {1, 0.05f}, {30, 5}, {3, 0.05f}, {17, 5}, {2, 0.05f}, {1, 5}};
    for (int k = 0; k < static_cast<int>(std::size(groups)); ++k) {
        ps->startSpeed = static_cast<float>(k + 1);  // group k flies up at k + 1
        ps->startSize = 0.1f * static_cast<float>(k + 1);
        ps->startLifetime = groups[k].lifetime;
        ps->Emit(groups[k].count);
    }
    RunFor(world, 0.1f);
    const float t = static_cast<float>(world.Time().fixedTime);
    std::vector<int> expected;  // the group of each living particle, in order
    for (int k = 0; k < static_cast<int>(std::size(groups)); ++k) {
        if (groups[k].lifetime > 1) expected.insert(expected.end(), groups[k].count, k);
    }
    const std::span<const Particle> living = ps->Particles();
    ASSERT_EQ(living.size(), expected.size());
    for (std::size_t i = 0; i < living.size(); ++i) {
        const float k1 = static_cast<float>(expected[i] + 1);
        EXPECT_NEAR(living[i].position.y, k1 * t, 1e-4f) << "particle " << i;
        EXPECT_FLOAT_EQ(living[i].size, 0.1f * k1) << "particle " << i;
    }
}

// A long stream through a small system with lifetimes that end in and out
// of birth order: after every step the living are exactly those a plain list
// of births says live, in birth order (each particle known by its size).
TEST(ParticleLife, ALongStreamKeepsExactlyTheLivingInBirthOrder) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 0, 1);
    ps->maxParticles = 40;
    ParticleWorld& particles = world.System<ParticleWorld>();
    const float dt = 0.02f;
    struct Born {
        float id, age, lifetime;
    };
    std::vector<Born> model;
    const float lifetimes[] = {0.05f, 0.3f, 0.11f, 0.6f, 0.02f};
    int births = 0;
    for (int step = 0; step < 1500; ++step) {
        for (int k = 0; k < 1 + step % 3; ++k) {
            const float lifetime = lifetimes[(births * 7 + step) % 5];
            ps->startLifetime = lifetime;
            ps->startSize = static_cast<float>(births + 1);
            ps->Emit(1);
            if (static_cast<int>(model.size()) < 40) model.push_back({static_cast<float>(births + 1), 0, lifetime});
            ++births;
        }
        particles.Step(dt);
        for (Born& b : model) b.age += dt;  // as the step ages them
        std::erase_if(model, [](const Born& b) { return b.age >= b.lifetime; });
        const std::span<const Particle> living = ps->Particles();
        ASSERT_EQ(living.size(), model.size()) << "step " << step;
        for (std::size_t i = 0; i < living.size(); ++i) ASSERT_EQ(living[i].size, model[i].id) << "step " << step;
    }
    EXPECT_GT(births, 40 * 40) << "the store's room is refilled many times over";
}

TEST(ParticleLife, ColourAndSizeRunFromStartToEndValues) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 0, 1, 1.0f);
    ps->startColor = {1, 1, 0.5f, 1};
    ps->startSize = 0.4f;
    ps->colorOverLifetime = {true, {1, 0, 1, 1}, {0, 0, 1, 0.2f}};
    ps->sizeOverLifetime = {true, 1, 3};
    ps->Emit(1);
    Particle first = ps->Particles()[0];
    EXPECT_EQ(first.color, (Color{1, 0, 0.5f, 1}));  // the start colour tinted by the start value
    EXPECT_FLOAT_EQ(first.size, 0.4f);
    Particle last = first;
    while (true) {
        world.Step(1.0f / 60.0f);
        if (ps->ParticleCount() == 0) break;
        last = ps->Particles()[0];
    }
    // The last view is within one fixed step (2% of the life) of the end values.
    EXPECT_NEAR(last.color.r, 0, 0.021f);
    EXPECT_NEAR(last.color.g, 0, 1e-6f);
    EXPECT_NEAR(last.color.b, 0.5f, 1e-6f);
    EXPECT_NEAR(last.color.a, 0.2f, 0.8f * 0.021f);
    EXPECT_NEAR(last.size, 0.4f * 3, 0.4f * 2 * 0.021f);
}

TEST(ParticleLife, MotionFollowsSpeedGravityAndSpin) {
    World world;
    ParticleSystem* ps = MakeStream(world, {1, 2}, 0, 5);
    ps->gravity = {0, -10};
    ps->startRotation = 30;
    ps->rotationSpeed = 90;
    ps->gameObject().transform().SetRotationZ(-90);  // up now points along +x
    ps->Emit(1);
    RunFor(world, 0.5f);
    const Particle p = ps->Particles()[0];
    const float t = 0.5f;
    // Straight along +x at 5 units/s, falling under gravity; the step integrates to within one step's error.
    EXPECT_NEAR(p.position.x, 1 + 5 * t, 1e-3f);
    EXPECT_NEAR(p.position.y, 2 - 0.5f * 10 * t * t, 10 * t * 0.02f);
    EXPECT_NEAR(p.rotation, 30 + 90 * t, 1e-2f);
}

TEST(ParticleLife, LocalSpaceParticlesFollowTheirObjectWorldSpaceOnesStay) {
    World world;
    ParticleSystem* local = MakeStream(world, {0, 0}, 0, 0);
    local->simulationSpace = ParticleSpace::Local;
    ParticleSystem* worldly = MakeStream(world, {0, 0}, 0, 0);
    local->Emit(1);
    worldly->Emit(1);
    world.Step(1.0f / 60.0f);
    for (ParticleSystem* ps : {local, worldly}) {
        ps->gameObject().transform().SetPosition({3, 4});
        ps->gameObject().transform().SetRotationZ(90);
    }
    // No step between the move and the look: local particles go with the object at once.
    EXPECT_EQ(local->Particles()[0].position, (Vector2{3, 4}));
    EXPECT_FLOAT_EQ(local->Particles()[0].rotation, 90);
    EXPECT_EQ(worldly->Particles()[0].position, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(worldly->Particles()[0].rotation, 0);
}

TEST(ParticleLife, ShapesEmitWhereAndWhitherTheySay) {
    struct Case {
        ParticleShapeType type;
        float angle, radius;
    };
    const Case cases[] = {{ParticleShapeType::Cone, 20, 0},
                          {ParticleShapeType::Cone, 0, 0.5f},
                          {ParticleShapeType::Circle, 0, 0.7f}};
    for (const Case& c : cases) {
        World world;
        ParticleSystem* ps = MakeStream(world, {2, 1}, 0, 1);
        ps->shape = {c.type, c.angle, c.radius};
        ps->gameObject().transform().SetRotationZ(90);  // up points along -x
        ps->Emit(300);
        std::vector<Vector2> born;
        for (const Particle& p : ps->Particles()) born.push_back(p.position);
        world.Step(0.02f);
        auto now = ps->Particles();
        ASSERT_EQ(now.size(), born.size());
        float widest = 0;
        for (std::size_t i = 0; i < born.size(); ++i) {
            const Vector2 from = born[i] - Vector2{2, 1};
            const Vector2 heading = (now[i].position - born[i]).Normalized();
            if (c.type == ParticleShapeType::Cone) {
                EXPECT_NEAR(from.x, 0, 1e-5f);  // the base runs across the up direction
                EXPECT_LE(std::fabs(from.y), c.radius + 1e-5f);
                const float off = std::acos(std::fmin(1.0f, -heading.x)) * math::RAD2DEG;
                EXPECT_LE(off, c.angle + 1e-2f);
                widest = std::fmax(widest, c.angle > 0 ? off / c.angle : std::fabs(from.y) / c.radius);
            } else {
                EXPECT_LE(from.Magnitude(), c.radius + 1e-5f);
                if (from.Magnitude() > 1e-3f) {
                    EXPECT_GT(Vector2::Dot(heading, from.Normalized()), 0.999f);
                }
                widest = std::fmax(widest, from.Magnitude() / c.radius);
            }
        }
        EXPECT_GT(widest, 0.9f) << "the spread is used, not just its middle";
    }
}

TEST(ParticleLife, SubEmitterBurstsWhereParticlesDie) {
    World world;
    ParticleSystem* sparks = MakeStream(world, {0, 0}, 0, 0);
    sparks->playOnAwake = false;
    sparks->Stop();
    ParticleSystem* shells = MakeStream(world, {0, 0}, 0, 10, 0.3f);
    shells->subEmitterOnDeath = {sparks, 4};
    shells->Emit(3);
    RunFor(world, 0.4f);
    EXPECT_EQ(shells->ParticleCount(), 0);
    ASSERT_EQ(sparks->ParticleCount(), 12);
    for (const Particle& p : sparks->Particles()) EXPECT_NEAR(p.position.y, 10 * 0.3f, 0.2f + 1e-3f);
}
