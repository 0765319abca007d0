// The stored and wire JSON form of the profile: exact member order and names,
// what the save leaves out, missing and null members, and what cannot be read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/profile/ProfileJson.h"

using namespace quelvar;

namespace {

// Members with text get distinct values, so two of them swapped in the writer change the golden
// text. The item counts are left at their defaults, which is why they appear there as 0. deviceID
// and hasReward are set on purpose: the save leaves them out, and that can only be seen when the
// source holds something.
PlayerData FixedProfile() {
    PlayerData player;
    // A double would turn this number into 9007199254740992, so the last digit in the golden text
    // is what proves the integer path.
    player.uuid = 9007199254740993;  // past 2^53: must not pass through a double
    player.fbID = "10001";
    player.iosID = "ios-7";
    player.androidID = "and-8";
    player.deviceID = "dev-9";
    player.firstName = "Ánh";
    player.lastName = "Okoro";
    player.email = "ada@example.invalid";
    player.country = "NG";
    player.Cash = 12;
    player.Crystal = 340;
    player.BestScore = 98765;
    player.IsRemoveAds = true;
    player.IsFullItems = false;
    player.mails = {{3, "Hi", "Welcome", 77}};
    player.rewards = {{5, RewardType{2}, 100, "2024-01-02", 7}};
    // One medal is complete, has a mission and sits in slot 1. The other is built from its id
    // alone and so shows the defaults in the text: no missions, not complete, slot 0.
    Medal equipped(1, true);
    equipped.missions = {{8, 1, 1}};
    equipped.slot = 1;
    *player.medals = {equipped, Medal(4)};
    *player.Ships = {1, 3};
    player.lastLogin = "2024-05-06 07:08:09";
    player.dailyBonusDate = 3;
    player.hasReward = true;
    return player;
}

}  // namespace

TEST(PlayerDataSaveJson, GoldenTextOfAFixedProfile) {
    // The whole string is compared, so a renamed, moved, added or dropped member fails the test.
    // deviceID is "" and hasReward is false here although the profile holds "dev-9" and true.
    const std::string golden =
        R"({"uuid":9007199254740993,"fbID":"10001","iosID":"ios-7","androidID":"and-8","deviceID":"",)"
        R"("firstName":"Ánh","lastName":"Okoro","email":"ada@example.invalid","country":"NG",)"
        R"("cash":12,"crystal":340,"bestScore":98765,)"
        R"("fullWeaponCount":0,"extraPowerCount":0,"bompCount":0,"shieldCount":0,"convoyShipCount":0,)"
        R"("extraHealthCount":0,"skipWaveCount":0,"extraLifeCount":0,"protectedSatCount":0,)"
        R"("isRemoveAds":true,"isFullItems":false,"ships":[1,3],)"
        R"("mails":[{"id":3,"title":"Hi","content":"Welcome","fromID":77}],)"
        R"("rewards":[{"id":5,"type":2,"number":100,"receiveTime":"2024-01-02","validDate":7}],)"
        R"("medals":[{"id":1,"missions":[{"id":8,"collected":1,"target":1}],"complete":true,"slot":1},)"
        R"({"id":4,"missions":[],"complete":false,"slot":0}],)"
        R"("lastLogin":"2024-05-06 07:08:09","dailyBonusDate":3,"hasReward":false})";
    EXPECT_EQ(ToJsonText(PlayerDataSave::FromPlayerData(FixedProfile())), golden);
}

TEST(PlayerDataSaveJson, EveryMemberRoundTripsThroughText) {
    // FromPlayerData supplies the texts, ships, mails, rewards and medals. The lines below fill
    // what it left empty, because a member still at its default would pass even if the parser
    // skipped it.
    PlayerDataSave save = PlayerDataSave::FromPlayerData(FixedProfile());
    // The snapshot itself carries what the save direction leaves out.
    save.deviceID = "dev-9";
    save.hasReward = true;
    // The counts run from 1 to 9 with no repeats, so two counters read into each other's place
    // make the comparison fail.
    save.fullWeaponCount = 1;
    save.extraPowerCount = 2;
    save.bompCount = 3;
    save.shieldCount = 4;
    save.convoyShipCount = 5;
    save.extraHealthCount = 6;
    save.skipWaveCount = 7;
    save.extraLifeCount = 8;
    save.protectedSatCount = 9;
    // A negative id shows that uuid is read as a signed number, beside the large positive one in
    // the golden text.
    save.uuid = -5;

    PlayerDataSave read;
    std::string error;
    ASSERT_TRUE(ParsePlayerDataSave(ToJsonText(save), read, error)) << error;
    // The check reaches as far as operator== does: a new member has to be added to that operator
    // as well, or its loss would go unnoticed here.
    EXPECT_TRUE(read == save);
}

TEST(PlayerDataSaveJson, MissingAndNullMembersTakeTheEmptyValueUnknownOnesAreIgnored) {
    // The first text has no members at all. The second gives null for numbers, strings, a boolean
    // and arrays, and adds a member the profile does not know, whose nested content must not
    // disturb the parse.
    for (const char* text : {R"({})", R"({"uuid":null,"fbID":null,"cash":null,"isRemoveAds":null,
                                        "ships":null,"medals":null,"mails":null,"lastLogin":null,
                                        "newMember":{"any":[1]}})"}) {
        PlayerDataSave read;
        read.crystal = 55;  // replaced whole, not merged
        std::string error;
        ASSERT_TRUE(ParsePlayerDataSave(text, read, error)) << text << ": " << error;
        EXPECT_TRUE(read == PlayerDataSave{}) << text;
    }
    PlayerDataSave read;
    std::string error;
    // Nested objects follow the same rule. A medal with only an id equals Medal(3), and an empty
    // reward object equals a default reward instead of being dropped from the array.
    ASSERT_TRUE(ParsePlayerDataSave(R"({"medals":[{"id":3}],"rewards":[{}]})", read, error)) << error;
    ASSERT_EQ(read.medals.size(), 1u);
    EXPECT_EQ(read.medals[0], Medal(3));
    ASSERT_EQ(read.rewards.size(), 1u);
    EXPECT_EQ(read.rewards[0], QKReward{});
}

TEST(PlayerDataSaveJson, WrongTypesAndOutOfRangeNumbersMakeTheSnapshotUnreadable) {
    struct Case {
        // The reason names the path to the bad value, with array positions counted from 0:
        // medals[1].missions[0].target is the first mission of the second medal.
        const char* text;
        const char* reason;
    };
    // The range rows sit just past or well past a limit. 3000000000 is above the 32-bit maximum
    // 2147483647, -2147483649 is one below the minimum, and 18446744073709551615 fits only an
    // unsigned 64-bit number. Nothing is converted: "100", 1.5 and 1 for a boolean are refused.
    const std::vector<Case> cases = {
        {R"({"cash":"100"})", "cash is not an integer"},
        {R"({"crystal":1.5})", "crystal is not an integer"},
        {R"({"isRemoveAds":1})", "isRemoveAds is not a boolean"},
        {R"({"fbID":10001})", "fbID is not a string"},
        {R"({"ships":{}})", "ships is not an array"},
        {R"({"ships":[1,"2"]})", "ships[1] is not an integer"},
        {R"({"medals":[{"slot":true}]})", "medals[0].slot is not an integer"},
        {R"({"medals":[{},{"missions":[{"target":"x"}]}]})",
         "medals[1].missions[0].target is not an integer"},
        {R"({"medals":[7]})", "medals[0] is not an object"},
        {R"({"mails":[{"fromID":"x"}]})", "mails[0].fromID is not an integer"},
        {R"({"rewards":[{"type":"gold"}]})", "rewards[0].type is not an integer"},
        {R"({"cash":3000000000})", "cash is not a 32-bit integer"},
        {R"({"dailyBonusDate":-2147483649})", "dailyBonusDate is not a 32-bit integer"},
        {R"({"uuid":18446744073709551615})", "uuid is not a 64-bit integer"},
        {R"([1,2])", "the profile is not a JSON object"},
        {R"("text")", "the profile is not a JSON object"},
        {R"({"cash":12)", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const Case& c : cases) {
        PlayerDataSave read;
        // The marker value shows whether a failed parse touched the output. A caller can therefore
        // keep its current profile when the text cannot be read.
        read.crystal = 55;
        std::string error;
        EXPECT_FALSE(ParsePlayerDataSave(c.text, read, error)) << c.text;
        // Only a part of the message has to match, so the parser may put more words around the
        // reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(read.crystal, 55) << "left as it was: " << c.text;
    }
}

TEST(PlayerDataSaveJson, ErrorsNeverQuoteTheText) {
    // The three texts fail in different ways: a wrong type after a good member, an object that
    // ends too early, and a missing comma. The last two matter because a JSON library's own
    // message may quote the input near the error.
    for (const char* text : {R"({"fbID":"SECRET-1","cash":"SECRET-2"})", R"({"email":"SECRET-3",)",
                             R"({"firstName":"SECRET-4" "x"})"}) {
        PlayerDataSave read;
        std::string error;
        EXPECT_FALSE(ParsePlayerDataSave(text, read, error));
        // Without this check an empty message would pass the search below and prove nothing.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    }
}

TEST(PlayerDataSaveJson, InvalidUtf8InATextIsReplacedSoWritingNeverFails) {
    PlayerData player;
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump throws on such a string
    // unless told to replace or ignore it.
    player.lastName = "Ok\xff";
    std::string text = ToJsonText(PlayerDataSave::FromPlayerData(player));
    PlayerDataSave read;
    std::string error;
    ASSERT_TRUE(ParsePlayerDataSave(text, read, error)) << error;
    // The valid start of the name survives. Only the bad byte is exchanged, so the name read back
    // differs from the one stored.
    EXPECT_EQ(read.lastName.substr(0, 2), "Ok");
    EXPECT_NE(read.lastName, "Ok\xff");
}

TEST(UserRankingJson, ServerEntryReadsAndWritesInOrder) {
    // The members come in another order than the one written below, "rank" is unknown to the type,
    // and the medal has no missions. Reading has to work by name and accept all three.
    nlohmann::json entry = nlohmann::json::parse(
        R"({"crystal":3,"uuid":8,"name":"Ng","fbID":"55","bestScore":100,"cash":2,"ships":[1,2],
            "medals":[{"id":2,"complete":true,"slot":3}],"rank":1})");
    UserRanking ranking = entry.get<UserRanking>();
    EXPECT_EQ(ranking.uuid, 8);
    EXPECT_EQ(ranking.fbID, "55");
    EXPECT_EQ(ranking.name, "Ng");
    EXPECT_EQ(ranking.bestScore, 100);
    EXPECT_EQ(ranking.cash, 2);
    EXPECT_EQ(ranking.crystal, 3);
    EXPECT_EQ(*ranking.ships, (std::vector<int32_t>{1, 2}));
    ASSERT_EQ(ranking.medals.size(), 1u);
    EXPECT_EQ(ranking.medals[0].slot, 3);

    // ordered_json keeps members in the order they were added, while the plain json type sorts
    // them by name and would hide a wrong order.
    nlohmann::ordered_json written = ranking;
    // The rank is gone and the medal has gained an empty missions array, so the output is the
    // type's own full form and not a copy of the input.
    EXPECT_EQ(written.dump(),
              R"({"uuid":8,"fbID":"55","name":"Ng","bestScore":100,"cash":2,"crystal":3,"ships":[1,2],)"
              R"("medals":[{"id":2,"missions":[],"complete":true,"slot":3}]})");

    // Inside a larger reply the same rules hold, reported as a library error.
    EXPECT_THROW(nlohmann::json::parse(R"({"ships":"1,2"})").get<UserRanking>(), nlohmann::json::exception);
}
