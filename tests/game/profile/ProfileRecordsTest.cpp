// The profile's records: names, the full fleet, medals, shared lists and the
// own player's ranking entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/profile/FreeCrysTalType.h"
#include "game/profile/PlayerData.h"
#include "game/profile/SharedList.h"
#include "game/profile/UserRanking.h"

using namespace quelvar;

// Only an empty first name drops the joining space. With an empty last name the space stays, so
// "Ada" gives "Ada " with a trailing blank, while two empty names give an empty text.
TEST(PlayerData, NameJoinsFirstAndLastOrTakesLastAlone) {
    struct Case {
        std::string first, last, expected;
    };
    const std::vector<Case> cases = {
        {"", "Okoro", "Okoro"}, {"Ada", "Okoro", "Ada Okoro"},     {"Ada", "", "Ada "},
        {"", "", ""},           {"Jean Luc", "Ng", "Jean Luc Ng"},
    };
    for (const Case& c : cases) {
        PlayerData player;
        player.firstName = c.first;
        player.lastName = c.last;
        EXPECT_EQ(player.Name(), c.expected) << "first \"" << c.first << "\" last \"" << c.last << "\"";
    }
}

// Membership counts, not the number of ships: {1, 1, 2, 3, 4, 6} has six entries but lacks 5, and
// {2, 3, 4, 5, 6} has five but lacks 1. Numbers above 5 neither help nor hurt.
TEST(PlayerData, IsFullShipNeedsEachOfOneToFiveInAnyOrder) {
    struct Case {
        std::vector<int32_t> ships;
        bool expected;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 4, 5}, true},
        {{5, 3, 1, 4, 2}, true},
        {{6, 1, 9, 2, 3, 4, 5}, true},
        {{1, 2, 3, 4}, false},
        {{1, 1, 2, 3, 4, 6}, false},
        {{2, 3, 4, 5, 6}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        PlayerData player;
        *player.Ships = c.ships;
        EXPECT_EQ(player.IsFullShip(), c.expected) << ::testing::PrintToString(c.ships);
    }
}

TEST(PlayerData, AddMedalAppendsAnUnlockedUnequippedMedalOnlyOnce) {
    PlayerData player;
    // A plain PlayerData starts without medals, since the starter medal comes from DataManager.
    // This one is therefore the first of the two expected below.
    Medal locked(4);
    locked.missions = {{8, 0, 1}};
    player.medals->push_back(locked);

    player.AddMedal(7);
    player.AddMedal(7);
    // Ownership goes by id alone. Adding 4 must not complete the locked medal or drop its mission.
    player.AddMedal(4);  // owned (though locked): left as it is

    ASSERT_EQ(player.medals.size(), 2u);
    EXPECT_EQ(player.medals[0].id, 4);
    EXPECT_FALSE(player.medals[0].complete);
    EXPECT_EQ(player.medals[0].missions.size(), 1u);
    EXPECT_EQ(player.medals[1].id, 7);
    EXPECT_TRUE(player.medals[1].complete);
    EXPECT_EQ(player.medals[1].slot, 0);
    EXPECT_TRUE(player.medals[1].missions.empty());
}

TEST(SharedList, CopiesShareCopySeparatesMovedFromStillHoldsAList) {
    SharedList<int32_t> first{1, 2};
    // Copying a SharedList copies the handle, so a change through one is seen through the other.
    // Use Copy() where the lists must part.
    SharedList<int32_t> second = first;
    second->push_back(3);
    EXPECT_EQ(*first, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(first.SharesWith(second));

    // Holds 1, 2, 3 at this point; the 4 added next goes to the separate list, and `first` stays
    // at three.
    SharedList<int32_t> separate = first.Copy();
    separate->push_back(4);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_FALSE(separate.SharesWith(first));

    // Moving acts like sharing: `first` is not left empty-handed, so the 5 pushed through it also
    // reaches `taken`, giving 1, 2, 3, 5.
    SharedList<int32_t> taken = std::move(first);
    first->push_back(5);  // still a list, and still the shared one
    EXPECT_EQ(taken.size(), 4u);
}

// The two ways to build an entry differ in the name: the constructor takes the last name alone,
// while CopyData takes the joined Name(). Numbers are copied at that moment, but ships and medals
// stay shared with the profile.
TEST(UserRanking, OwnEntrySharesShipsAndMedalsAndOutlivesTheProfile) {
    auto player = std::make_unique<PlayerData>();
    player->uuid = 42;
    player->fbID = "10001";
    player->firstName = "Ada";
    player->lastName = "Okoro";
    player->BestScore = 9000;
    player->Cash = 12;
    player->Crystal = 340;
    player->Ships->push_back(1);
    player->medals->push_back(Medal(1, true));

    UserRanking byLastName(*player);
    UserRanking byFullName;
    byFullName.CopyData(*player);

    EXPECT_EQ(byLastName.name, "Okoro");
    EXPECT_EQ(byFullName.name, "Ada Okoro");
    for (const UserRanking* entry : {&byLastName, &byFullName}) {
        EXPECT_EQ(entry->uuid, 42);
        EXPECT_EQ(entry->fbID, "10001");
        EXPECT_EQ(entry->bestScore, 9000);
        EXPECT_EQ(entry->cash, 12);
        EXPECT_EQ(entry->crystal, 340);
        EXPECT_TRUE(entry->ships.SharesWith(player->Ships));
        EXPECT_TRUE(entry->medals.SharesWith(player->medals));
    }

    // Changes made through the profile after the entries were built appear in both, because they
    // hold the same lists.
    player->Ships->push_back(3);  // bought later: the entry shows it
    player->medals[0].slot = 2;
    EXPECT_EQ(*byLastName.ships, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(byFullName.medals[0].slot, 2);

    // Each entry is a co-owner of the lists, so destroying the profile does not free them. This
    // matters when a profile is replaced while a ranking still shows its entry.
    player.reset();  // the profile replaced: the entry's lists stay valid
    EXPECT_EQ(byLastName.ships.size(), 2u);
    EXPECT_EQ(byFullName.medals[0].id, 1);
}

// The numbers and names are pinned so that reordering or renaming an enumerator fails here. The
// install names must stay in step with the store marks, which are built from the same texts.
TEST(FreeCrysTalType, NamesAndValuesMatchBothWays) {
    struct Case {
        FreeCrysTalType type;
        int32_t value;
        const char* name;
    };
    const std::vector<Case> cases = {
        {FreeCrysTalType::None, -1, "None"},
        {FreeCrysTalType::LoginFacebook, 1, "LoginFacebook"},
        {FreeCrysTalType::InviteFriend, 2, "InviteFriend"},
        {FreeCrysTalType::ShareFacebook, 3, "ShareFacebook"},
        {FreeCrysTalType::WatchAds, 4, "WatchAds"},
        {FreeCrysTalType::InstallZorbitGame, 5, "InstallZorbitGame"},
        {FreeCrysTalType::InstallHalvane, 6, "InstallHalvane"},
        {FreeCrysTalType::InstallLumenix, 7, "InstallLumenix"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int32_t>(c.type), c.value) << c.name;
        EXPECT_EQ(FreeCrysTalTypeName(c.type), c.name);
        EXPECT_EQ(FreeCrysTalTypeFromName(c.name), c.type) << c.name;
    }
    // The lookup is case-sensitive and gives no value for an unknown name, instead of falling back
    // to None.
    EXPECT_FALSE(FreeCrysTalTypeFromName("installhalvane").has_value());
    // In the other direction there is a fallback: a number outside the enum is named "None".
    EXPECT_EQ(FreeCrysTalTypeName(static_cast<FreeCrysTalType>(99)), "None");
}
