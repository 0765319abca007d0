// The mixer on its own: summing, clamping, looping, resampling, fades, the
// voice cap, the two-thread contract and allocation-free steady state.
#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using qv::test::ConstantClip;
using qv::test::RampClip;

namespace {
// Feeds the mixer short generated clips whose output can be worked out by hand, and checks the
// samples, the reported endings and the agreement of mixing with advancing. A test makes its
// requests, runs Mix or Advance for a number of frames, then drains the endings. Stereo output is
// interleaved, so frame f has its left sample at f * 2 and its right one after it. Buffers start
// at a value no test expects, so a sample left unwritten shows up.
std::vector<float> MixStereo(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames, 2);
    return out;
}

// Takes the endings out of the mixer, so a call returns only what was reported since the previous
// one, in order.
std::vector<VoiceEnd> DrainEnded(AudioMixer& mixer) {
    std::vector<VoiceEnd> ends;
    VoiceEnd e;
    while (mixer.PopEnded(e)) ends.push_back(e);
    return ends;
}
}  // namespace

TEST(AudioMixerTest, VoicesSumAndTheSumIsClamped) {
    struct Case {
        float a, b, master, expected;
    };
    // 0.6 + 0.7 is 1.3 and clamps to 1. With the master at 0.5 it is 0.65, where clamping first
    // would have given 0.5.
    const Case cases[] = {
        {0.3f, 0.2f, 1.0f, 0.5f},   {0.6f, 0.7f, 1.0f, 1.0f},  {-0.8f, -0.5f, 1.0f, -1.0f},
        {0.9f, -0.4f, 1.0f, 0.5f},  {0.6f, 0.7f, 0.5f, 0.65f},  // master applies before the clamp
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.SetMasterVolume(c.master);
        mixer.Play(ConstantClip("a", c.a, 256), 1.0f, true);
        mixer.Play(ConstantClip("b", c.b, 256), 1.0f, true);
        for (float s : MixStereo(mixer, 64)) ASSERT_FLOAT_EQ(s, c.expected) << c.a << " + " << c.b;
    }
}

TEST(AudioMixerTest, PerVoiceGainScalesItsClip) {
    AudioMixer mixer;
    mixer.Play(ConstantClip("a", 0.8f, 256), 0.25f, true);
    mixer.Play(ConstantClip("b", 0.4f, 256), 0.5f, true);
    // Comes to 0.2 + 0.2 = 0.4; with the two gains swapped it would be 0.5.
    for (float s : MixStereo(mixer, 32)) ASSERT_FLOAT_EQ(s, 0.8f * 0.25f + 0.4f * 0.5f);
}

TEST(AudioMixerTest, AClipEndsOnItsLastFrameAndIsReportedFinished) {
    AudioMixer mixer;
    // Each frame of the ramp holds its index times 0.01, so an output sample tells which clip
    // frame was played.
    const VoiceId id = mixer.Play(RampClip("ramp", 100, 0.01f));
    std::vector<float> first = MixStereo(mixer, 64);
    EXPECT_TRUE(DrainEnded(mixer).empty());
    std::vector<float> second = MixStereo(mixer, 64);
    for (int f = 0; f < 64; ++f) EXPECT_FLOAT_EQ(first[f * 2], f * 0.01f);
    // The second chunk picks up at clip frame 64 and has 36 left. This loop reads the right
    // channel and the one above the left, as a mono clip goes to both.
    for (int f = 0; f < 36; ++f) EXPECT_FLOAT_EQ(second[f * 2 + 1], (64 + f) * 0.01f);
    for (int f = 36; f < 64; ++f) EXPECT_EQ(second[f * 2], 0.0f) << "after the end, frame " << f;
    std::vector<VoiceEnd> ends = DrainEnded(mixer);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].voice, id);
    EXPECT_EQ(ends[0].reason, VoiceEndReason::Finished);
    EXPECT_FALSE(mixer.IsLive(id));
}

TEST(AudioMixerTest, ALoopWrapsToItsStart) {
    AudioMixer mixer;
    const VoiceId id = mixer.Play(RampClip("ramp", 10, 0.1f), 1.0f, true);
    // Nine passes and five frames, so the loop is left in the middle of a pass.
    std::vector<float> out = MixStereo(mixer, 95);
    for (int f = 0; f < 95; ++f) ASSERT_NEAR(out[f * 2], (f % 10) * 0.1f, 1e-6f) << f;
    EXPECT_TRUE(DrainEnded(mixer).empty());
    EXPECT_TRUE(mixer.IsLive(id));
    // Turning the loop off lets it run to the end of the current pass.
    mixer.SetLoop(id, false);
    // Five frames remain of the current pass, so ten are enough to reach its end.
    MixStereo(mixer, 10);
    ASSERT_EQ(DrainEnded(mixer).size(), 1u);
}

TEST(AudioMixerTest, ClipsAtAnotherRateAreResampled) {
    AudioMixer mixer(44100);
    mixer.Play(RampClip("half-rate", 50, 0.02f, 22050));
    // At half the rate the 50 clip frames last 100 output frames, so frame 100 is the first silent
    // one. The comparison below stops before the ramp's last frame, which has no following frame
    // to blend with.
    std::vector<float> out = MixStereo(mixer, 120);
    // Two output frames per clip frame, the odd ones halfway between.
    for (int f = 0; f < 98; ++f) ASSERT_NEAR(out[f * 2], f * 0.01f, 1e-5f) << f;
    EXPECT_EQ(out[100 * 2], 0.0f);
    ASSERT_EQ(DrainEnded(mixer).size(), 1u);
}

TEST(AudioMixerTest, ChannelLayoutsMeet) {
    auto stereo = std::make_shared<AudioClip>();
    stereo->name = "stereo";
    stereo->channels = 2;
    for (int i = 0; i < 32; ++i) stereo->samples.insert(stereo->samples.end(), {0.2f, 0.6f});
    struct Case {
        int outChannels;
        std::vector<float> frame;
    };
    // One output channel gets the average, (0.2 + 0.6) / 2 = 0.4; channels beyond the clip's two
    // get silence.
    const Case cases[] = {{1, {0.4f}}, {2, {0.2f, 0.6f}}, {4, {0.2f, 0.6f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        mixer.Play(stereo, 1.0f, true);
        // Filled with 9 so that the zeros expected in the extra channels must have been written by
        // the mixer.
        std::vector<float> out(static_cast<std::size_t>(8 * c.outChannels), 9.0f);
        mixer.Mix(out.data(), 8, c.outChannels);
        for (int f = 0; f < 8; ++f)
            for (int ch = 0; ch < c.outChannels; ++ch) ASSERT_FLOAT_EQ(out[f * c.outChannels + ch], c.frame[ch]);
    }
}

TEST(AudioMixerTest, StopFadesOutWithoutAClickAndReportsStopped) {
    AudioMixer mixer;
    const VoiceId id = mixer.Play(ConstantClip("hum", 0.5f, 4096), 1.0f, true);
    // Lets the voice sound first, so the stop has a level to fade from.
    MixStereo(mixer, 16);
    mixer.Stop(id);
    std::vector<float> out = MixStereo(mixer, 512);
    // The cast cuts off a part of a frame, so one is added to cover the whole fade.
    const int fadeFrames = static_cast<int>(AudioMixer::FADE_SECONDS * 44100) + 1;
    EXPECT_GT(out[0], 0.45f);  // no jump at the stop
    for (int f = 1; f < 512; ++f) ASSERT_LE(out[f * 2], out[(f - 1) * 2]) << "the fade only falls";
    for (int f = fadeFrames; f < 512; ++f) ASSERT_EQ(out[f * 2], 0.0f) << f;
    std::vector<VoiceEnd> ends = DrainEnded(mixer);
    ASSERT_EQ(ends.size(), 1u);
    // The voice was looping, so only the stop can have ended it.
    EXPECT_EQ(ends[0].reason, VoiceEndReason::Stopped);
}

TEST(AudioMixerTest, TheVoiceCapStealsTheOldestVoice) {
    struct Case {
        const char* what;
        int stopBeforeOverflow;  // -1: none
        int expectedStolen;
    };
    // In the second case voice 5 has been stopped but not yet mixed, so it is still fading when
    // room is needed and goes before the older voice 0.
    const Case cases[] = {{"all sounding: the oldest", -1, 0}, {"one fading: the fading one first", 5, 5}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        auto clip = ConstantClip("loop", 0.01f, 1024);
        std::vector<VoiceId> ids;
        for (int i = 0; i < AudioMixer::MAX_VOICES; ++i) ids.push_back(mixer.Play(clip, 1.0f, true));
        if (c.stopBeforeOverflow >= 0) mixer.Stop(ids[c.stopBeforeOverflow]);
        const VoiceId newest = mixer.Play(clip, 1.0f, true);
        // A single frame is enough for the steal to be carried out and reported.
        MixStereo(mixer, 1);
        std::vector<VoiceEnd> ends = DrainEnded(mixer);
        ASSERT_EQ(ends.size(), 1u) << c.what;
        EXPECT_EQ(ends[0].voice, ids[c.expectedStolen]) << c.what;
        // This holds for the fading voice too: it was stopped, but the steal cut its fade short
        // and gives the reason.
        EXPECT_EQ(ends[0].reason, VoiceEndReason::Stolen) << c.what;
        EXPECT_TRUE(mixer.IsLive(newest)) << c.what;
        EXPECT_EQ(mixer.SoundingVoices(), AudioMixer::MAX_VOICES) << c.what;
    }
}

TEST(AudioMixerTest, MissingOrBrokenClipsAreRefusedAndLogged) {
    LogCapture log;
    AudioMixer mixer;
    auto broken = ConstantClip("broken", 0.1f, 10);
    broken->channels = 3;
    EXPECT_EQ(mixer.Play(nullptr), NO_VOICE);
    EXPECT_EQ(mixer.Play(broken), NO_VOICE);
    // One log line for each refusal.
    EXPECT_EQ(log.Count("[Audio]"), 2);
    // A refused clip must not take up a place among the live voices.
    EXPECT_EQ(mixer.LiveVoices(), 0);
}

TEST(AudioMixerTest, SteadyStateMixingAllocatesNothing) {
    AudioMixer mixer;
    // Shorter than the 512-frame chunk, so a shot that is not stopped starts and finishes within
    // one call.
    auto shot = ConstantClip("shot", 0.2f, 300);
    auto music = ConstantClip("music", 0.1f, 5000);
    std::vector<float> out(512 * 2);
    const VoiceId loop = mixer.Play(music, 0.8f, true);
    VoiceEnd end;
    auto frame = [&](int i) {
        const VoiceId id = mixer.Play(shot, 0.5f);
        if (i % 3 == 0) mixer.Stop(id);
        mixer.SetGain(loop, (i % 2) ? 0.8f : 0.6f);
        mixer.Mix(out.data(), 512, 2);
        // Pops into one reused variable; DrainEnded would build a vector and spoil the count.
        while (mixer.PopEnded(end)) {
        }
    };
    // Rounds before the counter starts, so that anything allocated once on first use is not
    // counted.
    for (int i = 0; i < 8; ++i) frame(i);
    qv::test::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) frame(i);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(mixer.IsLive(loop));
}

TEST(AudioMixerTest, AnAudioThreadMixesWhileTheMainThreadPlaysAndStops) {
    AudioMixer mixer;
    auto clip = ConstantClip("tick", 0.05f, 200);
    std::atomic<bool> done{false};
    // This thread only mixes; playing, stopping and popping the endings all stay on the main
    // thread.
    std::thread audioThread([&] {
        std::vector<float> out(256 * 2);
        while (!done.load()) mixer.Mix(out.data(), 256, 2);
    });
    // Counts the reports for each voice, so one reported twice shows as 2.
    std::map<VoiceId, int> endings;
    std::vector<VoiceId> started;
    VoiceEnd end;
    for (int i = 0; i < 3000; ++i) {
        while (mixer.PopEnded(end)) ++endings[end.voice];
        // Skips the round, so fewer than 3000 voices may be started; the checks at the end go by
        // the list of those that were.
        if (mixer.LiveVoices() == AudioMixer::MAX_LIVE_VOICES) continue;  // all wait on the audio thread
        const VoiceId id = mixer.Play(clip, 1.0f, i % 7 == 0);
        EXPECT_NE(id, NO_VOICE);  // no ASSERT: the audio thread must still be joined
        if (id != NO_VOICE) started.push_back(id);
        // Every fifth round stops its voice at once, perhaps before the audio thread has mixed any
        // of it.
        if (i % 5 == 0) mixer.Stop(id);
    }
    mixer.StopAll();
    // Wait for the audio thread to report every voice (it stops long loops too).
    while (mixer.LiveVoices() > 0) {
        while (mixer.PopEnded(end)) ++endings[end.voice];
    }
    // Set only once no voice is live: the endings come from mixing, so stopping the thread earlier
    // would leave the wait above running forever.
    done = true;
    audioThread.join();
    ASSERT_FALSE(started.empty());
    // Looking up a voice that was never reported inserts a zero, which fails the comparison.
    for (VoiceId id : started) EXPECT_EQ(endings[id], 1) << "voice " << id << " reported once";
    // After the loop above the map holds every started voice, so a larger size means an ending for
    // a voice that was never started.
    EXPECT_EQ(endings.size(), started.size());
}

// Advance is Mix without the samples: two mixers given the same requests, one
// mixing and one advancing, in chunks of every size from one frame up, must
// report the same voices ending for the same reason after the same chunk.
TEST(AudioMixerTest, AdvancingKeepsTheTimeOfMixingToTheFrame) {
    struct Case {
        const char* what;
        int clipRate;  // against the mixer's 44100: steps of 1, 0.5, 0.75 and ones no sum holds exactly
        int clipFrames;
        bool loop;
    };
    const Case cases[] = {
        {"same rate", 44100, 97, false},   {"half rate", 22050, 61, false},
        {"three quarters", 33075, 143, true}, {"uneven step", 32000, 89, false},
        {"uneven step looping", 48000, 57, true}, {"a one-frame loop", 44100, 1, true},
    };
    // Mostly short, so that an end one frame early or late falls into another chunk.
    const int chunks[] = {1, 7, 3, 512, 2, 5, 11, 1, 13, 64, 2, 3, 1024};
    for (const Case& c : cases) {
        AudioMixer mixed, advanced;
        auto clip = ConstantClip(c.what, 0.01f, c.clipFrames, c.clipRate);
        auto other = ConstantClip("other", 0.01f, 203);
        std::vector<float> out(1024 * 2);
        for (int round = 0; round < 400; ++round) {
            // Starts, stops (fades), gain ramps and, past 32 voices, steals.
            auto request = [&](AudioMixer& m) {
                // Everything here depends on the round alone, so both mixers get the same requests
                // and their voice ids can be compared.
                const VoiceId id = m.Play(round % 3 == 0 ? other : clip, 0.3f + 0.1f * (round % 5), c.loop);
                if (round % 4 == 1) m.Stop(id);
                if (round % 6 == 2) m.SetGain(id, 0.05f);
                // Turns some looping voices into ones that finish, and some finishing ones into
                // loops.
                if (round % 9 == 5) m.SetLoop(id, !c.loop);
                if (round % 100 == 40) m.StopAll();
            };
            request(mixed);
            request(advanced);
            // There are 13 chunk sizes, which shares no factor with the request cycles of 3, 4, 5,
            // 6 and 9 rounds, so each of those meets every chunk size within the 400 rounds.
            const int frames = chunks[round % std::size(chunks)];
            mixed.Mix(out.data(), frames, 2);
            advanced.Advance(frames);
            const std::vector<VoiceEnd> a = DrainEnded(mixed), b = DrainEnded(advanced);
            // Must stop the test on a mismatch, as the loop below indexes both lists by the length
            // of the first.
            ASSERT_EQ(a.size(), b.size()) << c.what << ", round " << round;
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].voice, b[k].voice) << c.what << ", round " << round;
                EXPECT_EQ(a[k].reason, b[k].reason) << c.what << ", round " << round;
            }
            // Also compares the voices that are still sounding, which the endings say nothing
            // about.
            ASSERT_EQ(mixed.SoundingVoices(), advanced.SoundingVoices()) << c.what << ", round " << round;
        }
    }
}

TEST(AudioMixerTest, AnAdvancedClipEndsOnItsLastFrame) {
    AudioMixer mixer;
    const VoiceId id = mixer.Play(ConstantClip("hundred", 0.5f, 100));
    // One frame short of the clip's 100, so the voice must still be sounding.
    mixer.Advance(99);
    EXPECT_TRUE(DrainEnded(mixer).empty());
    EXPECT_EQ(mixer.SoundingVoices(), 1);
    // The call that uses up the last frame reports the ending itself; it does not wait for the
    // next one.
    mixer.Advance(1);
    const std::vector<VoiceEnd> ends = DrainEnded(mixer);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].voice, id);
    EXPECT_EQ(ends[0].reason, VoiceEndReason::Finished);
    EXPECT_EQ(mixer.SoundingVoices(), 0);
}
