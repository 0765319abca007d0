// The HTTP front of the real server process: keep-alive, GET, malformed requests,
// "Expect: 100-continue", the access log.
#include "tests/server_support/HttpTestClient.h"
#include "tests/server_support/TestDatabases.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace qtest {
namespace {

// Members are built in the order declared and destroyed in reverse, so folder has to stay above
// database: the database's constructor takes it, and the folder is still there when the database
// goes.
class HttpBasicsTest : public ::testing::Test {
protected:
    TempFolder folder;
    TestDatabase database{"sqlite", folder};
};

TEST_F(HttpBasicsTest, OneConnectionCarriesManyRequests) {
    ServerProcess server(database.Url(), folder.Path());
    ASSERT_NE(server.Port(), 0);
    HttpTestClient client(server.Port());
    auto signIn = client.Post("CheckIdentify", "id=dev&platform=DEVICE&name=Player1000");
    ASSERT_TRUE(signIn);
    ASSERT_EQ(signIn->status, 200);
    auto j = nlohmann::json::parse(signIn->body);
    // The secret goes into the form as it came, without FormEncode, so this relies on it holding
    // only characters that need no escaping.
    std::string form = "uuid=" + std::to_string(j["playerData"]["uuid"].get<std::int64_t>()) +
                       "&crystal=7&secret=" + j["secret"].get<std::string>();
    // Post never reconnects by itself. If the server closed the connection after a reply, the next
    // Post would return nullopt and the assertion would stop the loop.
    for (int i = 0; i < 20; ++i) {
        auto r = client.Post("SyncCrystal", form);
        ASSERT_TRUE(r) << "request " << i << " on the same connection";
        EXPECT_EQ(r->body, R"({"ErrorCode":0})");
    }
    // A GET carries its fields in the query string.
    ASSERT_TRUE(client.SendRaw("GET /GetTopCrystal?uuid=1 HTTP/1.1\r\nHost: x\r\n\r\n"));
    auto get = client.ReadResponse();
    ASSERT_TRUE(get);
    // The account signed in above holds 7 from the last sync, so it must lead the ranking.
    EXPECT_EQ(nlohmann::json::parse(get->body)["rankingData"][0]["crystal"], 7);

    std::ifstream log(server.LogPath());
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("POST /SyncCrystal 200"), std::string::npos) << text;
    // Every SyncCrystal body above carried the secret, so a log that copied bodies would show it
    // here.
    EXPECT_EQ(text.find(j["secret"].get<std::string>()), std::string::npos) << "the secret is never logged";
}

TEST_F(HttpBasicsTest, MalformedRequestsGet400AndTheServerGoesOn) {
    ServerProcess server(database.Url(), folder.Path());
    ASSERT_NE(server.Port(), 0);
    // The third body, "a=%zz", is exactly the 5 bytes announced, so its framing is right and only
    // the percent escape is broken.
    for (const char* raw : {"BLAH\r\n\r\n", "POST /SyncCrystal HTTP/1.1\r\nContent-Length: x\r\n\r\n",
                            "POST /SyncCrystal HTTP/1.1\r\nContent-Length: 5\r\n\r\na=%zz"}) {
        // A new connection for each input keeps the leftovers of one bad request from affecting
        // the next.
        HttpTestClient client(server.Port());
        ASSERT_TRUE(client.SendRaw(raw));
        auto r = client.ReadResponse();
        ASSERT_TRUE(r) << raw;
        EXPECT_EQ(r->status, 400) << raw;
    }
    HttpTestClient client(server.Port());
    auto r = client.Post("GetTopCash", "uuid=1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

TEST_F(HttpBasicsTest, ExpectContinueIsAnsweredBeforeTheBody) {
    ServerProcess server(database.Url(), folder.Path());
    ASSERT_NE(server.Port(), 0);
    HttpTestClient client(server.Port());
    std::string body = "uuid=1";
    ASSERT_TRUE(client.SendRaw("POST /GetTopCash HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n"));
    // An interim reply without a Content-Length counts as an empty body, so ReadResponse returns
    // at its blank line and leaves later bytes for the next call.
    auto interim = client.ReadResponse();
    ASSERT_TRUE(interim);
    EXPECT_EQ(interim->status, 100);
    ASSERT_TRUE(client.SendRaw(body));
    auto r = client.ReadResponse();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
}

}  // namespace
}  // namespace qtest
