// Reading a table from its JSON text: fields by exact name, strict types, key order.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/tables/EnemyShipConfig.h"
#include "game/tables/LocalizationTable.h"
#include "game/tables/TableReader.h"

using namespace quelvar;

namespace {
// Feeds hand-written JSON to ReadTable and checks both what comes back and what was logged. Most
// texts are one or two record literals put into the envelope built here; the key name is passed as
// raw JSON, so its quotes belong to the argument. Two outcomes are kept apart: a text that cannot
// be used gives a null table and one logged line, while a repeated key is logged and the table is
// still returned. A LogCapture sees just the reads made during its lifetime, so where it is
// declared decides what a check covers.
std::string Ships(const std::string& records, const std::string& key = "\"id\"") {
    return "{\"primaryKeyName\":" + key + ",\"records\":[" + records + "]}";
}
// The ids 1 and 2 matter: A then B is ascending, B then A is the order error, and A twice is the
// repeated key.
const char* SHIP_A = R"({"id":1,"name":"Dart","description":"Enemy1","speed":5,"gunidlist":"1","HP":40})";
const char* SHIP_B = R"({"id":2,"name":"Wasp","description":"Enemy2","speed":4,"gunidlist":"2;3","HP":60})";
}  // namespace

TEST(TableReader, MapsEveryFieldByItsExactName) {
    qv::LogCapture log;
    auto table = ReadTable<EnemyShipConfig>(Ships(std::string(SHIP_A) + "," + SHIP_B), "ships.json");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->primaryKeyName, "id");
    ASSERT_EQ(table->Count(), 2);
    const EnemyShipConfigRecord& b = table->records[1];
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.name, "Wasp");
    EXPECT_EQ(b.description, "Enemy2");
    EXPECT_EQ(b.speed, 4);
    EXPECT_EQ(b.gunidlist, "2;3");
    EXPECT_EQ(b.HP, 60);
    // Compares addresses, not contents: GetRecord must point into the table's own records, so the
    // pointer is good only as long as they are.
    EXPECT_EQ(table->GetRecord(2), &table->records[1]);
    EXPECT_FALSE(log.HasErrors());
}

TEST(TableReader, UnusableTextLeavesNoTableAndSaysWhy) {
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    };
    // Each text is broken in one way, so the expected reason cannot be hidden by another fault.
    // The two range cases lie one step outside a 32-bit integer, whose limits are -2147483648 and
    // 2147483647.
    const Case cases[] = {
        {"not JSON", "{\"primaryKeyName\":\"id\",\"records\":[", "is not valid JSON"},
        {"not an object", "[1,2]", "is not a JSON object"},
        {"no key name", R"({"records":[]})", "has no text \"primaryKeyName\""},
        {"key the records lack", Ships(SHIP_A, "\"key\""), "names the key \"key\""},
        {"no records", R"({"primaryKeyName":"id"})", "has no list \"records\""},
        {"a record that is no object", Ships("7"), "record at position 0 is not an object"},
        {"a missing field", Ships(R"({"id":1,"name":"","description":"","speed":0,"gunidlist":"1"})"),
         "record at position 0 has no field \"HP\""},
        {"a field named in another case",
         Ships(R"({"id":1,"name":"","description":"","speed":0,"gunidlist":"1","hp":4})"),
         "has no field \"HP\""},
        {"a text where a number belongs",
         Ships(R"({"id":"1","name":"","description":"","speed":0,"gunidlist":"1","HP":4})"),
         "field \"id\" is not a 32-bit integer"},
        {"a number where a text belongs",
         Ships(R"({"id":1,"name":"","description":"","speed":0,"gunidlist":1,"HP":4})"),
         "field \"gunidlist\" is not a text"},
        {"a fraction", Ships(R"({"id":1,"name":"","description":"","speed":0.5,"gunidlist":"1","HP":4})"),
         "field \"speed\" is not a 32-bit integer"},
        {"beyond 32 bits",
         Ships(R"({"id":1,"name":"","description":"","speed":0,"gunidlist":"1","HP":2147483648})"),
         "field \"HP\" is not a 32-bit integer"},
        {"below 32 bits",
         Ships(R"({"id":1,"name":"","description":"","speed":0,"gunidlist":"1","HP":-2147483649})"),
         "field \"HP\" is not a 32-bit integer"},
        {"keys out of order", Ships(std::string(SHIP_B) + "," + SHIP_A),
         "records are not in ascending key order: key 1 at position 1 follows key 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        qv::LogCapture log;
        EXPECT_EQ(ReadTable<EnemyShipConfig>(c.text, "/data/EnemyShipConfig.json"), nullptr);
        // Exactly one line is expected per bad text. The ASSERT also keeps front() from being
        // called on an empty list.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines().front().text;
        // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(line.rfind("[DataTable] /data/EnemyShipConfig.json: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST(TableReader, ExtremesOfTheIntegerRangeAndUnknownMembersAreAccepted) {
    qv::LogCapture log;
    auto table = ReadTable<EnemyShipConfig>(
        Ships(
            R"({"id":-2147483648,"name":"","description":"","speed":0,"gunidlist":"1","HP":2147483647,"note":"x"})"),
        "ships.json");
    ASSERT_NE(table, nullptr);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal has got its type.
    EXPECT_EQ(table->records[0].id, -2147483647 - 1);
    EXPECT_EQ(table->records[0].HP, 2147483647);
    EXPECT_FALSE(log.HasErrors());
}

// Equal neighbours differ from descending ones: ids 1, 1 keep both records, while 2, 1 in the
// cases above leaves no table.
TEST(TableReader, ARepeatedKeyIsADataErrorButTheTableStays) {
    qv::LogCapture log;
    auto table = ReadTable<EnemyShipConfig>(Ships(std::string(SHIP_A) + "," + SHIP_A), "ships.json");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Count(), 2);
    EXPECT_TRUE(log.Contains("[DataTable] ships.json: key 1 repeats at position 1"));
}

TEST(TableReader, TextKeysMustComeInOrdinalOrder) {
    // The id is pasted into the JSON unescaped, so it must not contain a quote or a backslash.
    auto row = [](const char* id) {
        return std::string("{\"id\":\"") + id +
               R"(","US":"","ID":"","BR":"","ES":"","TH":"","FR":"","RU":"","VN":""})";
    };
    // Ordinal order puts capitals before small letters and "OK" before "OKAY".
    std::string sorted = row("CANCEL") + "," + row("OK") + "," + row("OKAY") + "," + row("ok");
    auto table = ReadTable<LocalizationTable>("{\"primaryKeyName\":\"id\",\"records\":[" + sorted + "]}",
                                              "texts.json");
    ASSERT_NE(table, nullptr);
    for (const char* id : {"CANCEL", "OK", "OKAY", "ok"})
        EXPECT_NE(table->GetRecord(std::string_view(id)), nullptr) << id;

    qv::LogCapture log;
    // The same two keys as in the sorted text, now descending: 'o' is 111 and 'O' is 79, so "OK"
    // may not follow "ok".
    std::string unsorted = row("ok") + "," + row("OK");
    EXPECT_EQ(ReadTable<LocalizationTable>("{\"primaryKeyName\":\"id\",\"records\":[" + unsorted + "]}",
                                           "texts.json"),
              nullptr);
    EXPECT_TRUE(log.Contains("key \"OK\" at position 1 follows key \"ok\""));
}
