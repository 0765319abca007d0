// Reported balances and their bounds, unlocks once only, the daily bonus and medals.
#include "tests/server/ApiFixture.h"

namespace qtest {
namespace {

class AccountRulesTest : public ApiTest {
protected:
    // A skip in ApiTest::SetUp returns from that method alone, so it is checked again here; going
    // on would sign in through an api that was not built.
    void SetUp() override {
        ApiTest::SetUp();
        if (IsSkipped()) return;
        p = SignIn("device-rules");
        uuid = std::to_string(p.uuid);
    }
    // Takes the fields by value, so that the uuid can go in front and the secret at the end
    // without changing the caller's list.
    int As(const std::string& path, Fields fields) {
        fields.insert(fields.begin(), {"uuid", uuid});
        fields.emplace_back("secret", p.secret);
        return Code(path, fields);
    }
    Player p;
    std::string uuid;
};

TEST_P(AccountRulesTest, SyncsSetTheReportedBalances) {
    EXPECT_EQ(As("SynsCash", {{"cash", "250"}}), 0);
    EXPECT_EQ(As("SyncCrystal", {{"crystal", "40"}}), 0);
    EXPECT_EQ(Stored(p.uuid)["cash"], 250);
    EXPECT_EQ(Stored(p.uuid)["crystal"], 40);
    EXPECT_EQ(As("SyncCashAndCrystal", {{"cash", "0"}, {"crystal", "2147483647"}}), 0);
    EXPECT_EQ(Stored(p.uuid)["cash"], 0);
    EXPECT_EQ(Stored(p.uuid)["crystal"], 2147483647);
}

TEST_P(AccountRulesTest, ImplausibleValuesAreRefusedAndChangeNothing) {
    nlohmann::json before = Stored(p.uuid);
    // -1 and 2147483648 lie one step outside the accepted range, and the twenty-digit number does
    // not fit in 64 bits. The others would get past a lenient parser that skips spaces, takes a
    // sign or stops at the first odd character.
    for (const char* bad : {"-1", "2147483648", "99999999999999999999", "", "12a", " 5", "+5", "0x10", "1.5", "1e3"}) {
        EXPECT_EQ(As("SyncCrystal", {{"crystal", bad}}), 1) << "'" << bad << "'";
        // The cash of 5 is valid by itself and differs from the stored 0, so the comparison at the
        // end would show a half-applied request.
        EXPECT_EQ(As("SyncCashAndCrystal", {{"cash", "5"}, {"crystal", bad}}), 1) << "'" << bad << "'";
        EXPECT_EQ(As("PostScore", {{"bestScore", bad}, {"cash", "1"}, {"crystal", "1"}}), 1) << "'" << bad << "'";
    }
    EXPECT_EQ(As("SyncCrystal", {}), 1) << "a missing field";
    // Sent with Code because As would put the real uuid in front, and the first of a repeated
    // field counts.
    EXPECT_EQ(Code("SyncCrystal", {{"uuid", "abc"}, {"crystal", "1"}, {"secret", p.secret}}), 1);
    EXPECT_EQ(Stored(p.uuid), before);
}

TEST_P(AccountRulesTest, TheBestScoreOnlyRises) {
    EXPECT_EQ(As("PostScore", {{"bestScore", "500"}, {"cash", "10"}, {"crystal", "20"}}), 0);
    // The 300 is below the stored 500 and is dropped, while the balances of the same request still
    // replace the old ones.
    nlohmann::json r = Call("PostScore", {{"uuid", uuid}, {"bestScore", "300"}, {"cash", "11"}, {"crystal", "21"},
                                          {"secret", p.secret}});
    EXPECT_EQ(r["ErrorCode"], 0);
    EXPECT_EQ(r["rankingData"][0]["bestScore"], 500);
    EXPECT_EQ(Stored(p.uuid)["bestScore"], 500);
    EXPECT_EQ(Stored(p.uuid)["cash"], 11);
    EXPECT_EQ(Stored(p.uuid)["crystal"], 21);
}

TEST_P(AccountRulesTest, AMedalIsUnlockedOnceAndOnlyWhenThePriceIsCovered) {
    // Type 0 pays in crystals and type 1 in cash. A new account holds 100 crystals, so this price
    // is one too high.
    EXPECT_EQ(As("UnlockMedal", {{"medalId", "7"}, {"type", "0"}, {"price", "101"}}), 1) << "100 crystals";
    EXPECT_EQ(Stored(p.uuid)["crystal"], 100);
    EXPECT_EQ(Stored(p.uuid)["medals"].size(), 1u);

    EXPECT_EQ(As("UnlockMedal", {{"medalId", "7"}, {"type", "0"}, {"price", "60"}}), 0);
    EXPECT_EQ(Stored(p.uuid)["crystal"], 40);
    // The 40 crystals left from 100 - 60 would cover a price of 10, so it is ownership that
    // refuses this.
    EXPECT_EQ(As("UnlockMedal", {{"medalId", "7"}, {"type", "0"}, {"price", "10"}}), 1) << "already unlocked";
    EXPECT_EQ(Stored(p.uuid)["crystal"], 40);

    EXPECT_EQ(As("UnlockMedal", {{"medalId", "8"}, {"type", "1"}, {"price", "1"}}), 1) << "no cash";
    EXPECT_EQ(As("SynsCash", {{"cash", "30"}}), 0);
    EXPECT_EQ(As("UnlockMedal", {{"medalId", "8"}, {"type", "1"}, {"price", "30"}}), 0) << "exactly covered";
    EXPECT_EQ(Stored(p.uuid)["cash"], 0);
    // A price of 0 needs no balance, which leaves the unknown type as the reason for the refusal.
    EXPECT_EQ(As("UnlockMedal", {{"medalId", "9"}, {"type", "2"}, {"price", "0"}}), 1) << "no such currency";
    // The triples are id, complete and slot. Medal 1 comes with the account in slot 1; bought
    // medals are complete at once and start with slot 0.
    EXPECT_EQ(Stored(p.uuid)["medals"], nlohmann::json::parse("[[1,true,1],[7,true,0],[8,true,0]]"));
}

TEST_P(AccountRulesTest, MedalSlotsChangeOnlyForOwnedMedals) {
    EXPECT_EQ(As("ChangeMedalSlot", {{"medalId", "1"}, {"slotID", "3"}}), 0);
    EXPECT_EQ(As("ChangeMedalSlot", {{"medalId", "5"}, {"slotID", "2"}}), 1);
    EXPECT_EQ(Stored(p.uuid)["medals"], nlohmann::json::parse("[[1,true,3]]"));
    // Removal sets the slot back to 0 and keeps the medal itself.
    EXPECT_EQ(As("RemoveMedalSlot", {{"medalId", "1"}}), 0);
    EXPECT_EQ(Stored(p.uuid)["medals"], nlohmann::json::parse("[[1,true,0]]"));
}

TEST_P(AccountRulesTest, BoughtShipsAndTheFullItemsPerkAreKept) {
    EXPECT_EQ(As("BuyItem", {{"type", "1"}, {"id", "4"}}), 0);
    EXPECT_EQ(As("BuyItem", {{"type", "1"}, {"id", "4"}}), 0) << "owning it already is fine";
    EXPECT_EQ(As("BuyItem", {{"type", "9"}, {"id", "4"}}), 0) << "another kind of item is not a ship";
    EXPECT_EQ(Stored(p.uuid)["ships"], nlohmann::json::array({1, 4}));
    EXPECT_EQ(As("BuyFullItem", {}), 0);
    EXPECT_EQ(Stored(p.uuid)["isFullItems"], true);
}

TEST_P(AccountRulesTest, TheDailyBonusIsClaimedOnceADayAndWrapsAfterDayFive) {
    EXPECT_EQ(Stored(p.uuid)["hasReward"], true);
    EXPECT_EQ(As("ClaimDailyBonus", {}), 0);
    EXPECT_EQ(As("ClaimDailyBonus", {}), 1) << "twice on one day";
    EXPECT_EQ(Stored(p.uuid)["hasReward"], false);
    // An accepted claim moves the counter on by one: 2 after this first day, then 3, 4 and 5 on
    // days 1 to 3 of the loop and 1 again on day 4.
    EXPECT_EQ(Stored(p.uuid)["dailyBonusDate"], 2);
    for (int day = 1; day <= 4; ++day) {
        clock.SetNow(kStart + day * kDay);
        // No request was sent since the clock moved, so hasReward depends on the time of the read.
        EXPECT_EQ(Stored(p.uuid)["hasReward"], true) << day;
        EXPECT_EQ(As("ClaimDailyBonus", {}), 0) << day;
    }
    EXPECT_EQ(Stored(p.uuid)["dailyBonusDate"], 1) << "day 5 wraps to day 1";
    // The day turns at midnight UTC, not 24 hours after the last claim.
    clock.SetNow(kStart + 5 * kDay - 3601);
    // kStart is 3600 s past midnight, so this is 23:59:59 on the day of the last claim.
    EXPECT_EQ(As("ClaimDailyBonus", {}), 1);
    clock.SetNow(kStart + 5 * kDay - 3600);
    // One second later it is midnight, just 23 hours after the last claim, and the next one is
    // due.
    EXPECT_EQ(As("ClaimDailyBonus", {}), 0);
}

TEST_P(AccountRulesTest, TextFieldsAreStoredExactlyAndMustBeUtf8) {
    std::string name = "Zoë \"O'Neil\"; -- 🚀";
    EXPECT_EQ(As("ChangeName", {{"lastName", name}, {"firstName", ""}}), 0);
    EXPECT_EQ(Stored(p.uuid)["names"], nlohmann::json::array({"", name, ""}));
    EXPECT_EQ(As("ChangeName", {{"lastName", "a\xFF"}, {"firstName", "b"}}), 1);
    // The explicit length keeps the zero byte; without it the string would end after "a" and be a
    // valid name.
    EXPECT_EQ(As("ChangeName", {{"lastName", std::string("a\0b", 3)}, {"firstName", "b"}}), 1);
    EXPECT_EQ(As("ChangeName", {{"lastName", "\xED\xA0\x80"}, {"firstName", "b"}}), 1) << "a UTF-16 surrogate";
    EXPECT_EQ(Stored(p.uuid)["names"], nlohmann::json::array({"", name, ""}));
}

TEST_P(AccountRulesTest, ASocialIdBelongsToOneAccount) {
    nlohmann::json r = Call("FaceBookConnect", {{"uuid", uuid}, {"fbID", "fb-1"}, {"lastName", "Doe"},
                                                {"firstName", "Jane"}, {"secret", p.secret}});
    ASSERT_EQ(r["ErrorCode"], 0);
    EXPECT_EQ(r["playerData"]["fbID"], "fb-1");
    EXPECT_EQ(r["playerData"]["firstName"], "Jane");
    Player other = SignIn("device-other");
    // The social id already belongs to p, and the refusal must leave the names of the other
    // account alone too.
    EXPECT_EQ(Code("FaceBookConnect", {{"uuid", std::to_string(other.uuid)}, {"fbID", "fb-1"}, {"lastName", "X"},
                                       {"firstName", "Y"}, {"secret", other.secret}}),
              1);
    EXPECT_EQ(Stored(other.uuid)["names"], nlohmann::json::array({"", "Player1234", ""}));
    // Signing in by the social id finds the connected account.
    nlohmann::json fb = Call("CheckIdentify", {{"id", "fb-1"}, {"platform", "FACEBOOK"}, {"name", "n"}});
    EXPECT_EQ(fb["playerData"]["uuid"], p.uuid);
}

INSTANTIATE_TEST_SUITE_P(Storage, AccountRulesTest, AllDatabases(), DatabaseName);

}  // namespace
}  // namespace qtest
