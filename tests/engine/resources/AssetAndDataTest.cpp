// Typed assets and data files by resource path.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {
// Registers shared objects and writes real files, then looks both up by path. The resource
// registry is static, so state would carry from one test to the next: the fixture points the data
// root at its own temporary folder before each test and clears the registry after it. Log lines
// are captured and counted, so a lookup that fails must also report it.
struct FakeTexture {
    int width = 0;
};
struct FakeSound {};

class AssetsAndData : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetDataRoot(folder.Path()); }
    void TearDown() override { Resources::Clear(); }
    // Folders are made first because an ofstream does not create them. The stream is a temporary
    // that closes at the end of its statement, so the text is on disk before the next lookup.
    void Write(const std::string& relative, const std::string& text) {
        auto path = folder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    test::TempFolder folder;
};
}  // namespace

TEST_F(AssetsAndData, AnAssetIsFoundOnlyUnderItsOwnType) {
    auto logo = std::make_shared<FakeTexture>(FakeTexture{256});
    ASSERT_TRUE(Resources::RegisterAsset("UITexture/Logo", logo));
    EXPECT_EQ(Resources::Load<FakeTexture>("UITexture/Logo"), logo);

    LogCapture log;
    EXPECT_EQ(Resources::Load<FakeSound>("UITexture/Logo"), nullptr);
    EXPECT_EQ(log.Count("not of the type"), 1);
    EXPECT_EQ(Resources::Load<FakeTexture>("UITexture/Missing"), nullptr);
    EXPECT_EQ(log.Count("Asset not found: UITexture/Missing"), 1);
    // The null pointer still carries a type; refusing it gives the third of the three lines
    // counted below.
    EXPECT_FALSE(Resources::RegisterAsset("UITexture/Null", std::shared_ptr<FakeTexture>()));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(AssetsAndData, UnloadingForgetsThePathWhileHoldersKeepTheirCopy) {
    Resources::RegisterAsset("Medal/Gold", std::make_shared<FakeTexture>(FakeTexture{64}));
    std::shared_ptr<FakeTexture> held = Resources::Load<FakeTexture>("Medal/Gold");
    EXPECT_TRUE(Resources::UnloadAsset("Medal/Gold"));
    EXPECT_FALSE(Resources::UnloadAsset("Medal/Gold"));
    LogCapture log;
    EXPECT_EQ(Resources::Load<FakeTexture>("Medal/Gold"), nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->width, 64);
}

TEST_F(AssetsAndData, ADataPathTriesItsExtensionsInOrder) {
    Write("DataTable/EnemyShip.txt", "from txt");
    EXPECT_EQ(Resources::LoadText("DataTable/EnemyShip"), "from txt");
    // Written second, yet it wins: the default order tries .json before .txt.
    Write("DataTable/EnemyShip.json", "[{\"id\": 1}]");
    EXPECT_EQ(Resources::LoadText("DataTable/EnemyShip"), "[{\"id\": 1}]");
    EXPECT_EQ(Resources::FindDataFile("DataTable/EnemyShip"), folder.Path() / "DataTable/EnemyShip.json");

    // With .json off the list the file on disk is passed over; no .bytes exists for this path, so
    // .txt answers.
    Resources::SetDataExtensions({".bytes", ".txt"});
    EXPECT_EQ(Resources::LoadText("DataTable/EnemyShip"), "from txt");
    Write("DataTable/Empty.bytes", "");
    // A file with no content counts as found: the result is an empty string, not nullopt.
    EXPECT_EQ(Resources::LoadText("DataTable/Empty"), "");
}

TEST_F(AssetsAndData, AMissingDataFileYieldsNoneAndLogsOneErrorPerCall) {
    Write("DataTable/Other.json", "{}");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("DataTable/MissionConfig"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("DataTable/MissionConfig"), std::nullopt);
    EXPECT_EQ(log.Count("Data file not found: DataTable/MissionConfig"), 2);
    EXPECT_EQ(log.Lines().size(), 2u) << "one line per call, not one per extension tried";
    EXPECT_EQ(Resources::FindDataFile("DataTable/MissionConfig"), std::nullopt);
}

TEST_F(AssetsAndData, ADataPathCannotLeaveTheDataFolder) {
    Write("secret.json", "no");
    // The file now lies one level above the root, exactly where "../secret" would lead if the path
    // were simply joined on.
    Resources::SetDataRoot(folder.Path() / "assets");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("../secret"), std::nullopt);
    EXPECT_TRUE(log.Contains("Not a resource path"));
}
