// The first set under its names: pictures as textures, sounds as clips.
#include <gtest/gtest.h>

#include "content/procedural/FirstSet.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

using namespace qv;
using namespace qv::procedural;

// Checks that one call to RegisterFirstSet makes each picture findable through Textures and each
// sound loadable through LoadAudioClip, under the names in FirstSetNames. Textures and Resources
// are shared by the whole process, so both are cleared first, to keep earlier entries from
// satisfying the lookups, and again at the end, to keep this set out of later tests.
TEST(FirstSetRegistrationTest, EveryPictureAndSoundCanBeFoundByName) {
    Textures::Clear();
    Resources::Clear();
    ASSERT_TRUE(RegisterFirstSet());
    using N = FirstSetNames;
    struct Picture {
        const char* name;
        int width, height;
    };
    const Picture pictures[] = {{N::PLAYER_SHIP, 128, 128},   {N::ENEMY_SHIP, 128, 128},        {N::PLAYER_BULLET, 24, 64},
                                {N::ENEMY_BULLET, 32, 32},    {N::EXPLOSION_PARTICLE, 64, 64}, {N::GLOW, 64, 64},
                                {N::BACKGROUND, 512, 1024}};
    for (const Picture& p : pictures) {
        const Texture* texture = Textures::Find(p.name);
        ASSERT_NE(texture, nullptr) << p.name;
        EXPECT_EQ(texture->Width(), p.width) << p.name;
        EXPECT_EQ(texture->Height(), p.height) << p.name;
    }
    for (const char* name : {N::EXPLOSION_SOUND, N::SHOT_SOUND, N::BATTLE_MUSIC}) {
        const auto clip = LoadAudioClip(name);
        // Has to stop the test on null, because the next checks read through the pointer.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->Frames(), 0) << name;
    }
    Textures::Clear();
    Resources::Clear();
}
