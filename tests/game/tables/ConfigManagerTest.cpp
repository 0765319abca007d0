// The start-up loading sequence, stepped frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/tables/ConfigManager.h"
#include "tests/game/tables/TableTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;
using namespace quelvar::table_test;

namespace {

// The expected reading order. The order numbers in the tests below are positions in this list.
const std::vector<std::string> ALL(ConfigManager::TABLE_NAMES.begin(), ConfigManager::TABLE_NAMES.end());

// A data folder holding copies of the game's tables, so tests can break or remove one.
class DataCopy {
public:
    // Copies the shipped tables into the temporary folder and then makes that folder the data
    // root, so that removing or overwriting a file here does not touch the assets.
    DataCopy() {
        std::filesystem::create_directories(folder.Path() / "DataTable");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(QUELVAR_ASSETS_DIR) / "DataTable")) {
            std::filesystem::copy_file(entry.path(), folder.Path() / "DataTable" / entry.path().filename());
        }
        qv::Resources::SetDataRoot(folder.Path());
    }
    std::filesystem::path File(const std::string& name) const {
        return folder.Path() / "DataTable" / (name + ".json");
    }
    void Remove(const std::string& name) const { std::filesystem::remove(File(name)); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(File(name)) << text; }
    std::string Read(const std::string& name) const {
        std::ifstream in(File(name));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    qv::test::TempFolder folder{"quelvar-tables"};
};

// One start-up: a world, the manager, and a record of the callback.
struct Boot {
    // Members are initialised from top to bottom: the data root is set, and the world and the log
    // exist, before instance() obtains the manager. Reordering them could ask for the manager
    // without a world or lose log lines.
    ConfigSlate slate;
    DataCopy data;
    qv::World world;
    qv::LogCapture log;
    ConfigManager* manager = ConfigManager::instance();
    int calls = 0;
    int frameOfCall = -1;
    bool allPresentAtCall = false;

    // Captures this, so the Boot must stay where it is while a sequence may still call back. It
    // notes the frame and whether the tables were present at that moment, since a later check
    // could not tell.
    std::function<void()> Callback() {
        return [this] {
            ++calls;
            frameOfCall = world.Time().frameCount;
            allPresentAtCall = ConfigManager::AllTablesPresent();
        };
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(FRAME);
    }
    // The tables read so far, in the order they were read.
    std::vector<std::string> Loaded() const {
        // Takes the name between the prefix and the first colon of a log line. The prefix holds no
        // colon itself, so searching from the start of the line is enough.
        const std::string prefix = "[ConfigManager] Loaded DataTable/";
        std::vector<std::string> names;
        for (const qv::LogLine& line : log.Lines()) {
            // rfind with position 0 can match only at the start, so this is a starts-with test.
            if (line.text.rfind(prefix, 0) == 0)
                names.push_back(line.text.substr(prefix.size(), line.text.find(':') - prefix.size()));
        }
        return names;
    }
    std::vector<bool> Present() const {
        std::vector<bool> present;
        for (int i = 0; i < ConfigManager::TABLE_COUNT; ++i)
            present.push_back(ConfigManager::IsTablePresent(i));
        return present;
    }
};

// The presence pattern of a sequence held at table number order: for 4, entries 0 to 3 are true
// and the rest false.
std::vector<bool> PresentBefore(int order) {
    std::vector<bool> present(ConfigManager::TABLE_COUNT, false);
    for (int i = 0; i < order; ++i) present[i] = true;
    return present;
}

}  // namespace

TEST(ConfigManager, WithEveryTableAtHandTheWholeSequenceRunsInsideInit) {
    Boot boot;
    boot.manager->Init(boot.Callback());
    // No frame has been stepped: loading and the callback happened within the call.
    EXPECT_EQ(boot.calls, 1);
    EXPECT_EQ(boot.frameOfCall, 0);
    EXPECT_TRUE(boot.allPresentAtCall);
    EXPECT_EQ(boot.Loaded(), ALL);
    EXPECT_FALSE(boot.log.HasErrors());
    // After calling back the sequence waits one frame, then ends.
    EXPECT_TRUE(boot.manager->IsRoutineRunning("LoadData"));
    boot.Step();
    EXPECT_FALSE(boot.manager->IsRoutineRunning("LoadData"));
    boot.Step(10);
    EXPECT_EQ(boot.calls, 1);
}

TEST(ConfigManager, AMissingTableHoldsTheSequenceFrameAfterFrameWithoutReadingItAgain) {
    // Order 0 is the case where nothing is read before the wait.
    for (int order : {0, 4, 8, 9}) {
        const std::string name = ALL[order];
        SCOPED_TRACE(name);
        Boot boot;
        boot.data.Remove(name);
        boot.manager->Init(boot.Callback());
        // The tables before the missing one were read; it and the ones after it are absent.
        EXPECT_EQ(boot.Loaded(), std::vector<std::string>(ALL.begin(), ALL.begin() + order));
        EXPECT_EQ(boot.Present(), PresentBefore(order));
        for (int frame = 1; frame <= 30; ++frame) {
            boot.Step();
            ASSERT_EQ(boot.Present(), PresentBefore(order)) << "frame " << frame;
        }
        EXPECT_EQ(boot.calls, 0);
        // One entry after 30 frames: the file is tried once, and afterwards the sequence just
        // watches for the table. The space after the name keeps a longer name from matching.
        EXPECT_EQ(boot.log.Count("Data file not found: DataTable/" + name + " "), 1);
        EXPECT_EQ(boot.log.Count("[ConfigManager] Table DataTable/" + name + " is not present ("), 1);

        // The table turns up between frames 30 and 31: the sequence goes on in frame 31,
        // reads the remaining tables in that frame and calls back once.
        PutEmptyTable(order);
        boot.Step();
        EXPECT_EQ(boot.Present(), std::vector<bool>(ConfigManager::TABLE_COUNT, true));
        EXPECT_EQ(boot.calls, 1);
        EXPECT_EQ(boot.frameOfCall, 31);
        std::vector<std::string> rest = ALL;
        // The missing table was put in place by hand and not read from a file, so it has no Loaded
        // line and is left out of the expected list.
        rest.erase(rest.begin() + order);
        EXPECT_EQ(boot.Loaded(), rest);
        boot.Step(5);
        EXPECT_EQ(boot.calls, 1);
    }
}

TEST(ConfigManager, AMissingMissionTableStopsLoadingAfterTheMedalTable) {
    Boot boot;
    boot.data.Remove("MissionConfig");
    boot.manager->Init(boot.Callback());
    boot.Step(120);
    ASSERT_NE(ConfigManager::medalConfig, nullptr);
    EXPECT_EQ(ConfigManager::missionConfig, nullptr);
    // This table's file is in the folder, but its turn comes after the missing one.
    EXPECT_EQ(ConfigManager::localizationTable, nullptr);
    EXPECT_EQ(boot.calls, 0);
}

TEST(ConfigManager, AnUnusableFileLeavesItsTableAbsentAndNamesTheFile) {
    struct Case {
        const char* label;
        const char* table;
        // A plain function pointer, which the lambdas convert to because they capture nothing. It
        // gets the data copy so that a case can borrow another table's text.
        std::string (*text)(const DataCopy&);
        const char* reason;
    };
    const Case cases[] = {
        {"not JSON", "GunConfig",
         [](const DataCopy&) { return std::string("{\"primaryKeyName\": \"id\", "); }, "is not valid JSON"},
        {"another table's rows", "EnemyShipConfig", [](const DataCopy& d) { return d.Read("GunConfig"); },
         "has no field \"speed\""},
        {"rows out of order", "MedalConfig",
         [](const DataCopy&) {
             return std::string(R"({"primaryKeyName":"id","records":[)") +
                    R"({"id":2,"name":"","description":"","hp":0,"shield":0,"damage":0,"textureName":"","cash":0,"crystal":1,"missionConfigString":"","missionDescription":"","rarity":"","modelName":""},)" +
                    R"({"id":1,"name":"","description":"","hp":0,"shield":0,"damage":0,"textureName":"","cash":0,"crystal":1,"missionConfigString":"","missionDescription":"","rarity":"","modelName":""}]})";
         },
         "not in ascending key order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Boot boot;
        boot.data.Write(c.table, c.text(boot.data));
        boot.manager->Init(boot.Callback());
        boot.Step(3);
        // The search below stops only on a match, so a case's table must be a name from ALL.
        int order = 0;
        while (ALL[order] != c.table) ++order;
        EXPECT_EQ(boot.Present(), PresentBefore(order));
        EXPECT_EQ(boot.calls, 0);
        const std::string file = boot.data.File(c.table).string();
        // The reader's entry gives the full path and the reason, and the manager's entry reports
        // the table as absent, so one bad file leaves both kinds in the log.
        EXPECT_TRUE(boot.log.Contains("[DataTable] " + file + ": "));
        EXPECT_TRUE(boot.log.Contains(c.reason));
        EXPECT_TRUE(boot.log.Contains("[ConfigManager] Table DataTable/" + std::string(c.table) +
                                      " is not present (" + file + ")"));
    }
}

TEST(ConfigManager, InitWhileWaitingJoinsTheRunningSequence) {
    Boot boot;
    boot.data.Remove("WaveConfig");
    std::vector<std::string> calls;
    boot.manager->Init([&] { calls.push_back("first"); });
    boot.Step(3);
    // The sequence is still waiting, so this adds a callback instead of starting another. Both run
    // in the order they were given once the table appears.
    boot.manager->Init([&] { calls.push_back("second"); });
    boot.Step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boot.log.Count("Data file not found: DataTable/WaveConfig "), 1);  // no second sequence read it
    ConfigManager::waveConfig = std::make_shared<WaveConfig>();
    boot.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    boot.Step(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(ConfigManager, ACallbackThatCallsInitAgainIsAnsweredAtOnce) {
    Boot boot;
    int inner = 0;
    // The inner Init() runs while the outer callback is still being called. The tables are present
    // by then, so its callback is answered within the same call.
    boot.manager->Init([&] { boot.manager->Init([&] { ++inner; }); });
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(boot.Loaded(), ALL);  // the second sequence read nothing again
}

TEST(ConfigManager, ATablePresentBeforeInitIsKept) {
    Boot boot;
    auto own = std::make_shared<EnemyShipConfig>();
    own->primaryKeyName = "id";
    own->records.push_back({77, "Probe", "Enemy1", 0, "1", 5});
    ConfigManager::enemyShipConfig = own;
    boot.manager->Init(boot.Callback());
    EXPECT_EQ(boot.calls, 1);
    // Compares the pointers: the very object set before Init() is still in use, not an equal one
    // read from the file.
    EXPECT_EQ(ConfigManager::enemyShipConfig, own);
    std::vector<std::string> others = ALL;
    others.erase(others.begin() + 1);
    EXPECT_EQ(boot.Loaded(), others);
}

TEST(ConfigManager, AStoppedSequenceKeepsItsCallbackForTheNextInit) {
    Boot boot;
    boot.data.Remove("ConfigItem");
    boot.manager->Init(boot.Callback());
    boot.Step(2);
    // Deactivating the manager's object stops its routines; Init then refuses to start.
    boot.manager->gameObject().SetActive(false);
    boot.Step(2);
    boot.log.Clear();
    // No callback is passed here or in the restart below, so the single call counted at the end
    // can only be the one kept from the first Init().
    boot.manager->Init(nullptr);
    EXPECT_TRUE(boot.log.Contains("[ConfigManager] Cannot load the tables"));
    boot.manager->gameObject().SetActive(true);
    // 6 is the position of ConfigItem, the table removed above.
    PutEmptyTable(6);
    boot.manager->Init(nullptr);  // starts afresh: the stopped sequence no longer counts as waiting
    EXPECT_EQ(boot.calls, 1);
    EXPECT_TRUE(boot.allPresentAtCall);
}

TEST(ConfigManager, UnLoadKeepsTheTables) {
    Boot boot;
    boot.manager->Init(nullptr);
    ASSERT_TRUE(ConfigManager::AllTablesPresent());
    boot.manager->UnLoad();
    EXPECT_TRUE(ConfigManager::AllTablesPresent());
}
