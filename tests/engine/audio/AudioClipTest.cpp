// Clips by resource path, and what makes a clip playable.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/engine/audio/AudioTestClips.h"

using namespace qv;
using qv::test::ConstantClip;

// Registers small generated clips under resource paths and checks that good ones are found and
// malformed ones refused. Both tests clear the shared resources before and after, so no clip leaks
// from one into the other.
TEST(AudioClipTest, ClipsAreRegisteredAndFoundByPath) {
    Resources::Clear();
    auto clip = ConstantClip("Sound/Blip", 0.2f, 4410, 22050);
    // 4410 mono samples at 22050 a second.
    EXPECT_FLOAT_EQ(clip->Duration(), 0.2f);
    ASSERT_TRUE(RegisterAudioClip("Sound/Blip", clip));
    // Compares pointers: the lookup returns the registered object, not a copy.
    EXPECT_EQ(LoadAudioClip("Sound/Blip"), clip);
    LogCapture log;
    EXPECT_EQ(LoadAudioClip("Sound/Missing"), nullptr);
    EXPECT_TRUE(log.HasErrors());
    Resources::Clear();
}

TEST(AudioClipTest, UnplayableClipsAreRefused) {
    struct Case {
        const char* what;
        int rate, channels, samples;
    };
    // 31 samples in two channels make 15 frames with one sample left over.
    const Case cases[] = {{"no samples", 44100, 1, 0},   {"three channels", 44100, 3, 30},
                          {"half a frame", 44100, 2, 31}, {"no rate", 0, 1, 100}};
    Resources::Clear();
    for (const Case& c : cases) {
        auto clip = ConstantClip(c.what, 0.1f, c.samples);
        clip->sampleRate = c.rate;
        clip->channels = c.channels;
        EXPECT_FALSE(clip->IsPlayable()) << c.what;
        LogCapture log;
        EXPECT_FALSE(RegisterAudioClip("Sound/Bad", clip)) << c.what;
        EXPECT_TRUE(log.Contains("Sound/Bad")) << c.what;
    }
    EXPECT_TRUE(ConstantClip("fine", 0.1f, 2, 8000)->IsPlayable());
    Resources::Clear();
}
