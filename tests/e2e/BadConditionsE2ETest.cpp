// The real binary under bad conditions a careful player or a hostile input
// would bring: every run ends with the player's data intact and a clear
// message (exit code 2 where the run must not start), never an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/AutomationClient.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;
using qv::test::ProgramResult;
using qv::test::RunProgram;
using qv::test::TempFolder;

// Starts the built game as a separate process and judges it from outside: exit code, error output,
// automation replies and the files it leaves behind. The fixture gives each test fresh data and
// settings folders; Run() launches the game, Automation() adds the automation flags, and
// StateAfterBoot() does one boot, one state query and a quit. Because quitting saves,
// StateAfterBoot() is also how the tests produce a store. They then swap, break or block files,
// run again, and compare statuses and bytes.
constexpr const char* OTHER_KEY = "ABCDEFGHIJKLMNOPQRSTUVWX";
// One command per line. Its reply is the first line of output, so the replies a test cares about
// start at index 1, and the frame counter stands at 40.
constexpr const char* BOOT = "{\"cmd\":\"step\",\"frames\":40}\n";

std::string ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
    // string, not as an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no extra entry, but blank lines in the middle are kept: "a\n\nb\n"
    // gives three lines. The reply counts checked below depend on this.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool AnyNamed(const std::filesystem::path& folder, const std::string& prefix) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix. The tests use it for files whose names go on with an ending they do not know.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    }
    return false;
}

struct BadConditions : ::testing::Test {
    TempFolder data{"quelvar-e2e-data"};
    TempFolder config{"quelvar-e2e-config"};
    // Built from data, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::filesystem::path store = data.Path() / "prefs.secure";

    // A run of the game with its own settings folder (XDG_CONFIG_HOME/quelvar).
    ProgramResult Run(std::vector<std::string> args, const std::string& input = {}) {
        return RunProgram(QUELVAR_BINARY, args, input, {{"XDG_CONFIG_HOME", config.Path().string()}});
    }
    ProgramResult Automation(const std::string& input, std::vector<std::string> extra = {},
                             const std::filesystem::path& folder = {}) {
        // An empty folder argument stands for the fixture's own data folder.
        std::vector<std::string> args = {"--headless", "--automation", "--data-dir",
                                         (folder.empty() ? data.Path() : folder).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args, input);
    }
    // The automation state after booting, from a run that then quits (and saves).
    json StateAfterBoot(const std::filesystem::path& folder = {}) {
        // No quit command is sent; the run ends when its input does.
        ProgramResult run = Automation(std::string(BOOT) + "{\"cmd\":\"state\"}\n", {}, folder);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto lines = Lines(run.out);
        // Expects exactly the step reply and the state reply. ASSERT cannot be used in a function
        // that returns a value, so the failure is added by hand and a null json returned; looking
        // up keys in it gives null, which fails the caller's comparisons instead of crashing.
        if (lines.size() != 2) {
            ADD_FAILURE() << run.out << run.err;
            return nullptr;
        }
        return json::parse(lines[1])["state"];
    }
    std::filesystem::path SettingsFile() {
        // Creates only the folder, so a test can put either a file or a directory at the path
        // itself.
        std::filesystem::create_directories(config.Path() / "quelvar");
        return config.Path() / "quelvar" / "settings.json";
    }
};

TEST_F(BadConditions, ANonAsciiByteOnTheAutomationInputIsAnsweredAndTheQuitSaveHappens) {
    // Three bad lines follow the boot: a non-ASCII character, an empty line and a fractional frame
    // count.
    ProgramResult run = Automation(std::string(BOOT) + "\xc3\xa9\n" + "\n" + "{\"cmd\":\"step\",\"frames\":2.9}\n");
    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto lines = Lines(run.out);
    // The boot's reply and one for each bad line, the empty one included.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        json reply = json::parse(lines[i]);
        EXPECT_EQ(reply["ok"], false) << lines[i];
        // Still 40: no refused line moved the game on. Had 2.9 been cut down to 2, the last reply
        // would say 42.
        EXPECT_EQ(reply["frame"], 40) << lines[i];
    }
    EXPECT_TRUE(std::filesystem::exists(store)) << "the quit-time save was skipped";
}

TEST_F(BadConditions, TheStateReportsTheStoreTheProfileAndTheDialogs) {
    json state = StateAfterBoot();
    EXPECT_EQ(state["store"]["status"], "NewFile") << state;
    EXPECT_EQ(state["profile"]["status"], "NewPlayer");
    EXPECT_EQ(state["profile"]["crystals"], 100);
    EXPECT_EQ(state["profile"]["cash"], 0);
    EXPECT_EQ(state["profile"]["bestScore"], 0);
    EXPECT_EQ(state["profile"]["ships"], json::array({1}));
    EXPECT_EQ(state["dialogs"], json::array());
    // A second process reads what the first one saved on quitting, so the statuses change from new
    // to loaded.
    json again = StateAfterBoot();
    EXPECT_EQ(again["store"]["status"], "Ok") << again;
    EXPECT_EQ(again["profile"]["status"], "Loaded");
}

TEST_F(BadConditions, AStoreUnderAnotherKeyStopsTheRunNamingTheSettingAndIsUntouched) {
    StateAfterBoot();
    StateAfterBoot();  // a second save, so there is a backup too
    const std::string mainBytes = ReadBytes(store), backupBytes = ReadBytes(data.Path() / "prefs.secure.bak");
    const auto names = [&] {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path())) all.push_back(entry.path().filename());
        // A directory is listed in no fixed order, so the names are sorted before two listings are
        // compared. The comparison also catches files added, such as a copy set aside or a
        // leftover temporary.
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = names();

    ProgramResult wrongKey = Automation(BOOT, {"--set", std::string("cipherKey=") + OTHER_KEY});
    EXPECT_EQ(wrongKey.exitCode, 2) << wrongKey.err;
    EXPECT_NE(wrongKey.err.find("cipherKey"), std::string::npos) << wrongKey.err;
    EXPECT_NE(wrongKey.err.find("another cipher key"), std::string::npos) << wrongKey.err;

    // The same key from a settings file that cannot be read: an error, not the default key.
    std::filesystem::create_directory(SettingsFile());
    ProgramResult unreadable = Automation(BOOT);
    EXPECT_EQ(unreadable.exitCode, 2) << unreadable.err;
    EXPECT_NE(unreadable.err.find("settings.json"), std::string::npos) << unreadable.err;
    // Clears the path, so the next case can write an ordinary file there.
    std::filesystem::remove(SettingsFile());

    // A hundred thousand open brackets: a parser that recursed once per level could exhaust the
    // stack, and here the run must end with a message. The temporary stream closes at the end of
    // the statement, so the file is complete before the run starts.
    std::ofstream(SettingsFile()) << "{\"cipherKey\":" << std::string(100000, '[') << "}";
    ProgramResult nested = Automation(BOOT);
    EXPECT_EQ(nested.exitCode, 2) << nested.err;
    EXPECT_NE(nested.err.find("nested too deeply"), std::string::npos) << nested.err;
    std::filesystem::remove(SettingsFile());

    // Compared before the next StateAfterBoot(), which saves again and may change these files.
    EXPECT_EQ(ReadBytes(store), mainBytes);
    EXPECT_EQ(ReadBytes(data.Path() / "prefs.secure.bak"), backupBytes);
    EXPECT_EQ(names(), before);
    // With its own key the profile is all there.
    json state = StateAfterBoot();
    EXPECT_EQ(state["store"]["status"], "Ok") << state;
    EXPECT_EQ(state["profile"]["status"], "Loaded");
}

TEST_F(BadConditions, AStoreCopiedFromAnotherDataFolderIsReportedAndTheBackupUsed) {
    TempFolder other("quelvar-e2e-other");
    StateAfterBoot(other.Path());
    StateAfterBoot();
    // The backup is the flush before the last; a copy of the last one stands
    // in for a save made earlier in this folder.
    std::filesystem::copy_file(store, data.Path() / "prefs.secure.bak", std::filesystem::copy_options::overwrite_existing);
    // The main store now comes from the other folder while the backup belongs to this one, so only
    // the backup can be accepted.
    std::filesystem::copy_file(other.Path() / "prefs.secure", store, std::filesystem::copy_options::overwrite_existing);
    ProgramResult run = Automation(std::string(BOOT) + "{\"cmd\":\"state\"}\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    json state = json::parse(lines[1])["state"];
    EXPECT_EQ(state["store"]["status"], "RecoveredFromBackup") << state;
    EXPECT_NE(state["store"]["message"].get<std::string>().find("another data folder"), std::string::npos);
    EXPECT_EQ(state["profile"]["status"], "RestoredFromBackup");
    EXPECT_NE(run.err.find("another data folder"), std::string::npos) << "no log line: " << run.err;
    // The foreign store is kept under a new name, not deleted.
    EXPECT_TRUE(AnyNamed(data.Path(), "prefs.secure.foreign-"));
}

TEST_F(BadConditions, AStoreThatCannotBeOpenedIsLeftAloneAndNothingIsSavedOverIt) {
    StateAfterBoot();
    StateAfterBoot();
    const std::string backupBytes = ReadBytes(data.Path() / "prefs.secure.bak");
    std::filesystem::remove(store);
    // The link's target is its own name, resolved in the same folder, so following it never
    // reaches a file.
    std::filesystem::create_symlink("prefs.secure", store);  // a link loop: open fails even for root
    json state = StateAfterBoot();
    EXPECT_EQ(state["store"]["status"], "ReadFailed") << state;
    EXPECT_EQ(state["profile"]["status"], "StoreUnusable");
    // The save on quitting must not happen: writing a store at this path would have replaced the
    // link.
    EXPECT_TRUE(std::filesystem::is_symlink(store));
    EXPECT_EQ(ReadBytes(data.Path() / "prefs.secure.bak"), backupBytes) << "the player was rolled back a save";
    EXPECT_FALSE(AnyNamed(data.Path(), "prefs.secure.damaged-"));
}

TEST_F(BadConditions, FoldersLeftAtTheTemporaryNamesDoNotStopTheSaves) {
    // The first run writes the device id, the store, and then its backup: each through a name a folder holds.
    for (const char* name : {"prefs.secure.tmp", "prefs.secure.bak.tmp", "device-id.tmp"}) {
        std::filesystem::create_directory(data.Path() / name);
        // The file inside makes the folder non-empty, so a plain remove of the temporary name
        // would fail.
        std::ofstream(data.Path() / name / "inside") << "kept";
    }
    ProgramResult run = Automation(std::string(BOOT));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The exit code alone would not show a failed save, so the error output is searched for the
    // messages too.
    EXPECT_EQ(run.err.find("Flush failed"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Cannot keep the device id"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(store));
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.secure.bak"));
    EXPECT_EQ(ReadBytes(data.Path() / "device-id").size(), 33u);
    for (const char* name : {"prefs.secure.tmp.in-the-way-", "prefs.secure.bak.tmp.in-the-way-", "device-id.tmp.in-the-way-"}) {
        EXPECT_TRUE(AnyNamed(data.Path(), name)) << name << " was not moved aside";
    }
    json state = StateAfterBoot();
    EXPECT_EQ(state["store"]["status"], "Ok") << state;
    EXPECT_EQ(state["profile"]["status"], "Loaded");
}

TEST_F(BadConditions, ASecondRunOnALockedDataFolderStopsWithExitTwo) {
    qv::test::AutomationClient first(QUELVAR_BINARY, {"--data-dir", data.Path().string()});
    ASSERT_TRUE(first.Running());
    // Waiting for this reply matters: it shows the first run is up and answering before the second
    // one starts. Otherwise the two would race for the folder.
    ASSERT_TRUE(first.Send({{"cmd", "step"}, {"frames", 5}})["ok"]);
    ProgramResult second = Run({"--headless", "--demo", "frames", "--frames", "5", "--data-dir", data.Path().string()});
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find("another run"), std::string::npos) << second.err;
    // Quit() must come back before the third run starts, as the folder is held until the first
    // process ends.
    EXPECT_EQ(first.Quit(), 0);
    // Once the first has ended the folder is free again.
    ProgramResult third = Run({"--headless", "--demo", "frames", "--frames", "5", "--data-dir", data.Path().string()});
    EXPECT_EQ(third.exitCode, 0) << third.err;
}

TEST_F(BadConditions, AnEmptyOrUnusableDataFolderIsRefused) {
    std::ofstream(data.Path() / "a-file") << "x";
    // An empty path, a path that is a file, and a path below a file, where no folder can be
    // created.
    struct Case {
        std::string dataDir;
        const char* fragment;
    } cases[] = {
        {"", "--data-dir is empty"},
        {(data.Path() / "a-file").string(), "not a folder"},
        {(data.Path() / "a-file" / "below").string(), "not a folder"},
    };
    for (const Case& c : cases) {
        // The path is an argument of its own, so the empty one still reaches the program as an
        // empty value after --data-dir.
        ProgramResult run = Run({"--headless", "--demo", "frames", "--frames", "5", "--data-dir", c.dataDir});
        EXPECT_EQ(run.exitCode, 2) << c.dataDir << ": " << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << run.err;
    }
}

}  // namespace
