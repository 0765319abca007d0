// The menu shell's currency changes and the synchronisation they ask for.
#include "game/ui/MainUI.h"
#include "tests/game/net/NetTestKit.h"

using namespace quelvar;
using namespace quelvar::net_test;

// Drives the shell's balance changes over a scripted transport and reads back both the profile and
// the request made. The base fixture's constructor runs first, so the data manager and the client
// are already in the world when the shell is added.
class MenuShellSync : public NetTest {
protected:
    MenuShellSync() { shell = world.CreateObject("MainUI")->AddComponent<MainUI>(); }
    MainUI* shell = nullptr;
};

TEST_F(MenuShellSync, ABalanceChangeIsReportedOnlyWhenAskedAndNeverBelowZero) {
    // The cases share one profile and form a chain: crystals go 100, 125, 120, 0 and cash 0, 10,
    // 15, 0. Moving a case changes the balances expected after it.
    GiveAccount(21);
    data->playerData.Cash = 0;
    data->playerData.Crystal = 100;
    struct Case {
        bool crystal;
        int amount;
        bool sync;
        int32_t balance;
        const char* sent;  // the request it makes, "" for none
    } cases[] = {
        {true, 25, true, 125, "SyncCrystal uuid=21&crystal=125"},
        {true, -5, false, 120, ""},
        {true, -500, true, 0, ""},  // below 0: set to 0, no synchronisation
        {false, 10, false, 10, ""},
        {false, 5, true, 15, "SynsCash uuid=21&cash=15"},
        {false, -15, true, 0, "SynsCash uuid=21&cash=0"},  // exactly 0 is a balance like any other
    };
    for (const Case& c : cases) {
        // The count before the call is also the index of the request the call may add.
        const std::size_t before = Sent();
        if (c.crystal) {
            shell->AddCrystal(c.amount, c.sync);
        } else {
            shell->AddCash(c.amount, c.sync);
        }
        EXPECT_EQ(c.crystal ? data->playerData.Crystal : data->playerData.Cash, c.balance) << c.amount;
        if (std::string(c.sent).empty()) {
            EXPECT_EQ(Sent(), before) << c.amount;
        } else {
            ASSERT_EQ(Sent(), before + 1) << c.amount;
            EXPECT_EQ(PathOf(before) + " " + BodyOf(before), c.sent);
        }
    }
}

TEST_F(MenuShellSync, InstallationRewardsArePaidThroughTheShell) {
    GiveAccount(21);
    ASSERT_TRUE(ProfileSeams::AddCrystal(400, true));
    // No balance is set here, so 500 rests on the new player's 100 crystals plus 400.
    EXPECT_EQ(data->playerData.Crystal, 500);
    ASSERT_EQ(Sent(), 1u);
    EXPECT_EQ(PathOf(0), "SyncCrystal");
}
