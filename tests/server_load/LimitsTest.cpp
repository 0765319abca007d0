// The body limit and slow clients.
#include "tests/server_load/LoadFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace qtest {
namespace {

using LimitsTest = LoadTest;
using Clock = std::chrono::steady_clock;

// Converts to a floating-point count, so fractions survive: 1500 microseconds give 1.5.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

TEST_P(LimitsTest, ABodyOverTheLimitGets413FromItsHeader) {
    constexpr std::size_t kLimit = 64 * 1024;
    auto server = StartServer({"--body-limit", std::to_string(kLimit)});
    ASSERT_NE(server->Port(), 0);

    // Announced too large: answered without the body ever being sent.
    HttpTestClient client(server->Port());
    auto start = Clock::now();
    // Announces 65537 bytes, one more than the limit. A server that waited for the body would
    // leave ReadResponse blocked until its time-out, and the missing reply would fail the test.
    ASSERT_TRUE(client.SendRaw("POST /TransferAccount HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                               std::to_string(kLimit + 1) + "\r\n\r\n"));
    auto r = client.ReadResponse();
    double ms = Ms(Clock::now() - start);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 413);
    std::cout << "[ timing ] 413 for an announced body of limit + 1 bytes after " << ms << " ms\n";

    // Chunked, so the size shows only while reading: 413 once the limit is passed.
    HttpTestClient chunked(server->Port());
    std::string chunk(16 * 1024, 'a');
    char size[16];
    // A chunk starts with its size in hexadecimal: 16384 is written as "4000" and a line end,
    // which fits easily in the buffer.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    ASSERT_TRUE(chunked.SendRaw("POST /TransferAccount HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // Four chunks make exactly 65536 bytes, so the fifth is the one that passes the limit. The
    // send results are ignored because the server may answer and close while chunks are still
    // going out. No closing zero-size chunk is sent, so the reply cannot depend on the end of the
    // body.
    for (int i = 0; i < 5; ++i) chunked.SendRaw(std::string(size) + chunk + "\r\n");
    auto big = chunked.ReadResponse();
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);

    // Just under the limit: a real score list of the account transfer is served.
    nlohmann::json scores{{"data", nlohmann::json::array()}};
    // Measures the encoded form, because that is what travels: each JSON quote takes three bytes
    // there. The loop ends at 65336 bytes or more, and one entry adds at most 113, so the body
    // stays at or below 65448, under the limit of 65536.
    while (FormEncode({{"data", scores.dump()}}).size() < kLimit - 200) {
        scores["data"].push_back({{"score", 12345}, {"user", {{"id", "1000000000000"}, {"name", "Some Friend"}}}});
    }
    HttpTestClient fits(server->Port());
    auto ok = fits.Post("TransferAccount", FormEncode({{"data", scores.dump()}}));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(nlohmann::json::parse(ok->body)["ErrorCode"], 0);
}

TEST_P(LimitsTest, FiveHundredSlowClientsLeaveOtherRequestsFast) {
    constexpr int kSlow = 500, kRounds = 3, kNormalClients = 4;
    // The read time-out is far longer than the roughly three seconds of trickled bytes, so the
    // slow requests should not expire before they are finished below.
    auto server = StartServer({"--read-timeout-ms", "30000"});
    ASSERT_NE(server->Port(), 0);
    HttpTestClient setup(server->Port());
    TestAccount account = SignIn(setup, "normal");

    std::vector<std::unique_ptr<HttpTestClient>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<HttpTestClient>(server->Port()));
        ASSERT_TRUE(slow.back()->Connected()) << i;
    }
    // The body is exactly the 10 bytes announced. It names no account, so the check at the end
    // looks only at the HTTP status.
    const std::string request = "POST /SyncCrystal HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\ncrystal=10";

    std::atomic<bool> done{false};
    // Each thread appends only to its own inner vector and the outer one never changes size, so no
    // lock is needed; the results are read after the joins.
    std::vector<std::vector<double>> latencies(kNormalClients);
    std::vector<std::thread> normal;
    std::atomic<int> failures{0};
    for (int c = 0; c < kNormalClients; ++c) {
        normal.emplace_back([&, c] {
            HttpTestClient client(server->Port());
            for (int i = 0; !done && i < 100000; ++i) {
                auto start = Clock::now();
                auto r = client.Post("SyncCrystal", account.Form("crystal=" + std::to_string(i)));
                latencies[c].push_back(Ms(Clock::now() - start));
                // A missing reply counts too, since Code gives -1 for it. Post closes the
                // connection in that case, so every later request of that thread also fails.
                if (Code(r) != 0) ++failures;
            }
        });
    }
    // One byte a second from every slow client, for a few seconds.
    for (int round = 0; round < kRounds; ++round) {
        // The deadline is set before the sends, so the time they take is part of the second and
        // not added to it.
        auto next = Clock::now() + std::chrono::seconds(1);
        // Rounds 0, 1 and 2 send "P", "O" and "S", so every slow request is still inside its
        // method name when the load ends.
        for (auto& s : slow) s->SendRaw(request.substr(round, 1));
        std::this_thread::sleep_until(next);
    }
    done = true;
    for (auto& t : normal) t.join();

    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    ASSERT_GT(all.size(), 100u);
    std::sort(all.begin(), all.end());
    // With 1000 samples this is index 990 of the sorted times. The size check above keeps the list
    // from being empty, and the index is always below the size.
    double p99 = all[all.size() * 99 / 100];
    std::cout << "[ timing ] " << all.size() << " normal requests beside " << kSlow
              << " slow clients: p50 " << all[all.size() / 2] << " ms, p99 " << p99 << " ms\n";
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LT(p99, 1000.0);
    // The slow clients were held, not refused: each is still connected and can finish.
    int finished = 0;
    for (int i = 0; i < 5; ++i) {
        // Continues at the first byte not yet sent; starting anywhere else would garble the
        // request line.
        slow[i]->SendRaw(request.substr(kRounds));
        auto r = slow[i]->ReadResponse();
        if (r && r->status == 200) ++finished;
    }
    EXPECT_EQ(finished, 5);
}

INSTANTIATE_TEST_SUITE_P(Storage, LimitsTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
