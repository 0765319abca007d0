// Death, the extra life, the one revive offer and the end of a battle, with
// the revive, result and pause dialogs, stepped frame by frame.
#include "tests/game/battle/ui/BattleUiKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

// Each test plays one way a ship can die or a battle can stop. The dialogs are found through
// Shown, and time moves only when a test steps it.
class BattleLifeTest : public BattleUi {
protected:
    // Kills the ship and steps through the five explosions (2.5 s).
    void Kill(BasePlayer& ship) {
        // SetDamge takes a signed change, so the negative of the current hit points brings them to
        // exactly zero, whatever the ship had left.
        ship.SetDamge(-ship.hp);
        // The explosions come half a second apart, at 0.5, 1.0, 1.5, 2.0 and 2.5 s. The extra 0.05
        // s lets the fifth one, and whatever follows it, happen before Kill returns. Tests that
        // time a dialog must count this 0.05 s as already spent.
        StepSeconds(2.55f);
    }
    int Explosions() const { return effects->SpawnedCount("fireExplosion"); }
};

// The checks sit on both sides of the first explosion: none at 0.45 s, one at 0.55 s. Two more
// seconds bring the clock to 2.55 s and the count to five.
TEST_F(BattleLifeTest, DeathExplodesFiveTimesThenOffersTheReviveWithWeaponsOff) {
    Phoenix* ship = ShipWithView();
    ship->SetDamge(-ship->hp);
    EXPECT_TRUE(ship->isDead);
    StepSeconds(0.45f);
    EXPECT_EQ(Explosions(), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(Explosions(), 1);
    StepSeconds(2.0f);
    EXPECT_EQ(Explosions(), 5);
    ASSERT_NE(Shown<ReviveDialog>(), nullptr);
    // Making the offer is what sets isReborn, even before the player answers, and a later death
    // then finds the offer used.
    EXPECT_TRUE(ship->isReborn);
    EXPECT_FALSE(BattleHost::isGameStart);
    EXPECT_FALSE(ship->dicBullet[1]->gameObject().ActiveSelf());
}

// An extra life is used up by the death it cancels, so isExtralife must be false afterwards. It is
// separate from the revive offer: isReborn stays false, and a second death could still bring up
// the dialog.
TEST_F(BattleLifeTest, TheExtraLifeComesBackWithFullHitPointsAShieldAndTheOfferKept) {
    profile->isExtralife = true;
    Phoenix* ship = ShipWithView();
    Kill(*ship);
    EXPECT_EQ(Shown<ReviveDialog>(), nullptr);
    EXPECT_EQ(ship->hp, SHIP_HP);
    EXPECT_FALSE(ship->isDead);
    EXPECT_TRUE(ship->isActiveShield);
    EXPECT_FALSE(profile->isExtralife);
    EXPECT_FALSE(ship->isReborn);
}

// A heal during the explosions saves the ship only when it leaves the hit points in the lowest
// band. With 150 hit points, 30 gives 0.2 and clears isDead, while 100 gives 0.67 and leaves the
// death running.
TEST_F(BattleLifeTest, AHealIntoTheLowestBandStopsTheDeathButAHigherOneDoesNot) {
    Phoenix* ship = ShipWithView();
    ship->SetDamge(-ship->hp);
    StepSeconds(1);
    ship->OnGetHP(30);  // 0.2 of the hit points
    EXPECT_FALSE(ship->isDead);
    // Four seconds after the hit, well past the 2.5 s a full death takes, the missing dialog
    // proves that the sequence was stopped and not just delayed.
    StepSeconds(3);
    EXPECT_EQ(Shown<ReviveDialog>(), nullptr);

    ship->SetDamge(-ship->hp);
    StepSeconds(1);
    ship->OnGetHP(100);  // 0.67: the sequence runs on
    // One second before the heal and two after it make 3 s, enough for the fifth explosion and the
    // offer.
    StepSeconds(2);
    EXPECT_NE(Shown<ReviveDialog>(), nullptr);
}

TEST_F(BattleLifeTest, TheReviveCountdownEndsTheBattleAfterSixSecondsEvenFrozen) {
    profile->playerData.Crystal = 499;
    Phoenix* ship = ShipWithView();
    ship->currentPoint = 320;
    Kill(*ship);
    auto* revive = Shown<ReviveDialog>();
    ASSERT_NE(revive, nullptr);
    // Game time is stopped only once the dialog is open, so the countdown alone has to run while
    // frozen. It must not depend on the time scale, or the offer would never run out.
    qv::Time::SetTimeScale(0);
    EXPECT_EQ(revive->Shown(), 5);
    // The dialog opened at the fifth explosion, 0.05 s ago.
    StepSeconds(1.85f);
    EXPECT_EQ(revive->Shown(), 5) << "5 stays for two seconds";
    StepSeconds(0.2f);
    EXPECT_EQ(revive->Shown(), 4);
    revive->OnCrystalReviveButtonClick();  // 499 crystals: nothing happens
    EXPECT_EQ(profile->playerData.Crystal, 499);
    StepSeconds(3.85f);
    EXPECT_NE(Shown<ReviveDialog>(), nullptr);
    EXPECT_EQ(revive->Shown(), 1);
    StepSeconds(0.2f);
    auto* result = Shown<VictoryDialog>();
    ASSERT_NE(result, nullptr) << "at 6 s the battle ends with the result";
    EXPECT_EQ(Text(result->scoreLb), "320");
    EXPECT_EQ(Text(result->bestScoreLb), "320");
    EXPECT_TRUE(result->newBestScoreObject->ActiveSelf());
    EXPECT_EQ(profile->playerData.BestScore, 320);
    EXPECT_FALSE(BattleHost::playerController) << "the ship is destroyed at once";
}

// The profile holds exactly the price, so 500 goes to 0 and the purchase must still pass. The
// countdown test covers the other side of the limit with 499.
TEST_F(BattleLifeTest, ACrystalReviveCostsFiveHundredAndTheWindPaysAHundredPoints) {
    profile->playerData.Crystal = 500;
    Phoenix* ship = ShipWithView();
    Kill(*ship);
    Shown<ReviveDialog>()->OnCrystalReviveButtonClick();
    EXPECT_EQ(profile->playerData.Crystal, 0);
    EXPECT_EQ(Shown<ReviveDialog>(), nullptr);
    EXPECT_TRUE(BattleHost::isGameStart);
    EXPECT_EQ(ship->hp, SHIP_HP);
    EXPECT_TRUE(ship->isActiveShield);
    EXPECT_TRUE(ship->dicBullet[1]->gameObject().ActiveSelf());
    // The score is read after the revive, so the difference holds only what the wind pays.
    const int before = ship->currentPoint;
    StepSeconds(6.1f);
    EXPECT_EQ(ship->currentPoint - before, 100);
    EXPECT_FLOAT_EQ(host->bgScrollSpeed(), 5) << "5 for 3 s after the wind";
    // This is 9.2 s after the revive: about 6 s of wind, then 3 s of fast scrolling, after which
    // the background is back at speed 1.
    StepSeconds(3.1f);
    EXPECT_FLOAT_EQ(host->bgScrollSpeed(), 1);

    // The offer is used: the next death (once the revive's shield is gone) ends the battle.
    StepSeconds(1);
    Kill(*ship);
    EXPECT_NE(Shown<VictoryDialog>(), nullptr);
}

TEST_F(BattleLifeTest, AVideoOutcomeIsAppliedOnTheNextFrame) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        Phoenix* ship = ShipWithView();
        // Loading takes 0.2 s in the kit's ad settings, and the offer can only play a video that
        // is ready.
        StepSeconds(0.3f);  // the video has loaded
        Kill(*ship);
        auto* revive = Shown<ReviveDialog>();
        ASSERT_NE(revive, nullptr);
        ASSERT_TRUE(ads->IsRewardLoaded());
        revive->OnFreeReviveButtonClick();
        StepSeconds(watched ? 1.1f : 0.3f);
        qv::AdService::Of(&world)->CurrentOverlay()->Close();
        // The close reaches the dialog within the ad layer's next update; the
        // dialog applies it in its own next update.
        Step();
        Step();
        if (watched) {
            EXPECT_EQ(Shown<ReviveDialog>(), nullptr);
            EXPECT_TRUE(BattleHost::isGameStart);
            EXPECT_EQ(ship->hp, SHIP_HP);
            // The revived ship would live on into the next pass, where ShipWithView makes another,
            // so it is removed at once.
            world.DestroyImmediate(&ship->gameObject());
        } else {
            EXPECT_NE(Shown<VictoryDialog>(), nullptr);
            DialogManager::Hide();
        }
        StepSeconds(10);  // let the revive wind and the next video finish
    }
}

// Asking for a video when none can be had stops the countdown and shows a notice, and the battle
// ends only when the notice is confirmed. Seven seconds is longer than the whole countdown, so a
// timer still running would show itself. The stack size of one proves that a single result was
// opened.
TEST_F(BattleLifeTest, WithNoVideoTheNoticeEndsTheBattleAndTheCountdownDoesNotEndItAgain) {
    qv::AdService::SetConfig({.fill = qv::AdFill::NoFill, .loadSeconds = 0.1f});
    Phoenix* ship = ShipWithView();
    Kill(*ship);
    Shown<ReviveDialog>()->OnFreeReviveButtonClick();
    auto* notice = Shown<NotifyDialog>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Text(notice->titleLb), "Ads");
    EXPECT_EQ(Text(notice->contentLb), "No Ads available! Please try later!");
    StepSeconds(7);
    EXPECT_EQ(Shown<NotifyDialog>(), notice) << "the stopped countdown ends nothing";
    notice->OnClickOk();
    ASSERT_NE(Shown<VictoryDialog>(), nullptr);
    EXPECT_EQ(dialogs->dialogStack.size(), 1u);
}

TEST_F(BattleLifeTest, LeavingFromTheResultClearsTheBattleAndOpensTheMenuOnTheRankings) {
    profile->isShield = profile->isBomb = profile->isSkipWave = profile->isExtralife = true;
    profile->isFullItems = true;
    Phoenix* ship = ShipWithView();
    // The first call spends the revive offer, and the second finds it used and ends the battle
    // with the result. Calling SetGameOver directly skips the explosions.
    ship->SetGameOver();
    ship->SetGameOver();
    auto* result = Shown<VictoryDialog>();
    ASSERT_NE(result, nullptr);
    result->OnClickOk();
    StepSeconds(0.6f);  // the interstitial's countdown
    // The menu waits for the advertisement to be closed. The two steps pass the close first
    // through the ad layer and then to the code that waits for it.
    qv::AdService::Of(&world)->CurrentOverlay()->Close();
    Step();
    Step();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_TRUE(host->openedOnRankings);
    // The four single-battle purchases are cleared on leaving, while isFullItems is permanent and
    // has to survive.
    EXPECT_FALSE(profile->isShield || profile->isBomb || profile->isSkipWave || profile->isExtralife);
    EXPECT_TRUE(profile->isFullItems);
    EXPECT_TRUE(SecurePrefs::Store().GetBool(VictoryDialog::IS_PLAY_COMPLETE_KEY, false));
}

// While paused, the dialog still shows the old best of 100 beside the score of 250. The best score
// is raised only by leaving, and then without a result dialog.
TEST_F(BattleLifeTest, PauseFreezesAndResumesAndExitRaisesTheBestScore) {
    profile->playerData.BestScore = 100;
    Phoenix* ship = ShipWithView();
    ship->currentPoint = 250;
    view->OnPause();
    EXPECT_EQ(qv::Time::TimeScale(), 0);
    auto* pause = Shown<PauseDialog>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Text(pause->scoreLb), "250");
    EXPECT_EQ(Text(pause->bestScoreLb), "100");
    const qv::Vector3 frozen = ship->transform().Position();
    StepSeconds(1);
    EXPECT_EQ(ship->transform().Position(), frozen);
    pause->OnClickResume();
    EXPECT_EQ(qv::Time::TimeScale(), 1);
    EXPECT_EQ(Shown<PauseDialog>(), nullptr);

    view->OnPause();
    Shown<PauseDialog>()->OnClickExit();
    EXPECT_EQ(profile->playerData.BestScore, 250);
    // Exit has to restore the time scale itself, or the menu would open with game time stopped.
    EXPECT_EQ(qv::Time::TimeScale(), 1);
    EXPECT_EQ(menuLoads, 1);
    // The key marks a battle played to its result, so leaving from the pause must not set it.
    EXPECT_FALSE(SecurePrefs::Store().GetBool(VictoryDialog::IS_PLAY_COMPLETE_KEY, false));
}

// The ship is started by hand because isSkipWave and the wave director have to be in place before
// StartGame, and ShipWithView would also step time and set isGameStart itself.
TEST_F(BattleLifeTest, ASkippedStartFliesThroughTwentyWavesAndArmsEverything) {
    profile->isSkipWave = true;
    auto* director = world.CreateObject("Director")->AddComponent<EnemyRateController>();
    Phoenix* ship = MakeShip();
    BattleHost::playerController = ship;
    ship->StartGame(1, view);
    // The start takes about 2.05 s and each of the twenty skipped waves 0.3 s, with 0.05 s to
    // spare: 8.1 s in all.
    StepSeconds(2.05f + 20 * 0.3f + 0.05f);
    // The index counts from zero, so 19 is the twentieth wave.
    EXPECT_EQ(director->currentIndexWave, 19);
    EXPECT_EQ(ship->currentPoint, 210);  // waves 1..20 pay 1..20 points
    EXPECT_EQ(ship->currentCrystal, 40);
    EXPECT_TRUE(profile->isFullWeapon);
    EXPECT_EQ(ship->dicBullet.size(), 3u);
}

}  // namespace
