// Crash safety: a child process flushes a store in a loop and reports every
// completed flush over a pipe; the parent kills it with SIGKILL at random
// moments. After every kill the store must open cleanly with a counter no older
// than the last reported flush, and the backup no older than the one before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qv::test {
namespace {

// Flushes forever, writing each completed counter to the pipe. Never returns.
template <class Kind>
[[noreturn]] void FlushInALoop(const std::filesystem::path& file, int reportFd) {
    auto store = Kind::Open(file);
    int32_t counter = store->GetInt("counter");
    std::string payload(1500, 'x');  // a few kilobytes, so a write takes a while
    for (int i = 0; i < 1000000; ++i) {
        ++counter;
        store->SetInt("counter", counter);
        payload.replace(0, 12, std::to_string(counter) + "            ");
        store->SetString("payload", payload);
        store->SetFloat("ratio", static_cast<float>(counter) / 7.0f);
        if (!store->Flush()) _exit(3);
        if (::write(reportFd, &counter, sizeof(counter)) != sizeof(counter)) _exit(4);
    }
    _exit(0);
}

// Reads whole counters from the pipe until it is empty (or closed); returns the last, or -1.
int32_t ReadReports(int fd, int timeoutMs) {
    int32_t last = -1;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) return last;
        int32_t buffer[256];
        ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got <= 0) return last;
        EXPECT_EQ(got % static_cast<ssize_t>(sizeof(int32_t)), 0);  // writes of <= PIPE_BUF are atomic
        if (got >= static_cast<ssize_t>(sizeof(int32_t))) last = buffer[got / sizeof(int32_t) - 1];
        timeoutMs = 0;
    }
}

struct KillStats {
    int kills = 0;
    int killedMidWrite = 0;         // a temporary file was left behind
    int killedBeforeReporting = 0;  // the newest flush completed but was not reported
    int32_t finalCounter = 0;
};

template <class Kind>
KillStats KillRepeatedly(int cycles) {
    TempFolder folder("quelvar-prefs-kill");
    const std::filesystem::path file = folder.Path() / Kind::FILE_NAME;
    std::filesystem::path temp = file;
    temp += ".tmp";
    const unsigned seed = std::random_device{}();
    std::printf("kill loop seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(200, 3000);
    KillStats stats;
    QuietLog log;

    for (int cycle = 0; cycle < cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            FlushInALoop<Kind>(file, fds[1]);
        }
        EXPECT_GT(child, 0);
        if (child <= 0) return stats;
        ::close(fds[1]);

        // Let at least one flush complete, then kill at a random moment.
        int32_t reported = ReadReports(fds[0], 10000);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int wstatus = 0;
        ::waitpid(child, &wstatus, 0);
        int32_t later = ReadReports(fds[0], 1000);
        if (later >= 0) reported = later;
        ::close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL)
            << "the child ended by itself, status " << wstatus;
        EXPECT_GE(reported, 1) << "the child never completed a flush";
        if (::testing::Test::HasFailure()) return stats;
        ++stats.kills;
        if (std::filesystem::exists(temp)) ++stats.killedMidWrite;

        auto store = Kind::Open(file);
        const int32_t counter = store->GetInt("counter", -1);
        EXPECT_EQ(store->Status(), LoadStatus::Ok) << store->StatusMessage();
        EXPECT_GE(counter, reported);
        EXPECT_LE(counter, reported + 1);  // at most the one flush in flight
        if (counter == reported + 1) ++stats.killedBeforeReporting;
        EXPECT_EQ(store->GetString("payload").substr(0, std::to_string(counter).size()),
                  std::to_string(counter));

        if (reported >= 2) {
            auto backup = Kind::Open(store->BackupPath());
            EXPECT_EQ(backup->Status(), LoadStatus::Ok) << backup->StatusMessage();
            EXPECT_GE(backup->GetInt("counter", -1), reported - 1);
            EXPECT_LE(backup->GetInt("counter", -1), counter);
        }
        stats.finalCounter = counter;
        if (::testing::Test::HasFailure()) return stats;
    }
    EXPECT_FALSE(log.capture.HasErrors());
    EXPECT_TRUE(DamagedFiles(folder.Path(), Kind::FILE_NAME).empty());
    return stats;
}

void Print(const char* what, const KillStats& stats) {
    std::printf(
        "%s: %d kills, %d during a write, %d after a flush but before its report; %d flushes in all\n", what,
        stats.kills, stats.killedMidWrite, stats.killedBeforeReporting, stats.finalCounter);
}

// How many times the encrypted store's flushing child is killed: the
// environment variable QUELVAR_KILL_COUNT when set (10000 for a long run), else
// a count that keeps the everyday test run short.
int KillCount() {
    constexpr int DEFAULT_KILLS = 1000;
    const char* text = std::getenv("QUELVAR_KILL_COUNT");
    if (text == nullptr || *text == '\0') return DEFAULT_KILLS;
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    if (*end != '\0' || count < 1 || count > 1000000) {
        ADD_FAILURE() << "QUELVAR_KILL_COUNT must be a count from 1 to 1000000, not \"" << text << "\"";
        return DEFAULT_KILLS;
    }
    return static_cast<int>(count);
}

TEST(PrefsDurabilityTest, EncryptedStoreSurvivesRepeatedKills) {
    const int kills = KillCount();
    KillStats stats = KillRepeatedly<EncryptedKind>(kills);
    Print("encrypted", stats);
    EXPECT_EQ(stats.kills, kills);
    EXPECT_GT(stats.killedMidWrite, 0) << "no kill landed inside a flush: the test proves little";
}

TEST(PrefsDurabilityTest, PlainStoreSurvivesKills) {
    KillStats stats = KillRepeatedly<PlainKind>(200);
    Print("plain", stats);
    EXPECT_EQ(stats.kills, 200);
}

}  // namespace
}  // namespace qv::test
