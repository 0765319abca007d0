// The SDL audio device on SDL's dummy driver (no sound card, as on CI): its
// thread pulls the mixer in real time and discards the sound, so what the
// callback mixed is read back from the device's counters. Waits here are for
// that thread, bounded, and never stand in for stepping frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlAudioDevice.h"
#include "engine/platform/sdl/SdlPlatform.h"

using namespace qv;

namespace {

constexpr auto PATIENCE = std::chrono::seconds(10);

// A steady tone at a known level, looped.
std::shared_ptr<AudioClip> Tone(float level, int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Tone";
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(sampleRate / 10), level);
    return clip;
}

// True once `done` holds, polling the audio thread's counters; false after PATIENCE.
template <typename Fn>
bool AudioThreadReaches(Fn done) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        saved = driver != nullptr ? driver : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // never a real speaker, wherever the tests run
    }
    void TearDown() override {
        if (saved.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
    std::string saved;
};

TEST_F(SdlAudioDeviceTest, OpensFloatStereoAndASourcesClipReachesTheCallback) {
    SdlAudioDevice device;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    audio.AttachDevice(&device);
    ASSERT_EQ(&audio.Device(), &device);
    ASSERT_TRUE(device.IsOpen());
    EXPECT_STREQ(device.DriverName(), "dummy");
    EXPECT_EQ(device.SampleRate(), 44100);
    EXPECT_EQ(device.Channels(), 2);
    EXPECT_EQ(audio.Mixer().OutputSampleRate(), 44100);

    // Silence first: the callback runs but mixes nothing audible.
    const long long before = device.FramesMixed();
    ASSERT_TRUE(AudioThreadReaches([&] { return device.FramesMixed() > before; }));
    EXPECT_EQ(device.LastPeak(), 0.0f);

    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.5f));
    source->SetLoop(true);
    source->Play();
    world.Step(1.0f / 60.0f);  // the render phase hands the request to the mixer
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.Mixer().LiveVoices(), 1);
    ASSERT_TRUE(AudioThreadReaches([&] { return device.LastPeak() > 0.45f; }))
        << "peak " << device.LastPeak();
    EXPECT_LE(device.LastPeak(), 0.5f + 1e-4f);
    EXPECT_EQ(audio.Mixer().SoundingVoices(), 1);

    // Stopping fades the voice out on the audio thread; the frames then see it end.
    source->Stop();
    world.Step(1.0f / 60.0f);
    ASSERT_TRUE(AudioThreadReaches([&] { return audio.Mixer().SoundingVoices() == 0; }));
    for (int frame = 0; frame < 3 && audio.Mixer().LiveVoices() > 0; ++frame) world.Step(1.0f / 60.0f);
    EXPECT_EQ(audio.Mixer().LiveVoices(), 0);
}

TEST_F(SdlAudioDeviceTest, TheRateTheDeviceGivesIsTheMixersRate) {
    SdlAudioDevice device({.sampleRate = 22050, .channels = 2, .bufferFrames = 512});
    AudioMixer mixer;
    ASSERT_EQ(mixer.OutputSampleRate(), 44100);
    ASSERT_TRUE(device.Open(mixer));
    EXPECT_EQ(device.SampleRate(), 22050);
    EXPECT_EQ(mixer.OutputSampleRate(), 22050);
    EXPECT_EQ(device.BufferFrames(), 512);

    // A clip at the usual rate is resampled to the device's and sounds through.
    mixer.Play(Tone(0.25f, 44100), 1.0f, false);
    ASSERT_TRUE(AudioThreadReaches([&] { return device.LastPeak() > 0.2f; }));
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.SampleRate(), 0);
}

TEST_F(SdlAudioDeviceTest, ClosingStopsTheCallbackBeforeItReturns) {
    auto mixer = std::make_unique<AudioMixer>();
    SdlAudioDevice device({.sampleRate = 44100, .channels = 2, .bufferFrames = 256});
    ASSERT_TRUE(device.Open(*mixer));
    mixer->Play(Tone(0.5f), 1.0f, true);
    ASSERT_TRUE(AudioThreadReaches([&] { return device.LastPeak() > 0.45f; }));
    device.Close();
    // The mixer goes at once: a callback still running would read freed
    // memory here, which AddressSanitizer reports.
    mixer.reset();
    const long long mixed = device.FramesMixed();
    // Several buffer lengths (256 frames are under 6 ms) with nobody pulling.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(device.FramesMixed(), mixed);

    // It opens again on a new mixer.
    AudioMixer next;
    ASSERT_TRUE(device.Open(next));
    ASSERT_TRUE(AudioThreadReaches([&] { return device.FramesMixed() > 0; }));
}

TEST_F(SdlAudioDeviceTest, AWorldThatEndsWithTheDeviceAttachedClosesItFirst) {
    SdlAudioDevice device;
    {
        World world;
        world.System<AudioSystem>().AttachDevice(&device);
        auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetClip(Tone(0.5f));
        source->SetLoop(true);
        source->Play();
        world.Step(1.0f / 60.0f);
        ASSERT_TRUE(AudioThreadReaches([&] { return device.LastPeak() > 0.45f; }));
    }
    EXPECT_FALSE(device.IsOpen());
}

TEST_F(SdlAudioDeviceTest, WithoutAnyAudioTheWorldPlaysOnTheNullDeviceAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioDevice device;
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
    audio.BuiltInDevice().SetPacing(NullAudioDevice::Pacing::Frames);  // to hear what it plays
    LogCapture log;
    audio.AttachDevice(&device);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(&audio.Device(), &audio.BuiltInDevice());
    EXPECT_TRUE(log.Contains("[SdlAudio] Cannot start SDL audio"));
    EXPECT_TRUE(log.Contains("playing silently"));

    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(0.5f));
    source->Play();
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(audio.BuiltInDevice().Played().size(), 1u);
    EXPECT_EQ(audio.BuiltInDevice().Played()[0].kind, AudioEventKind::Start);
    EXPECT_GT(audio.BuiltInDevice().LastPeak(), 0.45f);
}

// The window's run loop plays through SDL for as long as it runs.
class Listener : public Component {
public:
    void Update() override {
        attached =
            attached || dynamic_cast<SdlAudioDevice*>(&world().System<AudioSystem>().Device()) != nullptr;
    }
    bool attached = false;
};

TEST_F(SdlAudioDeviceTest, TheWindowRunAttachesSdlSoundAndDetachesItAfter) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    World world;
    Application::SetTargetFrameRate(1000);
    auto* listener = world.CreateObject("Listener")->AddComponent<Listener>();
    SdlPlatform platform;
    ASSERT_TRUE(platform.Open());
    EXPECT_EQ(platform.Run(world, 2), 2);
    EXPECT_TRUE(listener->attached);
    AudioSystem& audio = world.System<AudioSystem>();
    EXPECT_EQ(&audio.Device(), &audio.BuiltInDevice());
    Application::SetTargetFrameRate(-1);
}

}  // namespace
