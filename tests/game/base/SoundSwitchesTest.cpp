// The game manager's sound switches: plain preferences, 1 when missing, handed to the sound manager.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/prefs/PlainPrefs.h"
#include "game/base/SoundManager.h"
#include "game/base/SoundSwitches.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace {
// Checks that the two sound preferences survive on disk and reach the live SoundManager. The
// fixture points the user data folder at a temporary one and closes the store on both sides of a
// test, so each test starts with nothing stored. The destructor body runs before the members go,
// so the store is closed while the folder still exists.
class SoundSwitchesTest : public ::testing::Test {
protected:
    SoundSwitchesTest() {
        qv::Paths::SetUserDataFolder(folder.Path());
        SoundSwitches::Close();
    }
    ~SoundSwitchesTest() override {
        SoundSwitches::Close();
        qv::Paths::ResetOverrides();
    }
    // What a later run reads from the file.
    int32_t Stored(const char* key) {
        // The store is closed before a second PlainPrefs opens the same file. The fallback of -100
        // is a value that is not set here, so a missing key cannot pass for a stored 0.
        SoundSwitches::Close();
        qv::PlainPrefs file(folder.Path() / qv::PlainPrefs::DEFAULT_FILE_NAME);
        return file.GetInt(key, -100);
    }

    qv::test::TempFolder folder;
    qv::World world;
};
}  // namespace

TEST_F(SoundSwitchesTest, BothSwitchesReadOnWhenNothingIsStored) {
    EXPECT_EQ(SoundSwitches::GetIsSound(), 1);
    EXPECT_EQ(SoundSwitches::GetIsBGM(), 1);
    EXPECT_FALSE(SoundSwitches::Store().HasKey(SoundSwitches::IS_SOUND_KEY));  // reading stores nothing
}

TEST_F(SoundSwitchesTest, SettingStoresThePreferenceAndTellsTheSoundManager) {
    struct Case {
        const char* key;
        std::function<void(int32_t)> set;
        std::function<int32_t()> get;
        std::function<bool(const SoundManager&)> managerSwitch;
    };
    const Case cases[] = {
        {SoundSwitches::IS_SOUND_KEY, SoundSwitches::SetIsSound, SoundSwitches::GetIsSound,
         [](const SoundManager& m) { return m.isSound; }},
        {SoundSwitches::IS_BGM_KEY, SoundSwitches::SetIsBGM, SoundSwitches::GetIsBGM,
         [](const SoundManager& m) { return m.isBGM(); }},
    };
    SoundManager* manager = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
    for (const Case& c : cases) {
        // The value 2 is stored and read back as 2, yet the manager's switch reads off.
        for (int32_t value : {0, 1, 2, 0}) {
            c.set(value);
            EXPECT_EQ(c.managerSwitch(*manager), value == 1) << c.key << " = " << value;  // on exactly at 1
            EXPECT_EQ(c.get(), value) << c.key;
            EXPECT_EQ(Stored(c.key), value) << c.key;
        }
    }
    EXPECT_EQ(SoundManager::instance(), manager);  // the scene's manager, not a new one
}
