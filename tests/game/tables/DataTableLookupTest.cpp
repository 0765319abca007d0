// Binary search, record lookups and their argument checks.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/tables/LocalizationTable.h"
#include "game/tables/VQDataTable.h"
#include "tests/game/tables/TableTestSupport.h"

using namespace quelvar;
using quelvar::table_test::KeyedTable;

namespace {
constexpr int ERR = EnemyBulletConfig::SEARCH_ERROR;

std::vector<std::string> Names(const std::vector<const EnemyBulletConfigRecord*>& records) {
    std::vector<std::string> names;
    for (const auto* r : records) names.push_back(r->name);
    return names;
}
}  // namespace

TEST(VQDataTable, BinarySearchFindsOrGivesTheComplementOfTheInsertionPoint) {
    struct Case {
        const char* label;
        std::vector<int> keys;
        // index and length give the part of the table searched. expected is the position of the
        // key or, on a miss, the bitwise complement of where it would go: ~0 is -1, so a miss
        // before the first record differs from a hit at 0, and complementing ~2 again gives 2
        // back.
        int index, length, value, expected;
    };
    // A sub-range answers for itself alone: index 2, length 3 covers positions 2 to 4, keys 3, 4
    // and 5. Key 9 therefore gives ~5, the end of the range, though the table holds 9 at position
    // 8. With five equal keys the first probe, position 2, already matches.
    const Case cases[] = {
        {"one record, its key", {7}, 0, 1, 7, 0},
        {"one record, below", {7}, 0, 1, 6, ~0},
        {"one record, above", {7}, 0, 1, 8, ~1},
        {"0 in 1..10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 10, 0, ~0},
        {"11 in 1..10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 10, 11, ~10},
        {"5 in 1..10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 10, 5, 4},
        {"gap between 4 and 6", {2, 4, 6}, 0, 3, 5, ~2},
        {"sub-range, key inside", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 3, 4, 3},
        {"sub-range, key before it", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 3, 1, ~2},
        {"sub-range, key after it", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 3, 9, ~5},
        {"empty range at the end", {1, 2, 3}, 3, 0, 2, ~3},
        {"empty table", {}, 0, 0, 1, ~0},
        {"repeated keys: the first probe", {2, 2, 2, 2, 2}, 0, 5, 2, 2},
        {"negative keys", {-9, -3, 0, 4}, 0, 4, -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyBulletConfig table;
        table.primaryKeyName = "id";
        for (int key : c.keys) table.records.push_back({key, "", ""});
        qv::LogCapture log;
        EXPECT_EQ(table.BinarySearch(c.index, c.length, c.value), c.expected);
        // A miss is a normal answer and logs no error.
        EXPECT_FALSE(log.HasErrors());
    }
}

TEST(VQDataTable, GetRecordReturnsTheRecordOrNone) {
    EnemyBulletConfig one = KeyedTable({7});
    ASSERT_NE(one.GetRecord(7), nullptr);
    EXPECT_EQ(one.GetRecord(7)->name, "r0");
    EXPECT_EQ(one.GetRecord(6), nullptr);
    EXPECT_EQ(one.GetRecord(8), nullptr);

    EnemyBulletConfig ten = KeyedTable({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(ten.GetRecord(0), nullptr);
    for (int key = 1; key <= 10; ++key) {
        ASSERT_NE(ten.GetRecord(key), nullptr);
        EXPECT_EQ(ten.GetRecord(key)->id, key);
    }
    // The record itself, not a copy: holders share the table's rows.
    EXPECT_EQ(ten.GetRecord(4), &ten.records[3]);
}

TEST(VQDataTable, GetRecordsWalksBackFromTheProbeThenForward) {
    struct Case {
        const char* label;
        std::vector<int> keys;
        int value;
        std::vector<std::string> expected;
    };
    // The matches before the probe come first, from near to far, then the probe and the matches
    // after it. In [1,2,2,2,3] the probe for 2 is position 2, so r1 comes first, the walk back
    // stops at key 1, and r2 and r3 follow.
    const Case cases[] = {
        {"[1,2,2,2,3] for 2", {1, 2, 2, 2, 3}, 2, {"r1", "r2", "r3"}},
        // The probe lands on position 2: 1 and 0 come first, walking backwards.
        {"[2,2,2,2,2] for 2", {2, 2, 2, 2, 2}, 2, {"r1", "r0", "r2", "r3", "r4"}},
        {"[1,2,2,2,3] for 3", {1, 2, 2, 2, 3}, 3, {"r4"}},
        {"[1,2,2,2,3] for 1", {1, 2, 2, 2, 3}, 1, {"r0"}},
        {"[1,1,2] for 1, the probe on the last", {1, 1, 2}, 1, {"r0", "r1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyBulletConfig table;
        table.primaryKeyName = "id";
        // Naming each row by its position makes the order of equal keys visible.
        for (std::size_t i = 0; i < c.keys.size(); ++i)
            table.records.push_back({c.keys[i], "r" + std::to_string(i), ""});
        auto found = table.GetRecords(c.value);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(Names(*found), c.expected);
    }
    EnemyBulletConfig table = KeyedTable({1, 2, 2, 2, 3});
    // No match gives an empty optional, not an empty list, whether the value lies above or below
    // the keys.
    EXPECT_FALSE(table.GetRecords(4).has_value());
    EXPECT_FALSE(table.GetRecords(0).has_value());
}

TEST(VQDataTable, ArgumentErrorsAreLoggedAndAnsweredWithTheErrorValue) {
    EnemyBulletConfig table = KeyedTable({1, 2, 3, 4, 5});
    struct Case {
        const char* label;
        int index, length;
    };
    // The table has five records, so 0 + 6 and 5 + 1 both end one past the limit. 2 + INT_MAX does
    // not fit in an int, so the range check must not rely on that sum.
    const Case cases[] = {
        {"negative index", -1, 3},
        {"negative length", 0, -1},
        {"range past the end", 0, 6},
        {"range starting past the end", 5, 1},
        {"index + length wraps around", 2, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        qv::LogCapture log;
        EXPECT_EQ(table.BinarySearch(c.index, c.length, 3), ERR);
        EXPECT_TRUE(log.Contains("[VQDataTable] EnemyBulletConfigRecord: search range"));
    }
    // The error value is negative, so a caller that only tests for < 0 reads a miss;
    // it is never the complement of an insertion point of this table.
    EXPECT_LT(ERR, 0);
    // Insertion points run from 0 to Count(), so a larger complement cannot be mistaken for one of
    // them.
    EXPECT_GT(~ERR, table.Count());
}

TEST(VQDataTable, AValueOfAnotherKindIsAnErrorNotAMiss) {
    qv::LogCapture log;
    EnemyBulletConfig numbers = KeyedTable({1, 2, 3});
    // Text against a number key is refused even when it reads as a number: "2" does not find key
    // 2. The three lookups log one error each, which gives the count of 3.
    EXPECT_EQ(numbers.BinarySearch(0, 3, std::string_view("2")), ERR);
    EXPECT_EQ(numbers.GetRecord(std::string_view("2")), nullptr);
    EXPECT_FALSE(numbers.GetRecords(std::string_view("2")).has_value());
    EXPECT_EQ(log.Count("integer key \"id\" cannot be compared with \"2\""), 3);

    EnemyBulletConfig empty = KeyedTable({});
    // The kind of the value has to be checked whatever the length, otherwise an empty range would
    // answer ~0.
    EXPECT_EQ(empty.BinarySearch(0, 0, std::string_view("2")), ERR);  // even with nothing to compare

    LocalizationTable texts;
    texts.primaryKeyName = "id";
    texts.records.push_back({"OK", "OK", "", "", "", "", "", "", ""});
    log.Clear();
    EXPECT_EQ(texts.GetRecord(5), nullptr);
    EXPECT_TRUE(log.Contains("text key \"id\" cannot be compared with 5"));
}

TEST(VQDataTable, TheKeyFieldIsFoundByTheTablesKeyName) {
    // Keyed by the text field "name" instead of "id": the same lookups follow that field.
    EnemyBulletConfig byName;
    byName.primaryKeyName = "name";
    // Sorted by name and unsorted by id, so finding EB_2 with id 10 shows that the search compares
    // names.
    byName.records = {{30, "EB_1", ""}, {10, "EB_2", ""}, {20, "EB_3", ""}};
    ASSERT_NE(byName.GetRecord(std::string_view("EB_2")), nullptr);
    EXPECT_EQ(byName.GetRecord(std::string_view("EB_2"))->id, 10);
    EXPECT_EQ(byName.GetRecord(std::string_view("EB_0")), nullptr);

    qv::LogCapture log;
    EnemyBulletConfig unknown = KeyedTable({1, 2});
    // No field is called "key", so lookups fail with an error instead of falling back to id.
    unknown.primaryKeyName = "key";
    EXPECT_EQ(unknown.BinarySearch(0, 2, 1), ERR);
    EXPECT_EQ(unknown.GetRecord(1), nullptr);
    EXPECT_TRUE(log.Contains("no integer or text field named \"key\""));
}

TEST(LocalizationTable, GetStringGivesTheLocalesColumnOrTheEmptyString) {
    LocalizationTable table;
    table.primaryKeyName = "id";
    // Rows must be in id order for the binary search, CANCEL before OK. After the id the columns
    // follow the locale numbers, from 0 for US to 7 for VN.
    table.records = {
        {"CANCEL", "Cancel", "Batal", "Cancelar", "Cancelar", "ยกเลิก", "Annuler", "Отмена", "Hủy"},
        {"OK", "OK", "OK", "OK", "Aceptar", "ตกลง", "OK", "ОК", "OK"},
    };
    struct Case {
        const char* id;
        int locale;
        const char* expected;
    };
    // 8, 9 and -1 have no column and give the empty string, just like an unknown id.
    const Case cases[] = {
        {"CANCEL", 0, "Cancel"}, {"CANCEL", 1, "Batal"}, {"CANCEL", 2, "Cancelar"},
        {"OK", 3, "Aceptar"},    {"OK", 4, "ตกลง"},      {"CANCEL", 5, "Annuler"},
        {"CANCEL", 6, "Отмена"}, {"CANCEL", 7, "Hủy"},   {"MISSING", 0, ""},
        {"OK", 8, ""},           {"OK", 9, ""},          {"OK", -1, ""},
        {"ok", 0, ""},  // identifiers are matched exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + std::to_string(c.locale));
        EXPECT_EQ(table.GetString(c.id, static_cast<VQLocale>(c.locale)), c.expected);
    }
}
