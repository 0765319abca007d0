// The installation offers: pending checks settled at start-up, and the watch
// that pays once the promoted game has arrived.
#include <nlohmann/json.hpp>
#include <set>

#include "game/base/GameConfig.h"
#include "game/profile/InstallOffer.h"
#include "tests/game/profile/ProfileTestSupport.h"

using namespace quelvar;
using namespace quelvar::profile_test;

namespace {

// Stands in for the platform and the menu shell, and notes what was asked.
struct Platform {
    // What the pretend device has installed. Tests change it between steps to let a game arrive
    // while a watch is running.
    std::set<std::string> installed;
    // Each package asked about, in order; its size counts how often the manager looked.
    std::vector<std::string> queries;
    // The amount and the sync flag of each payment, in order.
    std::vector<std::pair<int, bool>> crystalsAdded;
    int shopRefreshes = 0;

    // The hooks keep pointers to this object and to `manager`, so wire again after a new launch,
    // or payments would go to a manager that no longer exists. Leaving out the menu shell keeps
    // addCrystal unset, which stands for a game whose menu is not up yet.
    void Wire(DataManager& manager, bool withMenuShell = true) {
        ProfileSeams::isPackageInstalled = [this](const std::string& package) {
            queries.push_back(package);
            return installed.count(package) > 0;
        };
        if (withMenuShell) WireMenuShell(manager);
        ProfileSeams::refreshShopIfShown = [this] { ++shopRefreshes; };
    }
    void WireMenuShell(DataManager& manager) {
        // Changes the balance as well as noting the call, so tests can check both the payment and
        // what is saved after it.
        ProfileSeams::addCrystal = [this, &manager](int amount, bool sync) {
            crystalsAdded.emplace_back(amount, sync);
            manager.playerData.Crystal += amount;
        };
    }
};

const std::string& Halvane() {
    return GameConfig::HALVANE_PACKAGE_NAME();
}
const std::string& Lumenix() {
    return GameConfig::LUMENIX_PACKAGE_NAME();
}
const std::string& Zorbit() {
    return GameConfig::ZORBIT_GAME_PACKAGE_NAME();
}

// Two marks belong to an offer: "Check" plus its name means a check is pending, and the name alone
// means it has been paid. This sets the first, as a previous run would have left it on disk.
void SetPending(const char* offerName) {
    SecurePrefs::Store().SetBool(std::string("Check") + offerName, true);
    SecurePrefs::Store().Flush();
}

}  // namespace

// Wiring after Init is early enough, because pending offers are settled in the first frame and not
// inside Init. The new player's 100 crystals plus the reward of 400 make 500.
TEST_F(ProfileTest, PendingOfferWhoseGameIsInstalledIsPaidAtStartUp) {
    SetPending("InstallHalvane");
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.installed = {Halvane()};
    platform.Wire(manager);
    EXPECT_TRUE(platform.queries.empty());  // not before the manager's first activation

    Step();

    EXPECT_EQ(platform.crystalsAdded, (std::vector<std::pair<int, bool>>{{400, true}}));
    EXPECT_EQ(manager.playerData.Crystal, 500);
    EXPECT_EQ(BoolOnDisk("CheckInstallHalvane"), false);
    EXPECT_EQ(BoolOnDisk("InstallHalvane"), true);
    // No test code saves here, so paying must write the profile itself; otherwise the paid mark
    // could reach the disk without the crystals.
    EXPECT_EQ(nlohmann::json::parse(OnDisk(PLAYER_DATA_KEY).value()).at("crystal"), 500);
    // Settling at start-up does not refresh the shop; the running watch does when it pays.
    EXPECT_EQ(platform.shopRefreshes, 0);
}

// A missing game ends the pending check for good instead of leaving it for the next start. As
// nothing is paid, the profile is not saved either.
TEST_F(ProfileTest, PendingOfferWhoseGameIsMissingIsClearedWithoutReward) {
    SetPending("InstallLumenix");
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.Wire(manager);
    Step();

    EXPECT_EQ(platform.queries, std::vector<std::string>{Lumenix()});
    EXPECT_TRUE(platform.crystalsAdded.empty());
    EXPECT_EQ(manager.playerData.Crystal, 100);
    EXPECT_EQ(BoolOnDisk("CheckInstallLumenix"), false);
    EXPECT_FALSE(BoolOnDisk("InstallLumenix").value_or(false));
    EXPECT_FALSE(OnDisk(PLAYER_DATA_KEY).has_value());
}

// The two passes swap the order of Init and the first frames. Settling needs both, whichever comes
// last, and must happen once.
TEST_F(ProfileTest, PendingOffersAreSettledInTheirOrderOnceBothStartedAndLoaded) {
    for (bool initFirst : {true, false}) {
        SecurePrefs::Store().DeleteAll();
        // The marks are set in the reverse of the expected order, so the order of the queries
        // below must come from the manager and not from the store.
        for (const char* offer : {"InstallZorbitGame", "InstallLumenix", "InstallHalvane"}) SetPending(offer);
        DataManager& manager = Launch();
        Platform platform;
        platform.installed = {Halvane(), Zorbit()};
        platform.Wire(manager);
        if (initFirst) manager.Init(nullptr);
        Step(2);
        // With Init first, the two frames have already settled the offers. Without it, not one
        // query may have been made.
        EXPECT_EQ(platform.queries.empty(), !initFirst);  // waits for the profile
        if (!initFirst) manager.Init(nullptr);
        Step(2);

        EXPECT_EQ(platform.queries, (std::vector<std::string>{Halvane(), Lumenix(), Zorbit()})) << initFirst;
        EXPECT_EQ(platform.crystalsAdded.size(), 2u);
        // Two of the three games are installed: 100 + 2 × 400 = 900.
        EXPECT_EQ(manager.playerData.Crystal, 900);
        EXPECT_EQ(BoolOnDisk("InstallHalvane"), true);
        EXPECT_FALSE(BoolOnDisk("InstallLumenix").value_or(false));
        EXPECT_EQ(BoolOnDisk("InstallZorbitGame"), true);
        for (const char* check : {"CheckInstallHalvane", "CheckInstallLumenix", "CheckInstallZorbitGame"}) {
            EXPECT_EQ(BoolOnDisk(check), false) << check;
        }
    }
}

TEST_F(ProfileTest, AnOfferPaidAlreadyIsNeverPaidAgain) {
    SetPending("InstallHalvane");
    // Both marks are set at once. The paid mark wins: the pending one is cleared and no crystals
    // are added, although the game is installed.
    SecurePrefs::Store().SetBool("InstallHalvane", true);
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.installed = {Halvane()};
    platform.Wire(manager);
    Step();
    EXPECT_TRUE(platform.crystalsAdded.empty());
    EXPECT_EQ(BoolOnDisk("CheckInstallHalvane"), false);
}

// The game is found, but there is no hook to pay through. The pending mark must then stay and the
// paid mark must not be set, or the player would lose the reward.
TEST_F(ProfileTest, WithoutAMenuShellTheRewardWaitsInsteadOfBeingLost) {
    SetPending("InstallZorbitGame");
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.installed = {Zorbit()};
    platform.Wire(manager, false);
    qv::LogCapture log;
    Step();
    EXPECT_EQ(BoolOnDisk("CheckInstallZorbitGame"), true);  // still pending for the next start
    EXPECT_FALSE(BoolOnDisk("InstallZorbitGame").value_or(false));
    EXPECT_EQ(log.Count("addCrystal is not wired"), 1);

    DataManager& next = LaunchAndInit();
    // Points the payment hook at the new manager; this run finds the mark still pending and pays
    // 100 + 400.
    platform.Wire(next);
    Step();
    EXPECT_EQ(next.playerData.Crystal, 500);
    EXPECT_EQ(BoolOnDisk("InstallZorbitGame"), true);
}

// An unset hook answers false instead of failing, and it is reported once although two packages
// are asked about. Once a hook is set, its answer is used.
TEST_F(ProfileTest, WithoutThePlatformCheckNoGameCountsAsInstalled) {
    DataManager& manager = LaunchAndInit();
    qv::LogCapture log;
    EXPECT_FALSE(manager.IsCheckInstallApp(Halvane()));
    EXPECT_FALSE(manager.IsCheckInstallApp(Lumenix()));
    EXPECT_EQ(log.Count("isPackageInstalled is not wired"), 1);
    ProfileSeams::isPackageInstalled = [](const std::string& package) {
        return package == "com.example.other";
    };
    EXPECT_TRUE(manager.IsCheckInstallApp("com.example.other"));
    EXPECT_FALSE(manager.IsCheckInstallApp(Halvane()));
}

TEST_F(ProfileTest, WatchLooksOncePerSecondOfGameTimeAndPaysWhenTheGameArrives) {
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.Wire(manager);
    // Uses up the start-up settling, so the mark set next is handled by the watch and not by the
    // pending check.
    Step();                                                     // first activation: nothing pending
    SecurePrefs::Store().SetBool("CheckInstallLumenix", true);  // as the shop does
    manager.CheckInstallApp(Lumenix());
    EXPECT_TRUE(platform.queries.empty());  // waits one frame first

    Step();
    EXPECT_EQ(platform.queries.size(), 1u);
    // 58 frames at 1/60 s stay below one second, and the 3 after them bring the total to 61/60 s,
    // just past it. Exactly 60 would depend on how the float frame times add up.
    Step(58);
    EXPECT_EQ(platform.queries.size(), 1u);  // still within the second
    Step(3);
    EXPECT_EQ(platform.queries.size(), 2u);

    qv::Time::SetTimeScale(0.0f);  // game time stands still: so does the watch
    // 300 frames would be five seconds at normal speed, enough for several looks if the watch ran
    // on real time.
    Step(300);
    EXPECT_EQ(platform.queries.size(), 2u);
    qv::Time::SetTimeScale(1.0f);

    platform.installed = {Lumenix()};
    // One frame more than a second, so the next look is certain to fall within it, and that look
    // finds the game.
    Step(61);
    EXPECT_EQ(platform.queries.size(), 3u);
    EXPECT_EQ(platform.crystalsAdded, (std::vector<std::pair<int, bool>>{{400, true}}));
    EXPECT_EQ(manager.playerData.Crystal, 500);
    EXPECT_EQ(BoolOnDisk("CheckInstallLumenix"), false);
    EXPECT_EQ(BoolOnDisk("InstallLumenix"), true);
    EXPECT_EQ(nlohmann::json::parse(OnDisk(PLAYER_DATA_KEY).value()).at("crystal"), 500);
    EXPECT_EQ(platform.shopRefreshes, 1);
    // The routine is named after the offer, not the package, so each offer can have one watch of
    // its own.
    EXPECT_FALSE(manager.IsRoutineRunning("CheckInstallAppInstallLumenix"));

    // Four more seconds without a query show that paying ends the watch.
    Step(240);
    EXPECT_EQ(platform.queries.size(), 3u);  // the watch has ended
}

// Three requests give two routines, because the second one for the same offer finds its watch
// already running. Both games are present before the first look, so a few frames are enough to pay
// 2 × 400 on top of 100.
TEST_F(ProfileTest, TakingAnOfferTwiceWatchesAndPaysOnce) {
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.Wire(manager);
    manager.CheckInstallApp(Halvane());
    manager.CheckInstallApp(Halvane());
    manager.CheckInstallApp(Zorbit());  // another offer gets its own watch
    EXPECT_EQ(manager.RunningRoutineCount(), 2);
    platform.installed = {Halvane(), Zorbit()};
    Step(3);
    EXPECT_EQ(platform.crystalsAdded.size(), 2u);
    EXPECT_EQ(manager.playerData.Crystal, 900);
    EXPECT_EQ(manager.RunningRoutineCount(), 0);
}

// A package that matches no offer, the empty one included, has no reward to pay, so no routine
// starts. The message comes for each call, unlike the one for an unset hook.
TEST_F(ProfileTest, WatchOfAnUnknownPackageIsNotStarted) {
    DataManager& manager = LaunchAndInit();
    qv::LogCapture log;
    manager.CheckInstallApp("com.example.unknown");
    manager.CheckInstallApp("");
    EXPECT_EQ(manager.RunningRoutineCount(), 0);
    EXPECT_EQ(log.Count("No installation offer promotes"), 2);
}

TEST_F(ProfileTest, WatchWaitsForTheMenuShellBeforePaying) {
    DataManager& manager = LaunchAndInit();
    Platform platform;
    platform.installed = {Zorbit()};
    platform.Wire(manager, false);
    manager.CheckInstallApp(Zorbit());
    // More than two seconds, so the watch finds the game several times without being able to pay.
    // It must keep running rather than mark the offer paid or give up.
    Step(130);
    EXPECT_FALSE(BoolOnDisk("InstallZorbitGame").value_or(false));
    EXPECT_TRUE(manager.IsRoutineRunning("CheckInstallAppInstallZorbitGame"));

    // Adds just the payment hook, as when the menu comes up later; the next look within 61 frames
    // then pays once.
    platform.WireMenuShell(manager);
    Step(61);
    EXPECT_EQ(platform.crystalsAdded.size(), 1u);
    EXPECT_EQ(BoolOnDisk("InstallZorbitGame"), true);
    EXPECT_EQ(platform.shopRefreshes, 1);
}
