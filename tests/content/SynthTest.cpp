// Synthesis building blocks: envelopes, oscillators, sweeps, filtered noise.
#include <gtest/gtest.h>

#include "content/procedural/Synth.h"
#include "tests/content/SoundProbes.h"

using namespace qv::procedural;
using qv::test::PeakOf;
using qv::test::RisingCrossings;
using qv::test::Roughness;

TEST(SynthTest, AnEnvelopeRisesDecaysHoldsAndReleases) {
    const Envelope adsr{0.1f, 0.2f, 0.5f, 0.4f, 1.0f};
    struct Case {
        float t, gate, level;
    };
    // With the gate at 1 s, t=0.2 is halfway down the decay from 1 to 0.5, hence 0.75, and t=1.2
    // is halfway through the 0.4 s release, hence 0.25. With no gate the decay is skipped: the
    // release starts from the full level at 0.1 s, so 0.3 s gives 0.5.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},  {0.05f, 1.0f, 0.5f},  {0.1f, 1.0f, 1.0f},  {0.2f, 1.0f, 0.75f},
        {0.6f, 1.0f, 0.5f},  {1.2f, 1.0f, 0.25f},  {1.4f, 1.0f, 0.0f},  {2.0f, 1.0f, 0.0f},
        {0.1f, 0.0f, 1.0f},  {0.3f, 0.0f, 0.5f},  // a hit: the attack completes, then the release
    };
    for (const Case& c : cases) EXPECT_NEAR(adsr.At(c.t, c.gate), c.level, 1e-4f) << "t=" << c.t << " gate=" << c.gate;
    // The release is added to the gate or to the attack, whichever is longer: 1.0 + 0.4, then 0.1
    // + 0.4.
    EXPECT_FLOAT_EQ(adsr.Length(1.0f), 1.4f);
    EXPECT_FLOAT_EQ(adsr.Length(0.0f), 0.5f);
}

TEST(SynthTest, EveryWaveSoundsAtItsPitch) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        const auto clip = Blip("tone", wave, 440, 1.0f, {0.001f, 0, 1, 0.001f, 1});
        ASSERT_EQ(clip->Frames(), SAMPLE_RATE);
        // The clip lasts exactly one second, so its rising crossings count the frequency in hertz;
        // the tolerance of 3 allows for the ends.
        EXPECT_NEAR(RisingCrossings(clip->samples), 440, 3) << static_cast<int>(wave);
        EXPECT_GT(PeakOf(clip->samples), 0.5f);
        EXPECT_LE(PeakOf(clip->samples), 1.2f);
    }
}

TEST(SynthTest, ANarrowPulseCarriesNoOffset) {
    // One second holds a whole number of cycles at 441 Hz, so no partial cycle tilts the mean.
    const auto clip = Blip("pulse", Wave::Square, 441, 1.0f, {0.001f, 0, 1, 0.001f, 1});
    double sum = 0;
    for (float s : clip->samples) sum += s;
    EXPECT_NEAR(sum / clip->Frames(), 0.0, 0.01);
}

TEST(SynthTest, ASweepGlidesBetweenItsPitches) {
    const auto down = Sweep("down", Wave::Sine, 2000, 200, 1.0f, {0.001f, 0, 1, 0.001f, 1});
    const std::size_t tenth = SAMPLE_RATE / 10;
    const int start = RisingCrossings(down->samples, 0, tenth);
    const int end = RisingCrossings(down->samples, down->samples.size() - tenth, down->samples.size());
    // The pitch falls by equal ratios in equal times, so a tenth of the way is 2000 × 0.1^0.1. The
    // average over that stretch is about 0.89 of 2000 Hz, or 178 crossings in 0.1 s. The last
    // tenth averages 1.12 of 200 Hz, about 22.
    EXPECT_NEAR(start, 2000 * 0.1 * 0.89, 20);  // the first tenth glides from 2000 Hz to 1589 Hz
    EXPECT_NEAR(end, 200 * 0.1 * 1.12, 4);
}

TEST(SynthTest, LowPassedNoiseIsDarkerThanWhiteNoise) {
    // The last two arguments are the cutoff at the start and at the end; zeros give the unfiltered
    // noise used as the yardstick.
    const auto white = Noise("white", 0.5f, 0, 0);
    const auto dark = Noise("dark", 0.5f, 800, 800);
    const auto falling = Noise("falling", 0.5f, 8000, 200);
    EXPECT_GT(Roughness(white->samples), 4 * Roughness(dark->samples));
    const std::size_t half = falling->samples.size() / 2;
    // Roughness takes no range, so each half is copied out.
    std::vector<float> first(falling->samples.begin(), falling->samples.begin() + half);
    std::vector<float> second(falling->samples.begin() + half, falling->samples.end());
    EXPECT_GT(Roughness(first), 2 * Roughness(second)) << "the cutoff glides down";
    EXPECT_EQ(Noise("again", 0.5f, 0, 0)->samples, white->samples) << "seeded: the same noise every time";
}

TEST(SynthTest, HelpersShapeBuffers) {
    std::vector<float> s{0.1f, -0.4f, 0.2f};
    // The peak is 0.4, from the negative sample, so everything is doubled.
    Normalize(s, 0.8f);
    EXPECT_FLOAT_EQ(PeakOf(s), 0.8f);
    EXPECT_FLOAT_EQ(s[0], 0.2f);
    FitLength(s, 0.5f, 0.0f);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(SAMPLE_RATE / 2));
    std::vector<float> loud(100, 0.9f);
    // The drive makes the sample louder but may not push it past full scale.
    Saturate(loud, 2.0f);
    EXPECT_GT(loud[0], 0.9f);
    EXPECT_LE(loud[0], 1.0f);
    EXPECT_NEAR(MidiToHz(69), 440.0f, 1e-3f);
    // Twelve semitones below 69 is one octave, half the frequency.
    EXPECT_NEAR(MidiToHz(57), 220.0f, 1e-3f);
}
