#pragma once
// Seedable random streams. Integer draws exclude the upper bound; float draws
// lie between the two bounds inclusive. Gameplay draws use the game stream;
// purely visual jitter uses the visual stream, so drawing never changes a battle.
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

private:
    std::uint64_t state[2];
};

class Random {
public:
    static RandomStream& Game();
    static RandomStream& Visual();
    // Seeds both streams (the visual one from a derived seed).
    static void InitState(std::uint64_t seed);
    // The game stream's shorthands, as gameplay code calls them.
    static int Range(int min, int maxExclusive) { return Game().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Game().Range(min, max); }
    static float Value() { return Game().Value(); }
};

}  // namespace qv
