// Emission: the rate holds over time at any frame rate, the capacity caps it,
// bursts fire on their cycle, and playback controls do what they say.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/particles/ParticleTestKit.h"

using namespace qv;
using qv::test::MakeStream;
using qv::test::RunFor;

TEST(Emission, RateHoldsOverSimulatedSecondsAtAnyFrameRate) {
    struct Case {
        float rate, seconds, framesPerSecond;
    };
    const Case cases[] = {{30, 2, 60},   {30, 2, 30},    {7.5f, 4, 144},
                          {1000, 1, 60}, {0.5f, 10, 60}, {50, 3, 50}};
    for (const Case& c : cases) {
        World world;
        ParticleSystem* ps = MakeStream(world, {0, 0}, c.rate);
        RunFor(world, c.seconds, 1.0f / c.framesPerSecond);
        EXPECT_NEAR(ps->ParticleCount(), c.rate * c.seconds, 1.0)
            << c.rate << "/s for " << c.seconds << " s at " << c.framesPerSecond << " fps";
    }
}

TEST(Emission, CapacityStopsEmissionAndFreedRoomIsRefilled) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 200, 5, 0.5f);
    ps->maxParticles = 25;
    int most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        world.Step(1.0f / 60.0f);
        most = std::max(most, ps->ParticleCount());
        ASSERT_LE(ps->ParticleCount(), 25) << "frame " << frame;
    }
    EXPECT_EQ(most, 25);
    // Raising the capacity lets the same rate fill the new room, and no further.
    ps->maxParticles = 60;
    RunFor(world, 1.0f);
    EXPECT_EQ(ps->ParticleCount(), 60);
    ps->maxParticles = 10;  // shrinking keeps the oldest that fit, from the next step on
    world.Step(0.02f);
    EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST(Emission, BurstsFireOnceEachCycle) {
    struct Case {
        bool looping;
        float seconds;
        int expected;
        bool playingAfter;
    };
    // Bursts of 10 at 0 s and 5 at 0.5 s in a 1 s cycle.
    const Case cases[] = {{true, 0.1f, 10, true},
                          {true, 0.6f, 15, true},
                          {true, 1.1f, 25, true},
                          {true, 2.6f, 45, true},
                          {false, 3.0f, 15, false}};
    for (const Case& c : cases) {
        World world;
        ParticleSystem* ps = MakeStream(world, {0, 0}, 0);
        ps->duration = 1;
        ps->looping = c.looping;
        ps->emission.bursts = {{0, 10}, {0.5f, 5}};
        RunFor(world, c.seconds);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << (c.looping ? "looping " : "once ") << c.seconds << " s";
        EXPECT_EQ(ps->IsPlaying(), c.playingAfter);
        EXPECT_TRUE(ps->IsAlive());
    }
}

TEST(Emission, PlaybackControls) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 50, 5, 1);
    RunFor(world, 0.5f);
    EXPECT_NEAR(ps->ParticleCount(), 25, 1);

    const int beforeOff = ps->ParticleCount();
    ps->emission.enabled = false;  // plays on, adds nothing, and the oldest die
    RunFor(world, 0.8f);
    EXPECT_TRUE(ps->IsPlaying());
    const int afterOff = ps->ParticleCount();
    EXPECT_LT(afterOff, beforeOff);
    EXPECT_GT(afterOff, 0);
    ps->emission.enabled = true;

    ps->Pause();  // everything freezes, particles included
    const int frozen = ps->ParticleCount();
    const Vector2 firstAt = ps->Particles()[0].position;
    RunFor(world, 2.0f);
    EXPECT_EQ(ps->ParticleCount(), frozen);
    EXPECT_EQ(ps->Particles()[0].position, firstAt);
    EXPECT_FALSE(ps->IsPlaying());

    ps->Play();
    RunFor(world, 0.2f);
    EXPECT_GT(ps->ParticleCount(), 0);

    ps->Stop();  // emission ends; the live ones run out their lives
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    RunFor(world, 1.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    RunFor(world, 0.5f);
    EXPECT_NEAR(ps->ParticleCount(), 25, 1);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Emit(7);  // works while stopped
    EXPECT_EQ(ps->ParticleCount(), 7);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST(Emission, ActivationReplaysOnlyWhenPlayOnAwake) {
    World world;
    ParticleSystem* autoPlay = MakeStream(world, {0, 0}, 50);
    ParticleSystem* armed;
    {
        World::BuildScope templateScope(world);  // as a template is built: complete before it wakes
        armed = MakeStream(world, {0, 0}, 50);
        armed->playOnAwake = false;
    }
    armed->gameObject().SetActive(false);
    armed->gameObject().SetActive(true);
    EXPECT_FALSE(armed->IsPlaying());  // silent until armed
    RunFor(world, 0.5f);
    EXPECT_EQ(armed->ParticleCount(), 0);
    EXPECT_GT(autoPlay->ParticleCount(), 20);

    autoPlay->gameObject().SetActive(false);
    RunFor(world, 0.5f);  // an inactive system neither steps nor emits
    autoPlay->gameObject().SetActive(true);
    EXPECT_EQ(autoPlay->ParticleCount(), 0);  // replayed from the start
    EXPECT_TRUE(autoPlay->IsPlaying());
    EXPECT_EQ(world.System<ParticleWorld>().SystemCount(), 2);
}

TEST(Emission, DrawsFromTheVisualStreamOnly) {
    World world;
    ParticleSystem* ps = MakeStream(world, {0, 0}, 100);
    ps->shape.angle = 30;
    ps->shape.radius = 0.5f;
    ps->startSize = FloatRange(0.1f, 0.3f);
    const RandomStream gameBefore = Random::Game();
    const RandomStream visualBefore = Random::Visual();
    RunFor(world, 1.0f);
    RandomStream gameCopy = gameBefore, visualCopy = visualBefore;
    EXPECT_EQ(Random::Game().NextUInt(), gameCopy.NextUInt());
    EXPECT_NE(Random::Visual().NextUInt(), visualCopy.NextUInt());
}
