// The random streams belong to the world: each world draws from its own, and
// a round (a battle) starts both streams afresh from the run's seed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace qv;

namespace {

std::vector<int> Draws(int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 1 << 30));
    return out;
}

TEST(WorldRandom, EachWorldDrawsFromItsOwnStreams) {
    World first;
    first.SeedRandom(5);
    const std::vector<int> alone = Draws(4);
    first.SeedRandom(5);
    {
        World second;  // current while it lives
        second.SeedRandom(5);
        Draws(10);
        first.MakeCurrent();
        EXPECT_EQ(Draws(4), alone);  // the other world's draws left this one alone
        second.MakeCurrent();
    }
}

TEST(WorldRandom, ARoundStartsBothStreamsAfreshFromTheRunSeed) {
    World world;
    world.SeedRandom(42);
    const std::vector<int> runStart = Draws(3);
    world.ReseedRandom(1);
    const std::vector<int> firstRound = Draws(3);
    const float firstVisual = Random::Visual().Value();
    Draws(50);  // whatever ran in between
    for (int i = 0; i < 9; ++i) Random::Visual().Value();
    world.ReseedRandom(1);
    EXPECT_EQ(Draws(3), firstRound);
    EXPECT_EQ(Random::Visual().Value(), firstVisual);
    world.ReseedRandom(2);
    EXPECT_NE(Draws(3), firstRound);
    EXPECT_NE(firstRound, runStart);
    world.ReseedRandom(0);  // round 0 is the run's own start
    EXPECT_EQ(Draws(3), runStart);
    EXPECT_EQ(world.RandomSeed(), 42u);
}

}  // namespace
