// Tileable noise: it repeats over its periods, stays in range and follows its seed.
#include <gtest/gtest.h>

#include "content/procedural/Noise.h"

using namespace qv::procedural;

// Samples TileableNoise on grids of points to check that it tiles without a seam, keeps to 0 to 1
// and depends on its seed. The constructor takes the seed, then the periods in x and y.
TEST(NoiseTest, RepeatsOverItsPeriodsAtEveryOctave) {
    const TileableNoise noise(42, 3, 5);
    for (float y = -2.0f; y < 7.0f; y += 0.37f) {
        for (float x = -2.0f; x < 5.0f; x += 0.41f) {
            // Near rather than equal, because adding the period to x rounds in float and shifts
            // the sampled point slightly.
            ASSERT_NEAR(noise.Value(x + 3, y), noise.Value(x, y), 1e-5f);
            ASSERT_NEAR(noise.Value(x, y + 5), noise.Value(x, y), 1e-5f);
            ASSERT_NEAR(noise.Fractal(x + 3, y + 5, 5), noise.Fractal(x, y, 5), 1e-5f);
        }
    }
}

TEST(NoiseTest, StaysInRangeAndVaries) {
    const TileableNoise noise(7, 4, 4);
    float low = 1, high = 0;
    for (float y = 0; y < 4; y += 0.05f) {
        for (float x = 0; x < 4; x += 0.05f) {
            const float v = noise.Fractal(x, y, 4);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    EXPECT_GT(high - low, 0.4f);
}

TEST(NoiseTest, TheSeedDecidesThePattern) {
    const TileableNoise a(1, 4, 4), sameAsA(1, 4, 4), b(2, 4, 4);
    int differ = 0;
    for (float x = 0.3f; x < 4; x += 0.5f) {
        EXPECT_EQ(a.Value(x, 1.7f), sameAsA.Value(x, 1.7f));
        differ += a.Value(x, 1.7f) != b.Value(x, 1.7f) ? 1 : 0;
    }
    // x takes eight values, 0.3 to 3.8, so one chance match between the two seeds is allowed.
    EXPECT_GE(differ, 7);
}
