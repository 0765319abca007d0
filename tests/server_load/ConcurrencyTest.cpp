// Many clients writing at once: nothing acknowledged is lost, and two server
// processes on one database agree.
#include "tests/server_load/LoadFixture.h"

#include "server/AccountStore.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace qtest {
namespace {

using ConcurrencyTest = LoadTest;

// Each client syncs its own balance, and every fourth request buys a medal from one
// of four shared accounts instead (sixteen clients on each): the syncs must end at
// each client's last value, and each shared balance must have paid for each of its
// medals exactly once. (Writes to one row take turns on its lock, one commit each on
// PostgreSQL, hence four shared rows and only every fourth request.)
TEST_P(ConcurrencyTest, SixtyFourClientsTimesAThousandSyncsLoseNoUpdate) {
    constexpr int kClients = 64, kRequests = 1000, kStartBalance = 1000000;
    auto server = StartServer();
    ASSERT_NE(server->Port(), 0);
    HttpTestClient setup(server->Port());
    constexpr int kShared = 4;
    std::vector<TestAccount> shared;
    for (int s = 0; s < kShared; ++s) {
        shared.push_back(SignIn(setup, "shared-" + std::to_string(s)));
        ASSERT_EQ(Code(setup.Post("SyncCrystal", shared[s].Form("crystal=" + std::to_string(kStartBalance)))), 0);
    }
    std::vector<TestAccount> own;
    for (int c = 0; c < kClients; ++c) own.push_back(SignIn(setup, "client-" + std::to_string(c)));

    std::atomic<int> failures{0}, refusals{0};
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            HttpTestClient client(server->Port());
            for (int i = 0; i < kRequests; ++i) {
                std::optional<HttpResponse> r;
                if (i % 4 != 3) {
                    r = client.Post("SyncCrystal", own[c].Form("crystal=" + std::to_string(i)));
                } else {
                    int medal = 10 + c * kRequests + i;
                    r = client.Post("UnlockMedal",
                                    shared[c % kShared].Form("medalId=" + std::to_string(medal) + "&type=0&price=3"));
                }
                int code = Code(r);
                if (code < 0) ++failures;
                if (code > 0) ++refusals;
            }
        });
    }
    for (auto& t : clients) t.join();
    std::cout << "[ timing ] " << kClients * kRequests << " requests from " << kClients << " clients in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(refusals.load(), 0);

    // Read back from the database itself (a reply would carry every ranked player's
    // medals, and the shared account now has thousands).
    auto db = database->Open();
    qserver::ServerClock clock;
    qserver::AccountStore store(*db, clock);
    for (int c = 0; c < kClients; ++c) {
        EXPECT_EQ(store.Peek(own[c].uuid)->crystal, kRequests - 2) << "client " << c;  // the last i % 4 != 3
    }
    constexpr int kMedals = kClients / kShared * kRequests / 4;  // per shared account
    for (const TestAccount& s : shared) {
        auto account = store.Peek(s.uuid);
        EXPECT_EQ(account->crystal, kStartBalance - 3 * kMedals);
        EXPECT_EQ(account->medals.size(), std::size_t{kMedals + 1});
    }
}

// Two processes on one database: an account signed in on one is served by the other,
// and their concurrent writes to one account add up.
TEST_P(ConcurrencyTest, TwoServerProcessesShareOneDatabaseConsistently) {
    constexpr int kClients = 8, kRequests = 200;
    auto a = StartServer();
    auto b = StartServer();
    ASSERT_NE(a->Port(), 0);
    ASSERT_NE(b->Port(), 0);
    HttpTestClient onA(a->Port()), onB(b->Port());
    TestAccount shared = SignIn(onA, "shared");
    ASSERT_EQ(Code(onB.Post("SyncCrystal", shared.Form("crystal=100000"))), 0) << "B accepts A's secret";

    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            HttpTestClient toA(a->Port()), toB(b->Port());
            for (int i = 0; i < kRequests; ++i) {
                HttpTestClient& to = (i + c) % 2 ? toA : toB;
                int medal = 10 + c * kRequests + i;
                if (Code(to.Post("UnlockMedal", shared.Form("medalId=" + std::to_string(medal) + "&type=0&price=2"))) !=
                    0) {
                    ++failures;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures.load(), 0);

    onA.Reconnect();  // idle through the load, perhaps past the read time-out
    onB.Reconnect();
    nlohmann::json viaA = Profile(onA, shared), viaB = Profile(onB, shared);
    viaA.erase("lastLogin");
    viaB.erase("lastLogin");
    EXPECT_EQ(viaA, viaB);
    EXPECT_EQ(viaA["crystal"], 100000 - 2 * kClients * kRequests);
    EXPECT_EQ(viaA["medals"].size(), std::size_t{kClients * kRequests + 1});
    // The same identity signs in to the same account on either server.
    EXPECT_EQ(SignIn(onB, "shared").uuid, shared.uuid);
    // ... and the new secret works on both, the old one on neither.
    TestAccount renewed = SignIn(onA, "shared");
    EXPECT_EQ(Code(onB.Post("SyncCrystal", shared.Form("crystal=1"))), 1);
    EXPECT_EQ(Code(onB.Post("SyncCrystal", renewed.Form("crystal=1"))), 0);
}

INSTANTIATE_TEST_SUITE_P(Storage, ConcurrencyTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
