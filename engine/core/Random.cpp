/*
 * Turns a 64-bit seed into a repeatable sequence of draws and picks the stream that serves a
 * caller. Each integer or float draw is built on one NextUInt step, so the number and order of
 * calls decide all later results. The static helpers look up the current world on every call and
 * fall back to the process-wide pair when there is none.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace qv {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63: a 0 would shift right by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    // SplitMix advances the local copy of the seed, so the two words differ. They can therefore
    // not both be zero, a state the generator would never leave.
    state[0] = SplitMix(seed);
    state[1] = SplitMix(seed);
}

// xoroshiro128+: fast, small state, good enough for games.
std::uint32_t RandomStream::NextUInt() {
    const std::uint64_t s0 = state[0];
    std::uint64_t s1 = state[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    state[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    state[1] = Rotl(s1, 37);
    // The upper half is kept because the lowest bits of this generator's sum are its weakest.
    return static_cast<std::uint32_t>(result >> 32);
}

int RandomStream::Range(int min, int maxExclusive) {
    // An empty range returns without a draw, so the stream does not advance.
    if (maxExclusive <= min) return min;
    // Widened first, since the distance between two ints can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Scales the draw by multiply and shift: for Range(10, 16) the span is 6, and a draw of
    // 0x80000000 gives 10 + 3 = 13.
    return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32));
}

// 24 bits fit a float exactly, and dividing by the largest such value lets 1 itself come up.
float RandomStream::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

namespace {
RandomStream& WorldlessGame() {
    static RandomStream stream(1);
    return stream;
}
RandomStream& WorldlessVisual() {
    static RandomStream stream(2);
    return stream;
}
}  // namespace

RandomStream& Random::Game() {
    World* world = World::Current();
    return world != nullptr ? world->GameRandom() : WorldlessGame();
}

RandomStream& Random::Visual() {
    World* world = World::Current();
    return world != nullptr ? world->VisualRandom() : WorldlessVisual();
}

void Random::InitState(std::uint64_t seed) {
    WorldlessGame().Seed(seed);
    WorldlessVisual().Seed(seed ^ VISUAL_SALT);
    if (World* world = World::Current()) world->SeedRandom(seed);
}

}  // namespace qv
