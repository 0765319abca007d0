// Text lookups in the player's language, and labels that fill themselves
// when they are shown. Each test has its own user data folder (the language
// lives in the encrypted store) and its own small table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "game/base/Settings.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/LocalizationManager.h"
#include "game/shell/LocalizationUILabel.h"
#include "game/tables/ConfigManager.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace {
// Looks texts up by identifier in a three-row table where each cell ends in its own column number,
// so a wrong row or language shows in the result. The fixture installs that table in
// ConfigManager, the place lookups read it from, and gives the language store a fresh folder. The
// later tests attach LocalizationUILabel to widgets and follow when it fills them: on coming to
// life or being shown, not on a language change.
constexpr int LANGUAGES = 8;

// The position in the column list is the language number, so Row("HELLO", "Hello") holds "Hello/0"
// in US and "Hello/5" in FR. Column must list the fields in the same order.
LocalizationTableRecord Row(const std::string& id, const std::string& text) {
    // Each column tells its language apart: "<text>/<column>".
    LocalizationTableRecord r;
    r.id = id;
    std::string* columns[LANGUAGES] = {&r.US, &r.ID, &r.BR, &r.ES, &r.TH, &r.FR, &r.RU, &r.VN};
    for (int i = 0; i < LANGUAGES; ++i) *columns[i] = text + "/" + std::to_string(i);
    return r;
}

// The language must be 0 to 7, as nothing checks the index. The result refers into the record, so
// the record has to outlive it.
const std::string& Column(const LocalizationTableRecord& r, int language) {
    const std::string* columns[LANGUAGES] = {&r.US, &r.ID, &r.BR, &r.ES, &r.TH, &r.FR, &r.RU, &r.VN};
    return *columns[language];
}

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        Settings::ResetToDefaults();
        qv::Paths::SetUserDataFolder(folder.Path());
        // Closes a store left open by an earlier test, so the language is not read from that
        // test's folder.
        SecurePrefs::Close();
        auto made = std::make_shared<LocalizationTable>();
        made->primaryKeyName = "id";
        // Tests refer to rows by position: records[1] is HELLO. The doubled backslash stores a
        // backslash and an n, not a real line break.
        made->records = {Row("BYE", "Bye"), Row("HELLO", "Hello"),
                         Row("TWO_LINES", "Up\\nDown")};  // byte order
        table = made;
        ConfigManager::localizationTable = table;
    }
    ~LocalizationTest() override {
        ConfigManager::localizationTable.reset();
        // Destroyed here rather than with the members, so its objects are gone before the store
        // closes and the paths are reset.
        world.reset();
        SecurePrefs::Close();
        qv::Paths::ResetOverrides();
    }
    static std::string Text(std::string_view id) { return LocalizationManager::instance()->GetString(id); }
    static void SetLanguage(int language) { DataManager::instance()->SetlanguageID(language); }

    qv::test::TempFolder folder;
    // A second owner of the table, so a test can clear ConfigManager's pointer and put the same
    // table back.
    std::shared_ptr<const LocalizationTable> table;
    std::unique_ptr<qv::World> world = std::make_unique<qv::World>();
};
}  // namespace

TEST_F(LocalizationTest, LooksTheTextUpInThePlayersLanguage) {
    EXPECT_EQ(Text("HELLO"), Column(table->records[1], 0));  // no language stored: English
    for (int language = 0; language < LANGUAGES; ++language) {
        SetLanguage(language);
        for (const LocalizationTableRecord& record : table->records) {
            // Its stored text differs from the returned one, because the escaped break is turned
            // into a real one; it has a test of its own.
            if (record.id == "TWO_LINES") continue;
            EXPECT_EQ(Text(record.id), Column(record, language)) << record.id << " in " << language;
        }
    }
}

TEST_F(LocalizationTest, UnknownIdentifierIsEmptyInEveryLanguage) {
    for (int language = 0; language < LANGUAGES; ++language) {
        SetLanguage(language);
        // ALPHA sorts before the first row and ZZZ after the last, while the others are near
        // misses of HELLO by a trailing space, letter case or an extra letter. Only an exact match
        // counts.
        for (const char* id : {"", "ALPHA", "HELLO ", "hello", "HELLOX", "ZZZ"}) {
            EXPECT_EQ(Text(id), "") << "\"" << id << "\" in " << language;
        }
    }
}

TEST_F(LocalizationTest, LanguageOutsideTheEightIsEmptyForEveryIdentifier) {
    // 8 is the first number past the last column and -1 the one below the first, so both edges of
    // the range are covered.
    for (int language : {9, 8, -1, 1000}) {
        SetLanguage(language);
        for (const LocalizationTableRecord& record : table->records) {
            EXPECT_EQ(Text(record.id), "") << record.id << " in " << language;
        }
    }
}

TEST_F(LocalizationTest, EscapedLineBreakComesOutAsTwoLines) {
    SetLanguage(3);
    EXPECT_EQ(Text("TWO_LINES"), "Up\nDown/3");
}

TEST(LocalizationLineBreaks, EveryEscapedBreakAndNothingElse) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // These are C++ literals, so "\\n" is two characters, a backslash and an n. Only that pair is
    // replaced; "\\t" and a lone backslash stay as they are.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\\nb", "a\nb"},
        {"\\n", "\n"},
        {"\\nstart and end\\n", "\nstart and end\n"},
        {"a\\n\\nb", "a\n\nb"},
        {"tab \\t and slash \\ stay", "tab \\t and slash \\ stay"},
        {"trailing \\", "trailing \\"},
        {"\\\\n", "\\\n"},  // the last two characters form the break
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationManager::UnescapeLineBreaks(c.stored), c.shown) << c.stored;
}

TEST_F(LocalizationTest, BeforeTheTablesLoadEveryLookupIsEmpty) {
    ConfigManager::localizationTable.reset();
    SetLanguage(0);
    EXPECT_EQ(Text("HELLO"), "");
    EXPECT_EQ(Text("BYE"), "");
    // Putting the table back is enough for the next lookup to succeed, so the earlier empty
    // results must not be remembered.
    ConfigManager::localizationTable = table;
    EXPECT_EQ(Text("HELLO"), Column(table->records[1], 0));
}

TEST_F(LocalizationTest, LabelIsFilledWhenItsTemplateComesToLife) {
    SetLanguage(6);
    qv::UILabel* label = nullptr;
    {
        // Components added inside the scope come to life when it closes, which leaves time to set
        // the identifier after adding the component. That is why the template text is still there
        // inside the block and replaced right after it.
        qv::World::BuildScope scope(*world);  // as a template is instantiated
        qv::GameObject* go = world->CreateObject("Title");
        label = go->AddComponent<qv::UILabel>();
        label->SetText("template text");
        go->AddComponent<LocalizationUILabel>()->id = "HELLO";
        EXPECT_EQ(label->Text(), "template text");
    }
    EXPECT_EQ(label->Text(), Column(table->records[1], 6));
}

TEST_F(LocalizationTest, LabelKeepsItsTextAfterALanguageChangeUntilShownAgain) {
    SetLanguage(0);
    qv::GameObject* go = world->CreateObject("Caption");
    // Kept inactive while it is put together, so the identifier is set before the label is first
    // shown.
    go->SetActive(false);
    auto* label = go->AddComponent<qv::UILabel>();
    go->AddComponent<LocalizationUILabel>()->id = "TWO_LINES";
    EXPECT_EQ(label->Text(), "");
    go->SetActive(true);
    EXPECT_EQ(label->Text(), "Up\nDown/0");

    SetLanguage(5);
    // A whole frame passes to show that the label does not pick up the new language by itself.
    // Hiding it changes nothing either; only the next showing gives column 5.
    world->Step(1.0f / 60.0f);
    EXPECT_EQ(label->Text(), "Up\nDown/0");
    go->SetActive(false);
    EXPECT_EQ(label->Text(), "Up\nDown/0");
    go->SetActive(true);
    EXPECT_EQ(label->Text(), "Up\nDown/5");
}

TEST_F(LocalizationTest, LabelWithoutATextWidgetIsReported) {
    // Capturing starts before the component is added, because the object is already active and the
    // report comes as the component is added, with no frame stepped.
    qv::LogCapture log;
    qv::GameObject* go = world->CreateObject("NoLabel");
    go->AddComponent<LocalizationUILabel>();
    EXPECT_TRUE(log.Contains("[LocalizationUILabel] No label on \"NoLabel\""));
}
