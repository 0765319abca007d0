#pragma once
// Scenarios against real quelvar-server processes on each storage engine. Traffic
// goes to 127.0.0.1 only; every loop has a fixed count or a fixed end time.
#include "tests/server_support/HttpTestClient.h"
#include "tests/server_support/TestDatabases.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace qtest {

struct TestAccount {
    std::int64_t uuid = 0;
    std::string secret;
    std::string Form(const std::string& fields) const {
        return "uuid=" + std::to_string(uuid) + (fields.empty() ? "" : "&" + fields) + "&secret=" + secret;
    }
};

class LoadTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam(), folder);
        QTEST_REQUIRE_DATABASE(*database);
    }

    // PostgreSQL servers get fewer workers: every worker may hold a connection, and
    // several tests share one PostgreSQL server.
    std::unique_ptr<ServerProcess> StartServer(std::vector<std::string> extra = {}) {
        if (GetParam() == "postgresql") {
            extra.push_back("--workers");
            extra.push_back("32");
        }
        return std::make_unique<ServerProcess>(database->Url(), folder.Path(), extra);
    }

    static TestAccount SignIn(HttpTestClient& client, const std::string& device) {
        auto r = client.Post("CheckIdentify", FormEncode({{"id", device}, {"platform", "DEVICE"}, {"name", "Player"}}));
        EXPECT_TRUE(r && r->status == 200);
        if (!r) return {};
        auto j = nlohmann::json::parse(r->body);
        return {j["playerData"]["uuid"].get<std::int64_t>(), j["secret"].get<std::string>()};
    }

    static nlohmann::json Profile(HttpTestClient& client, const TestAccount& a) {
        auto r = client.Post("GetDataPlayerByUUID", a.Form(""));
        EXPECT_TRUE(r && r->status == 200);
        if (!r) return nullptr;
        auto j = nlohmann::json::parse(r->body);
        EXPECT_EQ(j["ErrorCode"], 0);
        return j["playerData"];
    }

    static int Code(const std::optional<HttpResponse>& r) {
        if (!r || r->status != 200) return -1;
        return nlohmann::json::parse(r->body).value("ErrorCode", -1);
    }

    TempFolder folder;
    std::unique_ptr<TestDatabase> database;
};

}  // namespace qtest
