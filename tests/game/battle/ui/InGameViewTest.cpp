// The battle display: the friends' race panel, its count-down, the low
// hit-point blink, the shield and bomb buttons, and the pause on return.
#include "tests/game/battle/ui/BattleUiKit.h"

using namespace quelvar;
using namespace quelvar::player_test;

namespace {

class InGameViewTest : public BattleUi {
protected:
    // Replaces the friends with the given list, best score first, so that position 0 is rank 1.
    // The ids are the names with "fb-" in front, which is how a test can make one entry the
    // current user.
    void Friends(std::vector<std::pair<std::string, int>> list) {
        profile->rankingFBData.clear();
        for (auto& [name, score] : list) {
            UserRanking r;
            r.fbID = "fb-" + name;
            r.name = name;
            r.bestScore = score;
            profile->rankingFBData.push_back(r);
        }
    }
};

// The panel starts at the last friend and climbs as the score passes each one. At 120 points Bo's
// 100 is beaten, so Me with 500 is next and 500 - 120 = 380 points are missing. At 950 both
// remaining scores are passed in a single update, and following stops.
TEST_F(InGameViewTest, TheRacePanelWalksUpTheFriendsAndEndsOnTheNewRecord) {
    Friends({{"Ana", 900}, {"Me", 500}, {"Bo", 100}});
    // This hook is shared by all tests, so it is reset at the end.
    RacePictures::currentUserId = [] { return std::string("fb-Me"); };
    view->WalkedIn();
    EXPECT_TRUE(view->ranking->ActiveSelf());
    EXPECT_EQ(Text(view->nameFriend), "Rank 3 - Bo");
    EXPECT_EQ(Text(view->scoreFriend), "100");
    StepSeconds(4.1f);
    EXPECT_NEAR(view->ranking->transform().LocalPosition().y, -100, 1e-3) << "slid out of sight";

    view->UpdatelabelScore(120);
    EXPECT_EQ(view->indexFriend, 1);
    EXPECT_EQ(Text(view->nameFriend), "Rank 2 - Me");
    EXPECT_EQ(Text(view->scoreFriend), "380");
    EXPECT_EQ(Text(view->orderFriend), "2");
    // The slide back into view takes 1 s.
    StepSeconds(1.05f);
    EXPECT_NEAR(view->ranking->transform().LocalPosition().y, 0, 1e-3) << "slid in";

    view->UpdatelabelScore(950);
    EXPECT_EQ(Text(view->scoreFriend), "New Record");
    EXPECT_EQ(Text(view->nameFriend), "Rank 1 - Me");
    EXPECT_FALSE(view->ischeckRanking);
    view->UpdatelabelScore(2000);
    EXPECT_EQ(Text(view->lbScore), "2000");
    EXPECT_EQ(Text(view->scoreFriend), "New Record") << "the panel no longer follows";
    RacePictures::Reset();
}

// With nobody to race, the score label must still follow the score.
TEST_F(InGameViewTest, WithoutFriendsThePanelNeverShows) {
    Friends({});
    view->WalkedIn();
    EXPECT_FALSE(view->ranking->ActiveSelf());
    view->UpdatelabelScore(50);
    EXPECT_EQ(Text(view->lbScore), "50");
}

// With Ana at 600, a score of 100 leaves 500 and a score of 220 leaves 380. The label takes ten
// single steps, 499 to 490, then jumps over the remaining 110 to 380.
TEST_F(InGameViewTest, TheCountDownShowsAtMostTenStepsThenTheDistance) {
    Friends({{"Ana", 600}});
    view->WalkedIn();
    view->UpdatelabelScore(100);  // 0 -> 500: shown at once
    EXPECT_EQ(Text(view->scoreFriend), "500");
    view->UpdatelabelScore(220);  // 500 -> 380
    std::vector<std::string> shown{Text(view->scoreFriend)};
    // Only changes are recorded, so the test does not depend on how many frames a step takes.
    // Forty frames are enough for the full count-down.
    for (int i = 0; i < 40; ++i) {
        Step();
        if (Text(view->scoreFriend) != shown.back()) shown.push_back(Text(view->scoreFriend));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"500", "499", "498", "497", "496", "495", "494", "493", "492", "491",
                                               "490", "380"}));
}

TEST_F(InGameViewTest, TheHitPointBarBlinksBelowAFifth) {
    view->UpdateSliderHP(0.19f);
    EXPECT_TRUE(view->isEffect);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(view->forground->GetColor().a, 1);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(view->forground->GetColor().a, 0.3f);
    view->UpdateSliderHP(0.1f);  // the same blink goes on
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(view->forground->GetColor().a, 1);
    view->UpdateSliderHP(0.5f);
    EXPECT_FALSE(view->isEffect);
    // At that rhythm a blink still running would be dim at this moment, so full colour shows it
    // has stopped.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(view->forground->GetColor().a, 1);
    EXPECT_FLOAT_EQ(view->hpSlider->Value(), 0.5f);
}

// One bought shield gives two uses, and a button whose item was not bought is hidden.
TEST_F(InGameViewTest, ShieldAndBombButtonsGiveWhatWasBought) {
    profile->isShield = true;
    profile->isBomb = false;
    Phoenix* ship = ShipWithView();
    view->WalkedIn();
    EXPECT_TRUE(view->shieldBtn->gameObject().ActiveSelf());
    EXPECT_FALSE(view->bombBtn->gameObject().ActiveSelf());
    EXPECT_EQ(Text(view->shieldLb), "2");
    int shields = 0;
    for (int press = 0; press < 3; ++press) {
        // The shield is cleared before each press, so each press is judged by its own effect. The
        // third press finds no uses left and must change nothing.
        ship->isActiveShield = false;
        view->OnClickShieldBtn();
        shields += ship->isActiveShield ? 1 : 0;
    }
    EXPECT_EQ(shields, 2);
    EXPECT_EQ(Text(view->shieldLb), "0");
}

TEST_F(InGameViewTest, ReturningToTheGamePausesTheBattleButNotDuringTheReviveOffer) {
    Phoenix* ship = ShipWithView();
    // Pause and Resume on the runtime stand for leaving the game and coming back to it.
    runtime.Pause();
    runtime.Resume();
    EXPECT_EQ(qv::Time::TimeScale(), 0);
    ASSERT_NE(Shown<PauseDialog>(), nullptr);
    Shown<PauseDialog>()->OnClickResume();

    // Ends the ship directly, without the 2.5 s of explosions.
    ship->SetGameOver();  // the revive offer
    ASSERT_NE(Shown<ReviveDialog>(), nullptr);
    qv::Time::SetTimeScale(0);
    runtime.Pause();
    runtime.Resume();
    EXPECT_NE(Shown<ReviveDialog>(), nullptr);
    EXPECT_EQ(dialogs->dialogStack.size(), 1u) << "no pause dialog over the revive offer";
}

}  // namespace
