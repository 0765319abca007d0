// The packed localisation table as the game ships it. Its records are stored
// in plain byte-wise order of their ids, the order the lookup compares in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/shell/LocalizationIndexes.h"
#include "game/tables/LocalizationTable.h"
#include "game/tables/TableReader.h"

using namespace quelvar;

namespace {
const std::string FILE_PATH = std::string(QUELVAR_ASSETS_DIR) + "/DataTable/LocalizationTable.json";
// Kept in the same order as Columns(), because failure messages pair the two by index; a language
// added to one must go in at the same place in the other.
const char* const COLUMN_NAMES[] = {"US", "ID", "BR", "ES", "TH", "FR", "RU", "VN"};

// Returns pointers into the record, so the result is valid only while the record lives. Index 0 is
// US, the text the translations are compared with.
std::vector<const std::string*> Columns(const LocalizationTableRecord& r) {
    return {&r.US, &r.ID, &r.BR, &r.ES, &r.TH, &r.FR, &r.RU, &r.VN};
}

// The parts of a text that code fills in or the label interprets: "{0}"
// placeholders and colour markup ("[FCAC01FF]", "[-]"), sorted.
std::vector<std::string> FilledParts(const std::string& text) {
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char close = text[i] == '{' ? '}' : (text[i] == '[' ? ']' : '\0');
        const std::size_t end = close != '\0' ? text.find(close, i + 1) : std::string::npos;
        if (end == std::string::npos) continue;
        // The closer found is the nearest one, but i moves on by a single character, so a rejected
        // opener hides nothing: in "{ {0}" the first brace yields " {0", which fails, and the
        // second yields "{0}".
        const std::string inner = text.substr(i + 1, end - i - 1);
        const bool number =
            close == '}' && !inner.empty() &&
            std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; });
        const bool colour =
            close == ']' && (inner == "-" || ((inner.size() == 6 || inner.size() == 8) &&
                                              std::all_of(inner.begin(), inner.end(), isHex)));
        if (number || colour) parts.push_back(text.substr(i, end - i + 1));
    }
    // Sorting lets a translation reorder its parts; repeats are kept, so using "{0}" twice where
    // US has it once still differs.
    std::sort(parts.begin(), parts.end());
    return parts;
}

class PackedLocalizationTable : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share one parsed table. The capture starts just before
    // ReadTable and its verdict is saved in a static, since the log is gone by the time a test
    // runs.
    static void SetUpTestSuite() {
        std::ifstream in(FILE_PATH, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        qv::LogCapture log;
        table = ReadTable<LocalizationTable>(text.str(), FILE_PATH);
        readErrors = log.HasErrors();  // repeated ids are reported here
    }
    static void TearDownTestSuite() { table.reset(); }

    static inline std::shared_ptr<const LocalizationTable> table;
    static inline bool readErrors = false;
};
}  // namespace

TEST_F(PackedLocalizationTable, ReadsCleanlyInByteOrderWithoutRepeats) {
    ASSERT_NE(table, nullptr) << FILE_PATH;
    EXPECT_FALSE(readErrors);
    EXPECT_EQ(table->primaryKeyName, "id");
    // Strictly less rejects a repeated id as well as a wrong order. Starting at 1 leaves a table
    // of no or one record without a comparison.
    for (std::size_t i = 1; i < table->records.size(); ++i) {
        EXPECT_LT(table->records[i - 1].id, table->records[i].id) << "at " << i;  // std::string: byte-wise
    }
}

TEST_F(PackedLocalizationTable, HoldsEveryIdentifierTheGameNames) {
    ASSERT_NE(table, nullptr);
    for (const char* id : LocalizationIndexes::ALL)
        EXPECT_NE(table->GetRecord(std::string_view(id)), nullptr) << id;
}

TEST_F(PackedLocalizationTable, EveryLanguageHasEveryText) {
    ASSERT_NE(table, nullptr);
    for (const LocalizationTableRecord& record : table->records) {
        const auto columns = Columns(record);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            EXPECT_FALSE(columns[c]->empty()) << record.id << " " << COLUMN_NAMES[c];
            EXPECT_EQ(columns[c]->find('\n'), std::string::npos)
                << record.id << " " << COLUMN_NAMES[c] << ": line breaks are stored escaped";
        }
    }
}

TEST_F(PackedLocalizationTable, TranslationsKeepTheFilledInPartsAndLineCount) {
    ASSERT_NE(table, nullptr);
    auto breaks = [](const std::string& s) {
        int n = 0;
        // Counts the two characters backslash and n, not a real newline, and steps past both
        // before searching on.
        for (std::size_t at = s.find("\\n"); at != std::string::npos; at = s.find("\\n", at + 2)) ++n;
        return n;
    };
    for (const LocalizationTableRecord& record : table->records) {
        const auto columns = Columns(record);
        for (std::size_t c = 1; c < columns.size(); ++c) {
            EXPECT_EQ(FilledParts(*columns[c]), FilledParts(record.US))
                << record.id << " " << COLUMN_NAMES[c];
            EXPECT_EQ(breaks(*columns[c]), breaks(record.US)) << record.id << " " << COLUMN_NAMES[c];
        }
    }
}

TEST(LocalizationFilledParts, FindsPlaceholdersAndMarkupOnly) {
    using Parts = std::vector<std::string>;
    // Byte order puts '-' before 'F' and '[' before '{', which is why the expected parts are not
    // in text order.
    EXPECT_EQ(FilledParts("You're inviting [FCAC01FF]{0}[-] friends"), (Parts{"[-]", "[FCAC01FF]", "{0}"}));
    EXPECT_EQ(FilledParts("Rank {0} - {1}"), (Parts{"{0}", "{1}"}));
    // "{x}" is not a number, "zz" is not hex, "[12345]" has five digits where 6 or 8 are needed,
    // and the lone braces have no closer after them; that leaves "[AABBCC]".
    EXPECT_EQ(FilledParts("{x} [zz] { [12345] [AABBCC] {12"), (Parts{"[AABBCC]"}));
    EXPECT_EQ(FilledParts("plain"), Parts{});
}
