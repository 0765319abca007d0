/*
 * Checks the places RankIndex gives to accounts, first alone and then behind the API. The plain
 * tests load pairs of uuid and score by hand, and one compares the result with a simple count. The
 * database test attaches an index to the API, posts a score and expects the replies to follow it,
 * then reads a second index from the database to confirm the same order.
 */
#include "server/RankIndex.h"

#include "tests/server/ApiFixture.h"

#include <random>

namespace qtest {
namespace {

TEST(RankIndex, PlacesAreBestFirstWithTiesInAccountOrder) {
    qserver::RankIndex index;
    // Accounts 5 and 9 tie at 100 but do not share a place: the lower uuid gets 2, the other 3,
    // and account 1 follows at 4.
    index.Load({{5, 100}, {3, 300}, {9, 100}, {1, 50}});
    EXPECT_EQ(index.RankOf(3), 1);
    EXPECT_EQ(index.RankOf(5), 2);
    EXPECT_EQ(index.RankOf(9), 3);
    EXPECT_EQ(index.RankOf(1), 4);
    EXPECT_EQ(index.RankOf(42), std::nullopt);
    index.Report(1, 400);
    EXPECT_EQ(index.RankOf(1), 1);
    EXPECT_EQ(index.RankOf(3), 2);
    index.Report(1, 10);  // a best score never falls
    EXPECT_EQ(index.RankOf(1), 1);
    EXPECT_EQ(index.Size(), 4u);
}

TEST(RankIndex, AgreesWithCountingOnRandomScores) {
    std::mt19937 random(7);
    std::vector<std::pair<std::int64_t, std::int64_t>> scores;
    // With 2000 accounts on 300 possible scores ties are common, and the fixed seed repeats the
    // same data on each run.
    for (std::int64_t uuid = 1; uuid <= 2000; ++uuid) scores.emplace_back(uuid, random() % 300);
    qserver::RankIndex index;
    index.Load(scores);
    for (int probe = 0; probe < 200; ++probe) {
        auto [uuid, score] = scores[random() % scores.size()];
        std::int64_t better = 0;
        // Counts the accounts ahead: a higher score, or the same score with a lower uuid.
        for (auto [u, s] : scores) better += s > score || (s == score && u < uuid);
        ASSERT_EQ(index.RankOf(uuid), better + 1) << uuid;
    }
}

using RankReplyTest = ApiTest;

TEST_P(RankReplyTest, PlayerRepliesCarryThePlaceAndFollowPostedScores) {
    qserver::RankIndex index;
    index.Refresh(*db);
    api->AttachRankIndex(&index);
    Player a = SignIn("rank-a"), b = SignIn("rank-b");
    // Neither has posted a score yet, so the tie puts b, who signed in second, behind a.
    EXPECT_EQ(Call("GetDataPlayerByUUID", {{"uuid", std::to_string(b.uuid)}, {"secret", b.secret}})["rank"], 2);
    EXPECT_EQ(Code("PostScore", {{"uuid", std::to_string(b.uuid)}, {"bestScore", "10"}, {"cash", "0"},
                                 {"crystal", "0"}, {"secret", b.secret}}),
              0);
    EXPECT_EQ(Call("GetDataPlayerByUUID", {{"uuid", std::to_string(b.uuid)}, {"secret", b.secret}})["rank"], 1);
    EXPECT_EQ(Call("GetDataPlayerByUUID", {{"uuid", std::to_string(a.uuid)}, {"secret", a.secret}})["rank"], 2);
    // A fresh index read from the database agrees.
    qserver::RankIndex reloaded;
    reloaded.Refresh(*db);
    EXPECT_EQ(reloaded.RankOf(b.uuid), 1);
    EXPECT_EQ(reloaded.RankOf(a.uuid), 2);
}

INSTANTIATE_TEST_SUITE_P(Storage, RankReplyTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
