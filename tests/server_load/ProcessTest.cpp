// The server process's own clock file and its orderly stop.
#include "tests/server_load/LoadFixture.h"

#include <sys/wait.h>

#include <fstream>

namespace qtest {
namespace {

using ProcessTest = LoadTest;

TEST_P(ProcessTest, TheClockFileDecidesWhenANewDayStarts) {
    auto clockFile = folder.Path() / "clock";
    // Noon of day 20000 since 1970, which is 2024-10-04 UTC. Half a day later is the midnight that
    // lastLogin must show at the end.
    constexpr long long kDay = 86400, kNoon = 20000 * kDay + kDay / 2;
    // The unnamed stream closes at the end of the statement, so the time is in the file before the
    // server starts. The later rewrites rely on the same thing before each request.
    std::ofstream(clockFile) << kNoon;
    auto server = StartServer({"--clock-file", clockFile.string()});
    ASSERT_NE(server->Port(), 0);
    HttpTestClient client(server->Port());
    TestAccount a = SignIn(client, "clock-device");
    // Asking is itself a contact with the server, so each call can change the next answer. The
    // order and number of the calls below are part of the test.
    auto newDate = [&] {
        auto r = client.Post("GetDataPlayerByUUID", a.Form(""));
        return r ? nlohmann::json::parse(r->body).value("newDate", false) : false;
    };
    EXPECT_FALSE(newDate()) << "the sign-in was the day's first contact";
    std::ofstream(clockFile) << kNoon + kDay / 2 - 1;  // one second before midnight
    EXPECT_FALSE(newDate());
    std::ofstream(clockFile) << kNoon + kDay / 2;  // midnight UTC
    EXPECT_TRUE(newDate());
    // The call just before was the new day's first contact, so the same clock time now gives
    // false.
    EXPECT_FALSE(newDate());
    auto profile = client.Post("GetDataPlayerByUUID", a.Form(""));
    ASSERT_TRUE(profile);
    EXPECT_EQ(nlohmann::json::parse(profile->body)["playerData"]["lastLogin"], "2024-10-05T00:00:00Z");
}

TEST_P(ProcessTest, SigtermStopsTheServerCleanlyAndKeepsItsData) {
    // Declared outside the block because the uuid and secret must outlive the first server, which
    // is gone by the end of it.
    TestAccount a;
    {
        auto server = StartServer();
        ASSERT_NE(server->Port(), 0);
        HttpTestClient client(server->Port());
        a = SignIn(client, "term-device");
        ASSERT_EQ(Code(client.Post("SynsCash", a.Form("cash=321"))), 0);
        // Stop gives a wait status, not an exit code. WIFEXITED is false for a process that a
        // signal ended, so the server must handle SIGTERM and exit by itself.
        int status = server->Stop(SIGTERM);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // StartServer passes the same database URL and folder again, so the cash read below can only
    // come from what the first server stored.
    auto again = StartServer();
    ASSERT_NE(again->Port(), 0);
    HttpTestClient client(again->Port());
    auto r = client.Post("GetDataPlayerByUUID", a.Form(""));
    ASSERT_TRUE(r);
    EXPECT_EQ(nlohmann::json::parse(r->body)["playerData"]["cash"], 321);
}

TEST_P(ProcessTest, ABadCommandLineOrDatabaseStopsTheStartWithAReason) {
    // This storage engine has no file path to block, so an address where no server is expected to
    // listen takes its place.
    if (GetParam() == "postgresql") {
        std::string command = std::string(QUELVAR_SERVER_BINARY) +
                              " --port 0 --database postgresql://nobody@127.0.0.1:1/none > /dev/null 2>&1";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << "an unreachable PostgreSQL server";
        return;
    }
    // A database path that cannot be created: the server exits 1 instead of serving.
    std::string blocked = (folder.Path() / "file").string();
    std::ofstream(blocked) << "x";
    // 2>&1 comes after the redirect to the file, so the error stream lands in "out" as well; the
    // other way round it would go to the terminal.
    std::string command = std::string(QUELVAR_SERVER_BINARY) + " --port 0 --database " + blocked +
                          "/sub/server.sqlite > " + (folder.Path() / "out").string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream out(folder.Path() / "out");
    std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("quelvar-server:"), std::string::npos) << text;
    status = std::system((std::string(QUELVAR_SERVER_BINARY) + " --no-such-option > /dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A bad option only has to give a nonzero code, while a database that cannot be opened must
    // give exactly 1.
    EXPECT_NE(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Storage, ProcessTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
