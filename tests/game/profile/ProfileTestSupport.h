#pragma once
// Shared pieces of the player data store tests: each test runs in its own user
// data folder with the game's store closed and every hook unwired; a "launch"
// is a fresh world with a fresh data manager, as a new run of the game would be.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/prefs/EncryptedPrefs.h"
#include "game/base/Settings.h"
#include "game/profile/DamagedProfile.h"
#include "game/profile/DataManager.h"
#include "game/profile/ProfileSeams.h"
#include "game/profile/SecurePrefs.h"
#include "tests/support/TempFolder.h"

namespace quelvar::profile_test {

inline constexpr float FRAME = 1.0f / 60.0f;

class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        Settings::ResetToDefaults();
        qv::Paths::SetUserDataFolder(folder.Path());
        SecurePrefs::Close();
        ProfileSeams::Reset();
    }
    ~ProfileTest() override {
        world.reset();
        SecurePrefs::Close();
        ProfileSeams::Reset();
        qv::Paths::ResetOverrides();
    }

    // A new run: the previous run's store is closed (flushing what it held)
    // and its world is gone.
    DataManager& Launch() {
        world.reset();
        SecurePrefs::Close();
        world = std::make_unique<qv::World>();
        manager = world->CreateObject("[@DataManager]")->AddComponent<DataManager>();
        return *manager;
    }
    DataManager& LaunchAndInit() {
        DataManager& launched = Launch();
        launched.Init(nullptr);
        return launched;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step(FRAME);
    }

    // Writes a value into the store before the game reads it.
    void StoreBeforeLaunch(const std::string& key, const std::string& text) {
        SecurePrefs::Store().SetString(key, text);
        SecurePrefs::Store().Flush();
        SecurePrefs::Close();
    }

    // What the store file on disk holds under `key` now, read by a separate
    // opening of the file (it only reads, so it never writes the file).
    std::optional<std::string> OnDisk(const std::string& key) const {
        qv::EncryptedPrefs reader(folder.Path() / SecurePrefs::FILE_NAME, Settings::Get("cipherKey"));
        if (!reader.HasKey(key)) return std::nullopt;
        return reader.GetString(key);
    }
    std::optional<bool> BoolOnDisk(const std::string& key) const {
        qv::EncryptedPrefs reader(folder.Path() / SecurePrefs::FILE_NAME, Settings::Get("cipherKey"));
        if (!reader.HasKey(key)) return std::nullopt;
        return reader.GetBool(key);
    }

    qv::test::TempFolder folder{"quelvar-profile"};
    std::unique_ptr<qv::World> world;
    DataManager* manager = nullptr;
};

}  // namespace quelvar::profile_test
