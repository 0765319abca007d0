// Sign-in, the profile snapshot and the per-account secret.
#include "tests/server/ApiFixture.h"
#include "wire/GameWire.h"

namespace qtest {
namespace {

using SignInTest = ApiTest;

// The first sign-in fixes what a new account holds, and other tests count on it: 100 crystals, no
// cash, ship 1, and medal 1 in slot 1.
TEST_P(SignInTest, ADeviceSignInCreatesTheStartingProfileOnce) {
    nlohmann::json r = Call("CheckIdentify", {{"id", "device-A"}, {"platform", "DEVICE"}, {"name", "Player4321"}});
    ASSERT_EQ(r["ErrorCode"], 0);
    const nlohmann::json& p = r["playerData"];
    EXPECT_GT(p["uuid"].get<std::int64_t>(), 0);
    EXPECT_EQ(p["deviceID"], "device-A");
    EXPECT_EQ(p["lastName"], "Player4321");
    EXPECT_EQ(p["crystal"], 100);
    EXPECT_EQ(p["cash"], 0);
    EXPECT_EQ(p["ships"], nlohmann::json::array({1}));
    EXPECT_EQ(p["medals"], nlohmann::json::parse(R"([{"id":1,"missions":[],"complete":true,"slot":1}])"));
    EXPECT_EQ(r["newDate"], true);
    // Every member of the snapshot, in the snapshot's order.
    std::vector<std::string> members;
    for (auto it = p.begin(); it != p.end(); ++it) members.push_back(it.key());
    ASSERT_EQ(members.size(), wire::profile::kMembers.size());
    std::vector<std::string> expected;
    for (auto m : wire::profile::kMembers) expected.emplace_back(m);
    // nlohmann::json keeps object keys sorted by name, so the names are compared as sets, after
    // the check that their numbers match.
    std::set<std::string> a(members.begin(), members.end()), b(expected.begin(), expected.end());
    EXPECT_EQ(a, b);

    nlohmann::json again = Call("CheckIdentify", {{"id", "device-A"}, {"platform", "DEVICE"}, {"name", "Other"}});
    EXPECT_EQ(again["playerData"]["uuid"], p["uuid"]);
    EXPECT_EQ(again["playerData"]["lastName"], "Player4321") << "a second sign-in keeps the account's name";
    // Each sign-in issues a new secret, even for an account that exists.
    EXPECT_NE(again["secret"], r["secret"]);
}

TEST_P(SignInTest, PlatformsAreSeparateIdentities) {
    Player device = SignIn("same-id");
    nlohmann::json android = Call("CheckIdentify", {{"id", "same-id"}, {"platform", "ANDROID"}, {"name", "X"}});
    ASSERT_EQ(android["ErrorCode"], 0);
    // The same id text on another platform must open another account, with the id stored under
    // that platform alone.
    EXPECT_NE(android["playerData"]["uuid"].get<std::int64_t>(), device.uuid);
    EXPECT_EQ(android["playerData"]["androidID"], "same-id");
    EXPECT_EQ(android["playerData"]["deviceID"], "");
}

TEST_P(SignInTest, BadSignInsAreRefused) {
    EXPECT_EQ(Code("CheckIdentify", {{"id", "x"}, {"platform", "WINDOWS"}, {"name", "n"}}), 1);
    EXPECT_EQ(Code("CheckIdentify", {{"id", ""}, {"platform", "DEVICE"}, {"name", "n"}}), 1);
    EXPECT_EQ(Code("CheckIdentify", {{"platform", "DEVICE"}, {"name", "n"}}), 1);
    // 0xC3 opens a two-byte UTF-8 sequence that is cut off here.
    EXPECT_EQ(Code("CheckIdentify", {{"id", "x"}, {"platform", "DEVICE"}, {"name", "bad\xC3"}}), 1);
    // Looks past the replies: a refusal that had still inserted an account would show up in the
    // list.
    EXPECT_TRUE(store->Top(qserver::RankBy::Score).empty()) << "no account was created";
}

TEST_P(SignInTest, ANewSignInRetiresTheOldSecret) {
    Player first = SignIn("device-B");
    Player second = SignIn("device-B");
    // Both sign-ins reached the same account, so the secret is what tells the two requests apart.
    // The values 5 and 6 show which one was stored.
    EXPECT_EQ(Code("SyncCrystal", {{"uuid", std::to_string(first.uuid)}, {"crystal", "5"}, {"secret", first.secret}}),
              1);
    EXPECT_EQ(
        Code("SyncCrystal", {{"uuid", std::to_string(second.uuid)}, {"crystal", "6"}, {"secret", second.secret}}), 0);
    EXPECT_EQ(Stored(second.uuid)["crystal"], 6);
}

TEST_P(SignInTest, EveryWriteWithoutTheRightSecretChangesNothing) {
    Player owner = SignIn("device-C");
    Player other = SignIn("device-D");
    std::string uuid = std::to_string(owner.uuid);
    // Values that every endpoint would accept from the owner.
    std::map<std::string, std::string> values{{"uuid", uuid},     {"bestScore", "900"}, {"cash", "77"},
                                              {"crystal", "88"},  {"medalId", "1"},     {"slotID", "2"},
                                              {"type", "1"},      {"id", "3"},          {"price", "1"},
                                              {"fbID", "fb-C"},   {"lastName", "L"},    {"firstName", "F"}};
    nlohmann::json before = Stored(owner.uuid);
    int checked = 0;
    // Walks the endpoint table itself, so a new endpoint that needs a secret is tested without a
    // change here, provided its fields are in values.
    for (const wire::Endpoint* e : wire::kEndpoints) {
        if (!e->needsSecret) continue;
        for (const std::string& secret : {std::string("<none>"), std::string(""), std::string("0123"), other.secret}) {
            Fields fields;
            // at() throws for a field name missing from values, so a new field has to be added to
            // that map.
            for (std::string_view f : e->Fields()) fields.emplace_back(std::string(f), values.at(std::string(f)));
            if (secret != "<none>") fields.emplace_back("secret", secret);
            EXPECT_EQ(Code(std::string(e->path), fields), 1) << e->path << " with secret '" << secret << "'";
            ++checked;
        }
    }
    // Guards against a loop that tests next to nothing. With four secrets per endpoint, more than
    // 40 means at least 11 endpoints.
    EXPECT_GT(checked, 40);
    // Compared once after all the refusals, so a single write that slipped through at any endpoint
    // would show.
    EXPECT_EQ(Stored(owner.uuid), before);
    // The same calls with the owner's secret do change the account.
    EXPECT_EQ(Code("SyncCrystal", {{"uuid", uuid}, {"crystal", "88"}, {"secret", owner.secret}}), 0);
    EXPECT_EQ(Stored(owner.uuid)["crystal"], 88);
}

TEST_P(SignInTest, ReloadNeedsTheSecretAndMarksTheFirstContactOfEachDay) {
    Player p = SignIn("device-E");
    std::string uuid = std::to_string(p.uuid);
    EXPECT_EQ(Code("GetDataPlayerByUUID", {{"uuid", uuid}}), 1);
    EXPECT_EQ(Code("GetDataPlayerByUUID", {{"uuid", uuid}, {"secret", "nope"}}), 1);

    nlohmann::json sameDay = Call("GetDataPlayerByUUID", {{"uuid", uuid}, {"secret", p.secret}});
    ASSERT_EQ(sameDay["ErrorCode"], 0);
    EXPECT_EQ(sameDay["newDate"], false) << "the sign-in was today's first contact";
    EXPECT_EQ(sameDay["playerData"]["uuid"], p.uuid);
    // A reload hands back the same secret, where a sign-in would replace it.
    EXPECT_EQ(sameDay["secret"], p.secret);

    clock.SetNow(kStart + kDay);
    // The first reload of the new day counts as its first contact, which is why the same call
    // right after it gives false.
    EXPECT_EQ(Call("GetDataPlayerByUUID", {{"uuid", uuid}, {"secret", p.secret}})["newDate"], true);
    EXPECT_EQ(Call("GetDataPlayerByUUID", {{"uuid", uuid}, {"secret", p.secret}})["newDate"], false);
    // A reload of an account that does not exist.
    EXPECT_EQ(Code("GetDataPlayerByUUID", {{"uuid", "987654321"}, {"secret", p.secret}}), 1);
}

TEST_P(SignInTest, UnknownEndpointsGet404) {
    // Uses Raw because Call expects status 200.
    qserver::ApiReply r = Raw("DropAllTables", {{"uuid", "1"}});
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(nlohmann::json::parse(r.body)["ErrorCode"], 1);
}

TEST_P(SignInTest, TheSchemaIsVersionedAndReopeningKeepsTheData) {
    Player p = SignIn("device-F");
    // Version and fingerprint are taken before closing, to be compared after the database is
    // opened a second time.
    int version = db->SchemaVersion();
    std::string schema = db->SchemaFingerprint();
    EXPECT_GE(version, 1);
    // Taken down in the reverse of the order in SetUp, because the API was built on the store and
    // the store on the database.
    api.reset();
    store.reset();
    db.reset();
    db = database->Open();  // migrating an up-to-date database changes nothing
    store = std::make_unique<qserver::AccountStore>(*db, clock);
    api = std::make_unique<qserver::GameApi>(*store);
    EXPECT_EQ(db->SchemaVersion(), version);
    EXPECT_EQ(db->SchemaFingerprint(), schema);
    // The starting crystals are still there, so opening again neither emptied nor recreated the
    // tables.
    EXPECT_EQ(Stored(p.uuid)["crystal"], 100);
}

// Runs each test of the suite once per entry of AllDatabases(); the entry reaches ApiTest::SetUp
// through GetParam().
INSTANTIATE_TEST_SUITE_P(Storage, SignInTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
