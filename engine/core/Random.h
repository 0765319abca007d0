#pragma once
// Seedable random streams. Integer draws exclude the upper bound; float draws
// lie between the two bounds inclusive. Gameplay draws use the game stream;
// purely visual jitter uses the visual stream, so drawing never changes a battle.
// Both streams belong to the world (World::GameRandom / VisualRandom); the
// static helpers read the current world's, and a process-wide pair serves
// code that runs with no world.
#include <array>
#include <cstdint>

namespace qv {

class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max], either order.
    float Range(float min, float max);
    // [0, 1]
    float Value();
    // Where the stream stands (determinism checks hash it).
    std::array<std::uint64_t, 2> State() const { return {state[0], state[1]}; }

private:
    std::uint64_t state[2];
};

class Random {
public:
    static RandomStream& Game();
    static RandomStream& Visual();
    // Seeds both streams of the current world (and the process-wide pair);
    // the visual one from the seed mixed with VISUAL_SALT.
    static void InitState(std::uint64_t seed);
    static constexpr std::uint64_t VISUAL_SALT = 0xA5A5A5A5DEADBEEFull;
    // The game stream's shorthands, as gameplay code calls them.
    static int Range(int min, int maxExclusive) { return Game().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Game().Range(min, max); }
    static float Value() { return Game().Value(); }
};

}  // namespace qv
