// Audio sources in a world stepped frame by frame, heard through a null
// device that records every voice and can be asked for the mixed sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/AllocationCounter.h"

using namespace qv;
using qv::test::ConstantClip;

namespace {
// At the clips' default rate of 44100 samples a second, one step of this length covers 735
// samples; the frame counts expected below rest on that.
constexpr float FRAME = 1.0f / 60.0f;

// Keeps the recorded order, so element 0 is the earliest event of that kind. The events are copies
// and stay valid when later steps add to the device's record.
std::vector<AudioEvent> OfKind(const std::vector<AudioEvent>& events, AudioEventKind kind) {
    std::vector<AudioEvent> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const AudioEvent& e) { return e.kind == kind; });
    return out;
}

// The largest magnitude in the buffer, so 0 means that every sample is silent. An empty buffer
// gives 0 as well.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The body runs once both members exist, and the world is handed a pointer to a device that
    // the fixture keeps owning. With manual pacing the tests draw the sound themselves through
    // Pull.
    explicit AudioSourceTest(NullAudioDevice::Pacing pacing = NullAudioDevice::Pacing::Manual) : device(pacing) {
        world.System<AudioSystem>().AttachDevice(&device);
    }
    // Sets up a source without starting it. A null clip is allowed, which is how a test gets an
    // empty source. The returned pointer goes stale once the world destroys the object or the
    // component.
    AudioSource* MakeSource(const std::string& name, std::shared_ptr<const AudioClip> clip, Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    const std::vector<AudioEvent>& Played() const { return device.Played(); }

    NullAudioDevice device;  // outlives the world, which detaches it on its way out
    World world;
    // Each sample is 0.5, so an expected peak is simply 0.5 times the gains in force, summed over
    // the voices heard together.
    std::shared_ptr<AudioClip> hum = ConstantClip("Sound/Hum", 0.5f, 4410);  // 0.1 s
};

// Here stepping the world is what moves the sound forward, so the tests read LastPeak after a step
// and never call Pull.
class AudioSourceInFrameTimeTest : public AudioSourceTest {
protected:
    AudioSourceInFrameTimeTest() : AudioSourceTest(NullAudioDevice::Pacing::Frames) {}
};

// Time passes with the steps as in the frame-paced fixture, but the peak stays 0 because no
// samples are produced.
class AudioSourceOnTheClockTest : public AudioSourceTest {
protected:
    AudioSourceOnTheClockTest() : AudioSourceTest(NullAudioDevice::Pacing::Clock) {}
};
}  // namespace

TEST_F(AudioSourceTest, PlayAndStopAreRecordedOnTheFrameTheyReachTheMixer) {
    AudioSource* source = MakeSource("Speaker", hum);
    source->SetVolume(0.8f);
    source->SetLoop(true);
    // An empty first frame, so that the start below is expected on frame 2.
    world.Step(FRAME);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "at once, before the frame runs";
    EXPECT_TRUE(Played().empty());
    world.Step(FRAME);
    ASSERT_EQ(Played().size(), 1u);
    // Copied, not referenced: the record grows when the stop arrives, and a reference into the
    // vector could dangle by then.
    const AudioEvent start = Played()[0];
    EXPECT_EQ(start.kind, AudioEventKind::Start);
    EXPECT_EQ(start.ClipName(), "Sound/Hum");
    EXPECT_FLOAT_EQ(start.volume, 0.8f);
    EXPECT_TRUE(start.loop);
    EXPECT_FALSE(start.oneShot);
    EXPECT_EQ(start.frame, 2);
    for (int i = 0; i < 5; ++i) world.Step(FRAME);
    EXPECT_TRUE(source->IsPlaying());
    // Seven steps have run by now (1 + 1 + 5), so this stop reaches the mixer on the eighth.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    world.Step(FRAME);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(Played()[1].voice, start.voice);
    EXPECT_EQ(Played()[1].frame, 8);
}

TEST_F(AudioSourceTest, TheMixedOutputCarriesTheSourceVolumeAndMute) {
    AudioSource* source = MakeSource("Speaker", hum);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    world.Step(FRAME);
    // Sample 0.5 times source volume 0.5.
    EXPECT_FLOAT_EQ(Peak(device.Pull(256)), 0.25f);
    source->SetMute(true);
    world.Step(FRAME);
    device.Pull(512);  // the fade to silence
    EXPECT_EQ(Peak(device.Pull(256)), 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "muted, not stopped";
    source->SetMute(false);
    world.Step(FRAME);
    // Discards the fade back up, so that the next pull holds only samples at the settled volume.
    device.Pull(512);
    EXPECT_FLOAT_EQ(Peak(device.Pull(256)), 0.25f);
    world.System<AudioSystem>().SetMasterVolume(0.5f);
    // The master volume is heard in the very next pull, with no step between and no fade to
    // discard: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Peak(device.Pull(256)), 0.125f);
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClip) {
    AudioSource* source = MakeSource("Speaker", hum);
    source->Play();
    world.Step(FRAME);
    source->Play();
    world.Step(FRAME);
    // Start, then the stop of that voice, then a start under a new voice id. The old voice has to
    // end first, or the source would sound twice.
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_EQ(Played()[1].kind, AudioEventKind::Stop);
    EXPECT_EQ(Played()[1].voice, Played()[0].voice);
    EXPECT_EQ(Played()[2].kind, AudioEventKind::Start);
    EXPECT_NE(Played()[2].voice, Played()[0].voice);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAtTheirOwnVolumeAndLeaveIsPlayingAlone) {
    auto shot = ConstantClip("Sound/Shot", 0.4f, 2000);
    AudioSource* source = MakeSource("Gun", hum);
    source->SetVolume(0.5f);
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot);
    // IsPlaying speaks only for the source's own clip, which was never played here.
    EXPECT_FALSE(source->IsPlaying());
    world.Step(FRAME);
    std::vector<AudioEvent> starts = OfKind(Played(), AudioEventKind::Start);
    ASSERT_EQ(starts.size(), 2u);
    for (const AudioEvent& e : starts) {
        EXPECT_TRUE(e.oneShot);
        EXPECT_FALSE(e.loop);
        EXPECT_EQ(e.ClipName(), "Sound/Shot");
    }
    // The source volume 0.5 times the shot's own scale 0.5. The second shot gave no scale and
    // keeps the full 0.5.
    EXPECT_FLOAT_EQ(starts[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(starts[1].volume, 0.5f);
    // Both shots sound at once and their samples add up: 0.1 + 0.2 = 0.3.
    EXPECT_FLOAT_EQ(Peak(device.Pull(128)), 0.4f * 0.25f + 0.4f * 0.5f);
    // With the 128 samples already pulled this runs past the 2000 of the clip, so both voices end;
    // the step after it brings their Finish events into the record.
    device.Pull(2000);
    world.Step(FRAME);
    EXPECT_EQ(OfKind(Played(), AudioEventKind::Finish).size(), 2u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ASourceFallsSilentWhenItsObjectStopsBeingActive) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> act;
    };
    const Case cases[] = {
        {"object deactivated", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"parent deactivated", [](AudioSource& s) { s.transform().Parent()->gameObject().SetActive(false); }},
        {"component disabled", [](AudioSource& s) { s.SetEnabled(false); }},
        {"object destroyed", [](AudioSource& s) { s.world().Destroy(&s.gameObject()); }},
        {"component destroyed", [](AudioSource& s) { s.world().Destroy(&s); }},
    };
    // One second long, far more than the samples pulled in a case, so silence can't come from the
    // shot simply running out.
    auto shot = ConstantClip("Sound/Shot", 0.3f, 44100);
    for (const Case& c : cases) {
        // The world and device are shared by the cases; without this the stops of earlier cases
        // would be counted again.
        device.ClearPlayed();
        GameObject* parent = world.CreateObject("Parent");
        AudioSource* source = MakeSource("Speaker", hum, &parent->transform());
        // Two of the cases destroy the source, after which the raw pointer must not be used. The
        // Ref then tests false and the IsPlaying check is skipped.
        Ref<AudioSource> ref(source);
        source->SetLoop(true);
        source->Play();
        source->PlayOneShot(shot);
        world.Step(FRAME);
        ASSERT_GT(Peak(device.Pull(64)), 0.0f) << c.what;
        c.act(*source);
        world.Step(FRAME);
        std::vector<AudioEvent> stops = OfKind(Played(), AudioEventKind::Stop);
        EXPECT_EQ(stops.size(), 2u) << c.what << ": the clip and the one-shot";
        if (ref) {
            EXPECT_FALSE(ref->IsPlaying()) << c.what;
        }
        // Draws off the tail of the stopped voices before silence is demanded.
        device.Pull(1024);
        EXPECT_EQ(Peak(device.Pull(64)), 0.0f) << c.what;
        world.Step(FRAME);  // collects the voices the mixer let go
        EXPECT_EQ(world.System<AudioSystem>().Mixer().LiveVoices(), 0) << c.what;
        world.Destroy(parent);
        world.Step(FRAME);
    }
}

TEST_F(AudioSourceTest, AnObjectAPoolHandsOutAgainStartsItsNewLifeSilent) {
    AudioSource* source = MakeSource("Pooled", hum);
    source->SetLoop(true);
    source->Play();
    world.Step(FRAME);
    const VoiceId firstLife = Played().back().voice;
    // What a pool does: put it back inactive, later take it out again.
    source->gameObject().SetActive(false);
    // No step runs between the two calls, so no frame ever sees the object inactive. The stop must
    // therefore be taken at the moment of deactivation, and the looping clip must not resume.
    source->gameObject().SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
    world.Step(FRAME);
    ASSERT_EQ(OfKind(Played(), AudioEventKind::Stop).size(), 1u);
    EXPECT_EQ(OfKind(Played(), AudioEventKind::Stop)[0].voice, firstLife);
    source->Play();
    world.Step(FRAME);
    EXPECT_TRUE(source->IsPlaying());
    source->gameObject().SetActive(false);
    world.Step(FRAME);
    ASSERT_EQ(OfKind(Played(), AudioEventKind::Stop).size(), 2u);
    // The second life played under its own voice, so its stop names a different id from the first.
    EXPECT_NE(OfKind(Played(), AudioEventKind::Stop)[1].voice, firstLife);
}

TEST_F(AudioSourceTest, AVoiceStolenByTheCapEndsItsSourcesPlay) {
    std::vector<AudioSource*> sources;
    // The bound is inclusive: one source more than the mixer has voices, which forces exactly one
    // steal.
    for (int i = 0; i <= AudioMixer::MAX_VOICES; ++i) {
        sources.push_back(MakeSource("Speaker" + std::to_string(i), hum));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    world.Step(FRAME);
    device.Pull(16);
    world.Step(FRAME);
    std::vector<AudioEvent> steals = OfKind(Played(), AudioEventKind::Steal);
    ASSERT_EQ(steals.size(), 1u);
    // The victim is the voice that started first, so it is the first source that reads as stopped
    // while the others play on.
    EXPECT_EQ(steals[0].voice, OfKind(Played(), AudioEventKind::Start)[0].voice);
    EXPECT_FALSE(sources[0]->IsPlaying());
    for (std::size_t i = 1; i < sources.size(); ++i) EXPECT_TRUE(sources[i]->IsPlaying()) << i;
}

TEST_F(AudioSourceTest, PlayingAnInactiveOrEmptySourceIsLoggedAndIgnored) {
    LogCapture log;
    AudioSource* empty = MakeSource("Empty", nullptr);
    AudioSource* hidden = MakeSource("Hidden", hum);
    hidden->gameObject().SetActive(false);
    empty->Play();
    hidden->Play();
    hidden->PlayOneShot(hum);
    world.Step(FRAME);
    // One line for each refused call: Play without a clip, then Play and PlayOneShot on the
    // inactive object.
    EXPECT_EQ(log.Count("[Audio]"), 3);
    EXPECT_TRUE(log.Contains("\"Hidden\""));
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_FALSE(hidden->IsPlaying());
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioSourceTest, ADeviceThatFailsToOpenLeavesTheGameOnTheNullDevice) {
    struct BrokenDevice : IAudioDevice {
        bool Open(AudioMixer&) override { return false; }
        void Close() override {}
    } broken;
    LogCapture log;
    AudioSystem& audio = world.System<AudioSystem>();
    // Replaces the fixture's device. Opening fails, so the system falls back to its built-in one,
    // and the events below must be read from there and not through Played().
    audio.AttachDevice(&broken);
    EXPECT_TRUE(log.HasErrors());
    ASSERT_EQ(&audio.Device(), static_cast<IAudioDevice*>(&audio.BuiltInDevice()));
    MakeSource("Speaker", hum)->Play();
    world.Step(FRAME);
    EXPECT_EQ(audio.Mixer().LiveVoices(), 1);
    ASSERT_EQ(audio.BuiltInDevice().Played().size(), 1u);
    EXPECT_EQ(audio.BuiltInDevice().Played()[0].ClipName(), "Sound/Hum");
}

TEST_F(AudioSourceInFrameTimeTest, ClipsEndInFrameTimeUnlessTheyLoop) {
    AudioSource* once = MakeSource("Once", hum);  // 0.1 s: six frames
    AudioSource* looped = MakeSource("Looped", hum);
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    for (int i = 0; i < 5; ++i) world.Step(FRAME);
    EXPECT_TRUE(once->IsPlaying());
    // Both sources play the same 0.5 clip, so their sum is about 1.0; one voice alone could not
    // pass 0.9.
    EXPECT_GT(device.LastPeak(), 0.9f);
    // Five steps covered 3675 of the 4410 samples. The sixth reaches the end, and by the seventh
    // the finish must have been reported.
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_FALSE(once->IsPlaying());
    std::vector<AudioEvent> finished = OfKind(Played(), AudioEventKind::Finish);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].ClipName(), "Sound/Hum");
    EXPECT_FALSE(finished[0].loop);
    for (int i = 0; i < 30; ++i) world.Step(FRAME);
    EXPECT_TRUE(looped->IsPlaying());
    // Half a second later only the looped voice is left, at its plain 0.5.
    EXPECT_FLOAT_EQ(device.LastPeak(), 0.5f);
}

// The same frames as ClipsEndInFrameTimeUnlessTheyLoop, kept without a sample made.
TEST_F(AudioSourceOnTheClockTest, ClipsEndOnTheSameFrameAsWhenMixedButNothingIsHeard) {
    AudioSource* once = MakeSource("Once", hum);  // 0.1 s: six frames
    AudioSource* looped = MakeSource("Looped", hum);
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    for (int i = 0; i < 5; ++i) world.Step(FRAME);
    EXPECT_TRUE(once->IsPlaying());
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_FALSE(once->IsPlaying());
    ASSERT_EQ(OfKind(Played(), AudioEventKind::Finish).size(), 1u);
    for (int i = 0; i < 30; ++i) world.Step(FRAME);
    EXPECT_TRUE(looped->IsPlaying());
    // The looped voice still counts as sounding although the peak below is 0.
    EXPECT_EQ(world.System<AudioSystem>().Mixer().SoundingVoices(), 1);
    EXPECT_EQ(device.LastPeak(), 0.0f);
    // 5 + 2 + 30 steps of 735 samples each: time is counted in full even though nothing was mixed.
    EXPECT_EQ(device.FramesMixed(), 37 * 735);
}

TEST_F(AudioSourceInFrameTimeTest, SteadyFramesWithSoundsAllocateNothing) {
    auto shot = ConstantClip("Sound/Shot", 0.2f, 900);
    AudioSource* music = MakeSource("Music", hum);
    music->SetLoop(true);
    music->Play();
    AudioSource* gun = MakeSource("Gun", shot);
    // One frame of mixed load: a one-shot each time, a Play and a Stop two frames apart, and a
    // music volume that changes on every call.
    auto frame = [&](int i) {
        gun->PlayOneShot(shot, 0.7f);
        if (i % 4 == 0) gun->Play();
        if (i % 4 == 2) gun->Stop();
        music->SetVolume(i % 2 ? 0.9f : 0.8f);
        world.Step(FRAME);
    };
    // Warm-up, so that storage can grow to its steady size before the counter is created.
    for (int i = 0; i < 10; ++i) frame(i);
    qv::test::AllocationCounter counter;
    // Counting i from 0 again gives 30 more Plays (0, 4, ... 116), after the 3 of the warm-up (0,
    // 4, 8). With the music and 130 one-shots that makes 164 starts.
    for (int i = 0; i < 120; ++i) frame(i);
    EXPECT_EQ(counter.Count(), 0u);
    // The music, a one-shot every frame and a Play every fourth frame all started.
    EXPECT_EQ(OfKind(Played(), AudioEventKind::Start).size(), 1u + 130u + 3u + 30u);
}
