// The first set of sounds: length, loudness without clipping, clean ends,
// the music loop's seam, and playback through the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/procedural/SoundFactory.h"
#include "engine/audio/AudioMixer.h"
#include "tests/content/SoundProbes.h"

using namespace qv;
using namespace qv::procedural;
using qv::test::PeakOf;
using qv::test::RmsOf;

namespace {
// Makes the explosion, the shot and the battle music and measures their samples instead of
// comparing recordings. SOUNDS drives the checks that all three share: length, loudness, peak and
// repeatability. The later tests look at what differs, the explosion's decay and the music's seam,
// and finally play all three together through an AudioMixer.
struct Sound {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    float seconds;
    // A looping sound is excused from starting and ending near zero, since its ends only have to
    // meet each other.
    bool loops;
};

const Sound SOUNDS[] = {
    {"Sound/Explosion", SoundFactory::Explosion, SoundFactory::EXPLOSION_SECONDS, false},
    {"Sound/Shot", SoundFactory::Shot, SoundFactory::SHOT_SECONDS, false},
    {"Music/Battle", SoundFactory::MusicLoop, SoundFactory::BattleScore().Seconds(), true},
};
}  // namespace

TEST(FirstSetSoundTest, EverySoundHasItsLengthAndIsLoudWithoutClipping) {
    for (const Sound& s : SOUNDS) {
        const auto clip = s.make();
        ASSERT_TRUE(clip->IsPlayable()) << s.name;
        EXPECT_EQ(clip->name, s.name);
        EXPECT_EQ(clip->sampleRate, 44100);
        // The tolerance is one sample, about 0.023 ms, which leaves room for rounding seconds to
        // whole samples.
        EXPECT_NEAR(clip->Duration(), s.seconds, 1.0f / clip->sampleRate) << s.name;
        EXPECT_GT(RmsOf(clip->samples), 0.05f) << s.name << " is not silent";
        const float peak = PeakOf(clip->samples);
        EXPECT_GT(peak, 0.5f) << s.name;
        EXPECT_LT(peak, 0.99f) << s.name << " never reaches full scale";
        if (!s.loops) {
            EXPECT_LT(std::fabs(clip->samples.front()), 0.01f) << s.name << " starts without a click";
            EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << s.name << " ends without a click";
        }
    }
}

TEST(FirstSetSoundTest, SoundsAreTheSameEveryTime) {
    for (const Sound& s : SOUNDS) EXPECT_EQ(s.make()->samples, s.make()->samples) << s.name;
}

TEST(FirstSetSoundTest, OneShotsDieAwayAndTheMusicKeepsGoing) {
    const auto explosion = SoundFactory::Explosion();
    const std::size_t tenth = 4410;
    // 4410 samples are a tenth of a second at 44100 a second, so the opening 0.1 s must be over
    // eight times as loud as the stretch from 1.0 to 1.3 s.
    EXPECT_GT(RmsOf(explosion->samples, 0, tenth), 8 * RmsOf(explosion->samples, 10 * tenth, 13 * tenth));

    const auto music = SoundFactory::MusicLoop();
    const std::size_t half = 22050;
    // Steps through whole half-second windows; a remainder shorter than that is not measured.
    for (std::size_t at = 0; at + half <= music->samples.size(); at += half)
        EXPECT_GT(RmsOf(music->samples, at, at + half), 0.1f) << "no gap at " << at / 44100.0 << " s";
}

TEST(FirstSetSoundTest, TheMusicLoopsWithoutAClick) {
    const auto music = SoundFactory::MusicLoop();
    EXPECT_EQ(music->Frames(), SoundFactory::BattleScore().LoopFrames());
    const auto& s = music->samples;
    const float seam = std::fabs(s.back() - s.front());
    // Compared with how far the wave moves between neighbours at the end of the loop.
    const float ending = RmsOf(std::vector<float>(s.end() - 64, s.end()));
    EXPECT_LT(seam, 0.05f);
    // The limit shrinks with a quiet ending: an RMS of 0.1 allows a jump of 0.035. Above an RMS of
    // 0.16 the fixed 0.05 is the stricter one.
    EXPECT_LT(seam, 0.25f * ending + 0.01f);
    // The slope carries on too: no kink at the seam.
    const float slopeBefore = s[s.size() - 1] - s[s.size() - 2];
    // This is the step across the seam itself, from the last sample to the first, as heard when
    // the loop wraps.
    const float slopeAfter = s[0] - s[s.size() - 1];
    EXPECT_LT(std::fabs(slopeAfter - slopeBefore), 0.05f);
}

TEST(FirstSetSoundTest, TheSoundsPlayThroughTheMixer) {
    AudioMixer mixer;
    mixer.Play(SoundFactory::MusicLoop(), 0.6f, true);
    mixer.Play(SoundFactory::Explosion(), 1.0f);
    mixer.Play(SoundFactory::Shot(), 1.0f);
    std::vector<float> out(2048 * 2);
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        mixer.Mix(out.data(), 2048, 2);
        peak = std::max(peak, PeakOf(out));
    }
    EXPECT_GT(peak, 0.3f);
    // Three sounds at once can add up past full scale, so this checks that the mixed output still
    // stays within it.
    EXPECT_LE(peak, 1.0f);
}
