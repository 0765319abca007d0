// The ranking lists: best first, ties in account order, friends by social id.
#include "tests/server/ApiFixture.h"

namespace qtest {
namespace {

class RankingTest : public ApiTest {
protected:
    // Three players with distinct scores and balances, and one friend connection each.
    void SetUp() override {
        ApiTest::SetUp();
        if (IsSkipped()) return;
        struct Seed {
            const char* device;
            const char* fb;
            int score, cash, crystal;
        };
        // The three lists come out in different orders, so a list sorted by the wrong column
        // shows. The first and third players tie at 300 points.
        for (Seed s : {Seed{"d1", "10", 300, 0, 50}, Seed{"d2", "20", 900, 500, 10}, Seed{"d3", "30", 300, 300, 70}}) {
            Player pl = SignIn(s.device);
            std::string u = std::to_string(pl.uuid);
            EXPECT_EQ(Code("PostScore", {{"uuid", u}, {"bestScore", std::to_string(s.score)},
                                         {"cash", std::to_string(s.cash)}, {"crystal", std::to_string(s.crystal)},
                                         {"secret", pl.secret}}),
                      0);
            EXPECT_EQ(Code("FaceBookConnect", {{"uuid", u}, {"fbID", s.fb}, {"lastName", s.device},
                                               {"firstName", ""}, {"secret", pl.secret}}),
                      0);
            // Kept in sign-in order, so players[0] to players[2] are d1 to d3.
            players.push_back(pl);
        }
    }
    // Reduces a ranking list to its uuids, in list order, so that a test can compare places alone.
    static std::vector<std::int64_t> Uuids(const nlohmann::json& list) {
        std::vector<std::int64_t> out;
        for (const auto& e : list) out.push_back(e["uuid"]);
        return out;
    }
    std::vector<Player> players;
};

TEST_P(RankingTest, ListsAreBestFirstWithTiesInAccountOrder) {
    std::string u = std::to_string(players[0].uuid);
    // The score of 0 leaves the best score at 300. Cash 0 and crystal 50 repeat the seeded
    // balances, because this request overwrites them.
    nlohmann::json score = Call("PostScore", {{"uuid", u}, {"bestScore", "0"}, {"cash", "0"}, {"crystal", "50"},
                                              {"secret", players[0].secret}});
    // 900 comes first, then the two with 300, where the earlier account leads.
    EXPECT_EQ(Uuids(score["rankingData"]),
              (std::vector<std::int64_t>{players[1].uuid, players[0].uuid, players[2].uuid}));
    nlohmann::json both = Call("GetTopCrystalAndCash", {{"uuid", u}});
    // By crystals: 70, 50, 10.
    EXPECT_EQ(Uuids(both["rankingCrystalData"]),
              (std::vector<std::int64_t>{players[2].uuid, players[0].uuid, players[1].uuid}));
    // By cash: 500, 300, 0.
    EXPECT_EQ(Uuids(both["rankingCashData"]),
              (std::vector<std::int64_t>{players[1].uuid, players[2].uuid, players[0].uuid}));
    // The single lists must agree with the two halves of the combined reply.
    EXPECT_EQ(Uuids(Call("GetTopCash", {{"uuid", u}})["rankingData"]), Uuids(both["rankingCashData"]));
    EXPECT_EQ(Uuids(Call("GetTopCrystal", {{"uuid", u}})["rankingData"]), Uuids(both["rankingCrystalData"]));
    const nlohmann::json& top = score["rankingData"][0];
    // The account was connected with an empty first name and the last name "d2", and the name
    // shows no stray space.
    EXPECT_EQ(top["name"], "d2");
    EXPECT_EQ(top["fbID"], "20");
    EXPECT_EQ(top["ships"], nlohmann::json::array({1}));
    EXPECT_EQ(top["medals"][0]["id"], 1);
}

TEST_P(RankingTest, FriendsAreFoundBySocialId) {
    // The ids are sent in the opposite order to the expected result, and no account has 99. Both
    // friends hold 300 points, so account order decides and the unknown id drops out.
    nlohmann::json r = Call("GetRankingFacebook", {{"listFriends", R"(["30","10","99"])"}});
    ASSERT_EQ(r["ErrorCode"], 0);
    EXPECT_EQ(Uuids(r["rankingFBData"]), (std::vector<std::int64_t>{players[0].uuid, players[2].uuid}));
    // The general list is not narrowed to the friends.
    EXPECT_EQ(r["rankingData"].size(), 3u);
    EXPECT_TRUE(Call("GetRankingFacebook", {{"listFriends", "[]"}})["rankingFBData"].empty());
    // An empty text is refused although an empty array is fine. The others are numbers in place of
    // strings, an object in place of an array, and an array that is not closed.
    for (const char* bad : {"", "[10,20]", "{\"a\":1}", "[\"1\""}) {
        EXPECT_EQ(Code("GetRankingFacebook", {{"listFriends", bad}}), 1) << bad;
    }
}

TEST_P(RankingTest, TheAccountTransferRanksThePlayersOfTheScoreList) {
    // The last entry has no user and is passed over without failing the request. Ids 20 and 10
    // belong to the second and first players.
    std::string scores = R"({"data":[{"score":5,"user":{"id":"20","name":"B"}},{"score":1,"user":{"id":"10"}},
                             {"score":2}],"paging":{}})";
    nlohmann::json r = Call("TransferAccount", {{"data", scores}});
    ASSERT_EQ(r["ErrorCode"], 0);
    EXPECT_EQ(Uuids(r["rankingFBData"]), (std::vector<std::int64_t>{players[1].uuid, players[0].uuid}));
    EXPECT_EQ(Code("TransferAccount", {{"data", "not json"}}), 1);
}

INSTANTIATE_TEST_SUITE_P(Storage, RankingTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
