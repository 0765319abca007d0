// The data manager reads what the store found when it opened, so a profile
// restored from the backup, a store that started empty after damage and a
// store that cannot be used this run are told apart from a normal load.
#include <fstream>

#include "tests/game/profile/ProfileTestSupport.h"

using namespace quelvar;
using namespace quelvar::profile_test;

namespace {

class StoreStatusTest : public ProfileTest {
protected:
    std::filesystem::path File() const { return folder.Path() / SecurePrefs::FILE_NAME; }
    std::filesystem::path Backup() const { return folder.Path() / (std::string(SecurePrefs::FILE_NAME) + ".bak"); }
    // Flips the last byte's bits: writing a fixed byte left the file whole
    // whenever its (randomly sealed) last byte already was that value.
    void Damage(const std::filesystem::path& file) {
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        io.seekg(-1, std::ios::end);
        const int last = io.get();
        ASSERT_NE(last, std::char_traits<char>::eof()) << file;
        io.seekp(-1, std::ios::end);
        io.put(static_cast<char>(last ^ 0xFF));
        ASSERT_TRUE(io.good()) << file;
    }
    // Two saves with different crystals: the backup holds the first.
    void SaveTwice() {
        DataManager& first = LaunchAndInit();
        first.playerData.Crystal = 111;
        ASSERT_TRUE(first.SaveData());
        first.playerData.Crystal = 222;
        ASSERT_TRUE(first.SaveData());
    }
};

TEST_F(StoreStatusTest, ANormalLoadSaysSo) {
    SaveTwice();
    DataManager& manager = LaunchAndInit();
    EXPECT_EQ(manager.StoreStatus(), qv::LoadStatus::Ok);
    EXPECT_EQ(manager.ProfileStatus(), ProfileLoadStatus::Loaded);
    EXPECT_EQ(manager.playerData.Crystal, 222);
}

TEST_F(StoreStatusTest, AProfileFromTheBackupIsRestoredNotLoaded) {
    SaveTwice();
    Launch();  // closes the store
    qv::LogCapture capture;
    Damage(File());
    DataManager& manager = LaunchAndInit();
    EXPECT_EQ(manager.StoreStatus(), qv::LoadStatus::RecoveredFromBackup);
    EXPECT_EQ(manager.ProfileStatus(), ProfileLoadStatus::RestoredFromBackup);
    EXPECT_NE(manager.StoreMessage().find("damaged"), std::string::npos) << manager.StoreMessage();
    EXPECT_EQ(manager.playerData.Crystal, 111);
}

TEST_F(StoreStatusTest, BothFilesDamagedIsANewPlayerAfterDamageNotAFirstLaunch) {
    SaveTwice();
    Launch();
    qv::LogCapture capture;
    Damage(File());
    Damage(Backup());
    DataManager& manager = LaunchAndInit();
    EXPECT_EQ(manager.StoreStatus(), qv::LoadStatus::DamagedStartedEmpty);
    EXPECT_EQ(manager.ProfileStatus(), ProfileLoadStatus::StoreDamagedNewPlayer);
    EXPECT_EQ(manager.playerData.Crystal, 100);
}

TEST_F(StoreStatusTest, AStoreUnderAnotherKeyIsNeverSavedOver) {
    SaveTwice();
    Launch();
    const auto mainBytes = [this] {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string before = mainBytes();
    ASSERT_TRUE(Settings::Set("cipherKey", "ABCDEFGHIJKLMNOPQRSTUVWX"));
    qv::LogCapture capture;
    DataManager& manager = LaunchAndInit();
    EXPECT_EQ(manager.StoreStatus(), qv::LoadStatus::WrongKey);
    EXPECT_EQ(manager.ProfileStatus(), ProfileLoadStatus::StoreUnusable);
    EXPECT_EQ(manager.playerData.Crystal, 100);  // a new player plays...
    EXPECT_FALSE(manager.SaveData());            // ...and is never saved
    manager.OnApplicationQuit();
    EXPECT_EQ(capture.Count("The profile is not saved this run"), 1);  // said once
    Launch();
    EXPECT_EQ(mainBytes(), before);
    Settings::ResetToDefaults();
    EXPECT_EQ(LaunchAndInit().playerData.Crystal, 222);
}

}  // namespace
