/*
 * Gives the server tests a fresh API stack and two separate views of it. SetUp builds the store on
 * an opened database and a settable clock, and the API on that store. Requests go through Call or
 * Code, which encode the fields, parse them back as a form and hand them to GameApi::Handle, while
 * Stored asks the store directly to show what a request left behind. A derived fixture must run
 * this SetUp first and stop if it was skipped.
 */
#pragma once
// GameApi over a real database of each kind, called in-process with forms, its clock
// fixed so that "a new day" is under the test's control.
#include "server/AccountStore.h"
#include "server/GameApi.h"
#include "tests/server_support/TestDatabases.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qtest {

using Fields = std::vector<std::pair<std::string, std::string>>;

class ApiTest : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr std::int64_t kDay = 86400;
    // A multiple of kDay is midnight UTC, so adding 3600 makes it 01:00, with room on both sides
    // for tests that step over midnight.
    static constexpr std::int64_t kStart = 20000 * kDay + 3600;  // an hour into a day

    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam(), folder);
        // Has to come before Open(). After a skip, db, store and api stay null.
        QTEST_REQUIRE_DATABASE(*database);
        db = database->Open();
        clock.SetNow(kStart);
        store = std::make_unique<qserver::AccountStore>(*db, clock);
        api = std::make_unique<qserver::GameApi>(*store);
    }

    qserver::ApiReply Raw(const std::string& path, const Fields& fields) {
        std::string encoded;
        // Only the values are escaped, so field names must be plain text. The separator is left
        // out while the string is empty, giving "uuid=1&cash=5".
        for (const auto& [k, v] : fields) encoded += (encoded.empty() ? "" : "&") + k + "=" + Escape(v);
        auto form = qserver::Form::Parse(encoded);
        EXPECT_TRUE(form) << encoded;
        return api->Handle(path, *form);
    }
    nlohmann::json Call(const std::string& path, const Fields& fields) {
        qserver::ApiReply r = Raw(path, fields);
        // A refused request also answers with status 200 and reports the refusal in ErrorCode;
        // tests of other statuses use Raw.
        EXPECT_EQ(r.status, 200) << path << " " << r.body << " " << r.error;
        return nlohmann::json::parse(r.body);
    }
    // The -1 marks a reply without an ErrorCode, so it cannot pass for success (0) or refusal (1).
    int Code(const std::string& path, const Fields& fields) { return Call(path, fields).value("ErrorCode", -1); }

    struct Player {
        std::int64_t uuid = 0;
        std::string secret;
        std::string id;
    };
    // Signing in again with the same id renews the secret, so a Player returned earlier for that
    // id can no longer write.
    Player SignIn(const std::string& deviceId, const std::string& name = "Player1234") {
        nlohmann::json r = Call("CheckIdentify", {{"id", deviceId}, {"platform", "DEVICE"}, {"name", name}});
        EXPECT_EQ(r["ErrorCode"], 0);
        return {r["playerData"]["uuid"].get<std::int64_t>(), r["secret"].get<std::string>(), deviceId};
    }
    // The stored profile, read without the API.
    nlohmann::json Stored(std::int64_t uuid) {
        auto account = store->Peek(uuid);
        // An unknown account gives a JSON null.
        if (!account) return nullptr;
        nlohmann::json j;
        j["cash"] = account->cash;
        j["crystal"] = account->crystal;
        j["bestScore"] = account->bestScore;
        j["isFullItems"] = account->isFullItems;
        j["ships"] = account->ships;
        nlohmann::json medals = nlohmann::json::array();
        // Three values in braces become a JSON array, such as [1,true,1].
        for (auto& m : account->medals) medals.push_back({m.id, m.complete, m.slot});
        j["medals"] = medals;
        j["names"] = {account->firstName, account->lastName, account->fbID};
        j["dailyBonusDate"] = account->dailyBonusDate;
        j["hasReward"] = account->hasReward;
        return j;
    }
    static std::string Escape(const std::string& v) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        // The unsigned type matters twice: std::isalnum is undefined for negative values, and the
        // shift must give an index from 0 to 15. Byte 0xC3 becomes "%C3".
        for (unsigned char c : v) {
            if (std::isalnum(c)) {
                out.push_back(static_cast<char>(c));
            } else {
                out += {'%', hex[c >> 4], hex[c & 15]};
            }
        }
        return out;
    }

    // Members are destroyed in reverse order, so the API goes before the store, the store before
    // the database, and the folder last.
    TempFolder folder;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<qserver::Database> db;
    qserver::ServerClock clock;
    std::unique_ptr<qserver::AccountStore> store;
    std::unique_ptr<qserver::GameApi> api;
};

}  // namespace qtest
