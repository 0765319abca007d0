// A settings file that is there but cannot be used stops the start-up with a
// clear error; it is never skipped in favour of the defaults.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "game/base/Settings.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace {

struct SettingsFile : ::testing::Test {
    // Declared before file, which is built from it, since members are initialised in declaration
    // order.
    qv::test::TempFolder config{"quelvar-settings"};
    std::filesystem::path file = config.Path() / Settings::FILE_NAME;
    // Points the whole process at the temporary folder; the destructor undoes this and resets the
    // settings, because both are shared state that would reach later tests.
    SettingsFile() { qv::Paths::SetConfigFolder(config.Path()); }
    ~SettingsFile() override {
        Settings::ResetToDefaults();
        qv::Paths::ResetOverrides();
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before Load() reads it.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(SettingsFile, FilesThatCannotBeReadOrParsedAreErrorsNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void(SettingsFile&)> make;
    } cases[] = {
        {"a folder", [](SettingsFile& t) { std::filesystem::create_directory(t.file); }},
        {"a link loop", [](SettingsFile& t) { std::filesystem::create_symlink(t.file.filename(), t.file); }},
        {"not JSON", [](SettingsFile& t) { t.Write("{\"apiBaseUrl\": "); }},
        {"not an object", [](SettingsFile& t) { t.Write("[\"apiBaseUrl\"]"); }},
        {"nested a million deep", [](SettingsFile& t) { t.Write("{\"a\":" + std::string(1000000, '[')); }},
        {"nested a million deep and closed",
         [](SettingsFile& t) { t.Write("{\"a\":" + std::string(1000000, '[') + std::string(1000000, ']') + "}"); }},
        {"not UTF-8", [](SettingsFile& t) { t.Write("{\"apiBaseUrl\":\"http://\xff/\"}"); }},
    };
    // The closed million-deep case is well-formed JSON, so a missing bracket cannot be what
    // refuses it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        c.make(*this);
        qv::LogCapture log;
        // Echo is off just around the expected error; the capture still records it, as the checks
        // below need.
        qv::Log::SetEcho(false);
        EXPECT_FALSE(Settings::Load());
        qv::Log::SetEcho(true);
        EXPECT_TRUE(log.HasErrors());
        EXPECT_TRUE(log.Contains(file.string())) << "the error names the file";
        EXPECT_EQ(Settings::Get("apiBaseUrl"), Settings::Defaults().at("apiBaseUrl"));
        // remove() deletes a link itself, not its target, and also an empty folder, so the path is
        // free for the next case.
        std::filesystem::remove(file);
    }
}

TEST_F(SettingsFile, AMissingFileIsNoError) {
    EXPECT_TRUE(Settings::Load());
}

TEST_F(SettingsFile, ParsedEntriesComeInKeyOrderAndNonStringsAsTheirJsonText) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string error;
    // The keys go in as b, a, c and come out sorted. A string loses its quotes, while 12 and the
    // nested object keep their JSON form.
    ASSERT_TRUE(Settings::ParseFileText(R"({"b":"x","a":12,"c":{"d":[1,2]}})", entries, error)) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"a", "12"}));
    EXPECT_EQ(entries[1], (std::pair<std::string, std::string>{"b", "x"}));
    EXPECT_EQ(entries[2], (std::pair<std::string, std::string>{"c", "{\"d\":[1,2]}"}));
}

TEST_F(SettingsFile, TheCipherKeyIsExactlyTwentyFourLettersAToZ) {
    const std::string before = Settings::Get("cipherKey");
    qv::LogCapture log;
    // The first three are 24 bytes long and fail on their last letters: lower case, a digit, and
    // one accented letter stored as two bytes after 22 plain ones. The other two have 23 and 25
    // letters.
    for (const char* bad : {"ABCDEFGHIJKLMNOPQRSTUVWx", "ABCDEFGHIJKLMNOPQRSTUVW1", "ABCDEFGHIJKLMNOPQRSTUV\xc3\x89",
                            "ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQRSTUVWXY"}) {
        EXPECT_FALSE(Settings::Set("cipherKey", bad)) << bad;
        EXPECT_EQ(Settings::Get("cipherKey"), before);
    }
    EXPECT_TRUE(Settings::Set("cipherKey", "ABCDEFGHIJKLMNOPQRSTUVWX"));
    EXPECT_EQ(Settings::Get("cipherKey"), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

}  // namespace
