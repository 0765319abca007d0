// Hostile text in every text field: stored and returned exactly, schema untouched.
#include "tests/server_load/LoadFixture.h"

namespace qtest {
namespace {

using InjectionTest = LoadTest;

// Built once on the first call and then shared by reference. The test also uses its size to work
// out how many accounts must exist at the end, so entries can be added here without changing a
// count elsewhere.
const std::vector<std::string>& Corpus() {
    static const std::vector<std::string> corpus{
        "'; DROP TABLE accounts; --",
        "Robert'); DROP TABLE ships;--",
        "\" OR \"1\"=\"1",
        "' OR '1'='1' --",
        "1; DELETE FROM medals WHERE 1=1",
        "' UNION SELECT secret_hash, 1, 1 FROM accounts --",
        "'); UPDATE accounts SET crystal = 2147483647; --",
        "$1",
        "$2 $3 ?",
        "?1 :name @p",
        "%s%s%n%x",
        "\\",
        "\\'; --",
        "E'\\x27'",
        "$$; DROP TABLE items; $$",
        "' || (SELECT pg_sleep(2)) || '",
        "'); PRAGMA writable_schema = 1; --",
        "'); ATTACH DATABASE '/tmp/x' AS x; --",
        "/* comment */ --",
        "a\tb\nc\rd",
        "😀 ' \" ` ; \u202E",
        "  leading and trailing  ",
        std::string(300, '\''),
    };
    return corpus;
}

TEST_P(InjectionTest, EveryTextFieldRoundTripsTheCorpusAndTheSchemaStays) {
    auto server = StartServer();
    ASSERT_NE(server->Port(), 0);
    HttpTestClient client(server->Port());
    TestAccount probe = SignIn(client, "probe");  // creates the schema's rows and indexes in use
    std::string schemaBefore;
    {
        // The block drops the test's own database handle before the requests start; the
        // fingerprint is taken after the probe's sign-in so that both readings see a schema
        // already in use.
        auto db = database->Open();
        schemaBefore = db->SchemaFingerprint();
    }

    int n = 0;
    for (const std::string& text : Corpus()) {
        SCOPED_TRACE(text);
        // The running number makes each identity distinct, so every entry signs in as a new
        // account. Names carry the bare text, which also keeps the trailing spaces of one entry at
        // the very end of a value.
        std::string tag = std::to_string(n++);
        // Sign-in: the identity and the name.
        auto r = client.Post("CheckIdentify", FormEncode({{"id", text + tag}, {"platform", "DEVICE"}, {"name", text}}));
        ASSERT_TRUE(r);
        auto j = nlohmann::json::parse(r->body);
        ASSERT_EQ(j["ErrorCode"], 0);
        EXPECT_EQ(j["playerData"]["deviceID"], text + tag);
        EXPECT_EQ(j["playerData"]["lastName"], text);
        // The uuid and secret of this sign-in authorise the later calls for the same account.
        TestAccount a{j["playerData"]["uuid"].get<std::int64_t>(), j["secret"].get<std::string>()};

        // The social connect: its id and both names.
        r = client.Post("FaceBookConnect", FormEncode({{"uuid", std::to_string(a.uuid)},
                                                       {"fbID", text + tag},
                                                       {"lastName", "L" + text},
                                                       {"firstName", "F" + text},
                                                       {"secret", a.secret}}));
        ASSERT_TRUE(r);
        j = nlohmann::json::parse(r->body);
        ASSERT_EQ(j["ErrorCode"], 0);
        EXPECT_EQ(j["playerData"]["fbID"], text + tag);
        // The "L" and "F" prefixes make the two names differ, so a swap of the two fields would
        // show.
        EXPECT_EQ(j["playerData"]["lastName"], "L" + text);
        EXPECT_EQ(j["playerData"]["firstName"], "F" + text);

        // A name change.
        r = client.Post("ChangeName", FormEncode({{"uuid", std::to_string(a.uuid)},
                                                  {"lastName", text},
                                                  {"firstName", text},
                                                  {"secret", a.secret}}));
        ASSERT_TRUE(r);
        // Profile sends a new request, so this compares what the server reads back and not an echo
        // of the change. From here on both names equal text, which the friend list below relies
        // on.
        EXPECT_EQ(Profile(client, a)["firstName"], text);
        EXPECT_EQ(Profile(client, a)["lastName"], text);

        // The friend list and the account transfer find the account by its social id.
        r = client.Post("GetRankingFacebook", FormEncode({{"listFriends", nlohmann::json::array({text + tag}).dump()}}));
        ASSERT_TRUE(r);
        j = nlohmann::json::parse(r->body);
        ASSERT_EQ(j["ErrorCode"], 0);
        ASSERT_EQ(j["rankingFBData"].size(), 1u);
        EXPECT_EQ(j["rankingFBData"][0]["fbID"], text + tag);
        EXPECT_EQ(j["rankingFBData"][0]["name"], text + " " + text);
        // The braces build {"data":[{"score":1,"user":{"id":...}}]}, with the social id nested
        // under user.
        nlohmann::json scores{{"data", nlohmann::json::array({{{"score", 1}, {"user", {{"id", text + tag}}}}})}};
        r = client.Post("TransferAccount", FormEncode({{"data", scores.dump()}}));
        ASSERT_TRUE(r);
        j = nlohmann::json::parse(r->body);
        ASSERT_EQ(j["rankingFBData"].size(), 1u);
        // The uuid shows that the id led to this very account and not merely to some single row.
        EXPECT_EQ(j["rankingFBData"][0]["uuid"], a.uuid);
    }

    // Nothing else changed: the probe account kept its starting balance, and there is
    // one account per corpus entry plus the probe.
    EXPECT_EQ(Profile(client, probe)["crystal"], 100);
    auto top = client.Post("GetTopCrystal", "uuid=1");
    ASSERT_TRUE(top);
    auto ranking = nlohmann::json::parse(top->body)["rankingData"];
    // With 23 corpus entries this expects 24 rows. The ranking has to return all of them, so a row
    // limit below that number would fail here.
    EXPECT_EQ(ranking.size(), Corpus().size() + 1);
    for (const auto& entry : ranking) EXPECT_EQ(entry["crystal"], 100);
    auto db = database->Open();
    EXPECT_EQ(db->SchemaFingerprint(), schemaBefore);
}

INSTANTIATE_TEST_SUITE_P(Storage, InjectionTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
