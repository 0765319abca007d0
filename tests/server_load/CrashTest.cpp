// The server killed with SIGKILL under load, again and again: every write it
// acknowledged is there after the restart.
#include "tests/server_load/LoadFixture.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <random>
#include <thread>

namespace qtest {
namespace {

using CrashTest = LoadTest;

TEST_P(CrashTest, AHundredKillsUnderLoadLoseNoAcknowledgedWrite) {
    constexpr int kKills = 100, kClients = 8;
    std::vector<TestAccount> accounts;
    // Per account: the last value the server acknowledged, and the value sent after it
    // that the kill may or may not have let through (0: none in flight).
    std::vector<std::int64_t> acknowledged(kClients, 100), inFlight(kClients, 0);  // 100: the starting balance
    std::int64_t nextValue = 1;
    std::mt19937 random(1234);
    int lost = 0, checked = 0;
    std::atomic<int> acknowledgedWrites{0}, killedInFlight{0};

    for (int round = 0; round <= kKills; ++round) {
        auto server = StartServer();
        ASSERT_NE(server->Port(), 0) << "restart " << round;
        HttpTestClient check(server->Port());
        if (round == 0) {
            for (int c = 0; c < kClients; ++c) accounts.push_back(SignIn(check, "crash-" + std::to_string(c)));
        }
        for (int c = 0; c < kClients; ++c) {
            std::int64_t stored = Profile(check, accounts[c])["crystal"].get<std::int64_t>();
            bool ok = stored == acknowledged[c] || (inFlight[c] != 0 && stored == inFlight[c]);
            if (!ok) {
                ++lost;
                ADD_FAILURE() << "round " << round << " client " << c << ": stored " << stored << ", acknowledged "
                              << acknowledged[c] << ", in flight " << inFlight[c];
            }
            acknowledged[c] = stored;  // what the next round starts from
            inFlight[c] = 0;
            ++checked;
        }
        if (round == kKills) break;
        check.Close();

        // Load, then the kill at a moment of the test's choosing (a fixed-seed draw)
        // once the load is flowing: a busy machine's database may take longer for
        // the round's first writes than any fixed delay.
        std::atomic<bool> stop{false};
        std::mutex flowing;
        std::condition_variable acknowledgedOne;
        int roundWrites = 0;
        std::vector<std::thread> clients;
        std::vector<std::int64_t> values(kClients);
        for (int c = 0; c < kClients; ++c) values[c] = nextValue + c * 1000000;
        nextValue += 100000;  // keeps every round's values above the last round's
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                HttpTestClient client(server->Port(), 5000);
                for (int i = 0; i < 100000 && !stop; ++i) {
                    std::int64_t v = values[c] + i;
                    inFlight[c] = v;
                    auto r = client.Post("SyncCrystal", accounts[c].Form("crystal=" + std::to_string(v)));
                    if (Code(r) != 0) return;  // the server is gone: v stays "in flight"
                    acknowledged[c] = v;
                    inFlight[c] = 0;
                    ++acknowledgedWrites;
                    {
                        std::lock_guard lock(flowing);
                        ++roundWrites;
                    }
                    acknowledgedOne.notify_one();
                }
            });
        }
        {
            std::unique_lock lock(flowing);
            acknowledgedOne.wait_for(lock, std::chrono::seconds(10), [&] { return roundWrites >= 2 * kClients; });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 60)(random)));
        server->Stop(SIGKILL);
        stop = true;
        for (auto& t : clients) t.join();
        for (int c = 0; c < kClients; ++c) killedInFlight += inFlight[c] != 0;
    }
    std::cout << "[ timing ] " << acknowledgedWrites << " acknowledged writes, " << killedInFlight
              << " writes in flight at a kill, over " << kKills << " kills\n";
    EXPECT_EQ(lost, 0);
    EXPECT_GT(acknowledgedWrites.load(), 10 * kKills) << "the kills must land under load";
    EXPECT_GT(killedInFlight.load(), kKills) << "the kills must catch writes in flight";
    EXPECT_EQ(checked, (kKills + 1) * kClients);
}

INSTANTIATE_TEST_SUITE_P(Storage, CrashTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
