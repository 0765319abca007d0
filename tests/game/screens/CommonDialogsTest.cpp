// The common dialogs over the real menu: their texts, their scale at each
// phone shape, what each button does, and the purchase of a ship with
// crystals from confirmation to the ship-unlocked notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "game/base/SoundManager.h"
#include "game/screens/ConfirmDialogParam.h"
#include "game/screens/NotifyPuchaseDialogParam.h"
#include "game/screens/RateDialog.h"
#include "game/screens/ShopViewParam.h"
#include "game/shell/StartView.h"
#include "game/ui/NotifyDialogParam.h"
#include "tests/game/screens/MenuTestKit.h"

using namespace quelvar;
using namespace quelvar::test;
using DI = DialogIndex;

namespace {

// The widgets that the helpers look for sit under this node, so tests give only the rest of the
// path, such as "okBtn/Label".
constexpr const char* LAYOUT = "Content/Layout/";

// GoogleTest builds a new fixture for each test, so each one gets its own menu launch and no
// dialog or view carries over from the test before.
class CommonDialogs : public ::testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so the tests may rely on being
    // at the start screen.
    void SetUp() override { ASSERT_TRUE(game.RunToStartScreen()); }
    // Opens a dialog through the manager, as the game does, and checks that it became the current
    // one before handing it out. Dialogs without parameters are shown with null.
    BaseDialog& Shown(DI index, std::shared_ptr<DialogParams> params = nullptr) {
        DialogManager::Show(index, std::move(params));
        EXPECT_EQ(game.CurrentIndex(), index);
        return *game.Current();
    }
    std::string Text(BaseDialog& dialog, const std::string& path) {
        return MenuLaunch::TextOf(dialog, std::string(LAYOUT) + path);
    }
    bool Click(BaseDialog& dialog, const std::string& path) {
        return MenuLaunch::Click(dialog, std::string(LAYOUT) + path);
    }
    // Tells whether the click sound was started by this press. A missing button is reported as a
    // failure of its own, so false means a silent button and not an absent one.
    bool ClickSounded(BaseDialog& dialog, const std::string& path) {
        qv::AudioSource* click = SoundManager::FindInstance()->btnClick.Get();
        // A sound still running from an earlier click would otherwise be counted for this one.
        click->Stop();
        EXPECT_TRUE(Click(dialog, path)) << path;
        return click->IsPlaying();
    }

    MenuLaunch game;
};

TEST_F(CommonDialogs, ParameterTextsAndTemplateTextsAreShown) {
    BaseDialog& notice = Shown(DI::NotifyDialog, std::make_shared<NotifyDialogParam>("Hello", "A notice"));
    EXPECT_EQ(Text(notice, "Title"), "Hello");
    EXPECT_EQ(Text(notice, "contentLb"), "A notice");
    DialogManager::Hide();

    // The fourth argument is the label of the OK button. The Cancel label is not passed in and
    // comes from the dialog's own texts.
    BaseDialog& confirm =
        Shown(DI::ConfirmDialog, std::make_shared<ConfirmDialogParam>("Sure?", "Spend it", nullptr, "Spend"));
    EXPECT_EQ(Text(confirm, "Title"), "Sure?");
    EXPECT_EQ(Text(confirm, "description"), "Spend it");
    EXPECT_EQ(Text(confirm, "okBtn/Label"), "Spend");
    EXPECT_EQ(Text(confirm, "cancelBtn/Label"), "Cancel");
    DialogManager::Hide();

    BaseDialog& purchase = Shown(DI::NotifyPurchaseDialog,
                                 std::make_shared<NotifyPuchaseDialogParam>("Buy?", "12000 crystals", "quelvar.ship.2",
                                                                            nullptr));
    EXPECT_EQ(Text(purchase, "Title"), "Buy?");
    EXPECT_EQ(Text(purchase, "contentLb"), "12000 crystals");
    DialogManager::Hide();

    // The template texts follow the player's language each time they are shown.
    struct Case {
        // The rows use three language ids: 0 shows English, 5 French and 6 Russian.
        int language;
        DI dialog;
        const char* path;
        const char* text;
    } cases[] = {
        {0, DI::BackOptionDialog, "Title", "Exit Game"},
        {0, DI::BackOptionDialog, "contentLb", "Do you really want to quit the game?"},
        {0, DI::BackOptionDialog, "exitBtn/Label", "Exit"},
        {0, DI::BackOptionDialog, "resumeBtn/Label", "Resume"},
        {0, DI::RateDialog, "content", "Enjoying Quelvar?\nPlease take a moment to rate the game!"},
        {0, DI::RateDialog, "neverBtn/Label", "Never"},
        {0, DI::AlertPurchaseDialog, "contentLb", "Not enough crystals to buy this ship!\nGet free crystals or buy more."},
        {0, DI::AlertPurchaseDialog, "freeBtn/Label", "Free"},
        {5, DI::BackOptionDialog, "resumeBtn/Label", "Reprendre"},
        {5, DI::AlertPurchaseDialog, "buyBtn/Label", "Acheter"},
        {6, DI::RateDialog, "yesBtn/Label", "Да"},
    };
    for (const Case& c : cases) {
        // The language is changed before the dialog is shown. BackOptionDialog appears first with
        // 0 and later with 5, so texts filled in only once would still say "Resume" where
        // "Reprendre" is expected.
        game.Data().SetlanguageID(c.language);
        BaseDialog& dialog = Shown(c.dialog);
        EXPECT_EQ(Text(dialog, c.path), c.text) << DialogIndexName(c.dialog) << " " << c.path;
        DialogManager::Hide();
    }
    // A count of zero shows that each Hide above closed exactly what its Show had opened.
    EXPECT_EQ(game.OpenDialogs(), 0);
}

TEST_F(CommonDialogs, ConfirmationOkRunsItsActionWithAClickAndCancelOnlyHides) {
    int ran = 0;
    // The action only counts its runs, so the dialog's own behaviour after OK can be seen: it runs
    // the action and stays open.
    BaseDialog& confirm = Shown(DI::ConfirmDialog, std::make_shared<ConfirmDialogParam>(
                                                       "Sure?", "", [&ran] { ++ran; }, "OK"));
    EXPECT_TRUE(ClickSounded(confirm, "okBtn"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(game.CurrentIndex(), DI::ConfirmDialog);  // the caller hides it
    // Cancel hides the dialog without the click sound, and the count stays at 1 because it must
    // not run the action.
    EXPECT_FALSE(ClickSounded(confirm, "cancelBtn"));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(game.OpenDialogs(), 0);

    // The usual caller: hide first, then do the work.
    bool hiddenFirst = false;
    BaseDialog& again = Shown(DI::ConfirmDialog, std::make_shared<ConfirmDialogParam>(
                                                     "Sure?", "", [&] {
                                                         // OpenDialogs is read inside the inner function, at
                                                         // the moment it runs. It gives 0 only if the hide is
                                                         // finished by then. Run before the hide, it would
                                                         // see 1 and hiddenFirst would stay false.
                                                         DialogManager::HideAndRun([&] { hiddenFirst = game.OpenDialogs() == 0; });
                                                     },
                                                     "OK"));
    Click(again, "okBtn");
    EXPECT_TRUE(hiddenFirst);
}

TEST_F(CommonDialogs, ANoticeRunsItsActionAfterItIsGoneSoTheNextDialogTakesItsPlace) {
    // Unlike the confirmation, a notice hides itself on OK. Its action opens another dialog here,
    // which makes the order visible.
    BaseDialog& notice = Shown(DI::NotifyDialog, std::make_shared<NotifyDialogParam>("A", "B", [] {
                                   DialogManager::Show(DI::RateDialog);
                               }));
    Click(notice, "okBtn");
    // One open dialog, and that the rating one, means the notice went first. If the action ran
    // before the hide, the hide could take away the new dialog instead of the notice.
    EXPECT_EQ(game.OpenDialogs(), 1);
    EXPECT_EQ(game.CurrentIndex(), DI::RateDialog);
}

TEST_F(CommonDialogs, EveryDialogKeepsItsProportionToTheScreenWidth) {
    for (DI index : {DI::NotifyDialog, DI::ConfirmDialog, DI::RateDialog, DI::BackOptionDialog,
                     DI::NotifyPurchaseDialog, DI::AlertPurchaseDialog}) {
        // Three of the dialogs take parameters, each of its own type, and empty texts are enough
        // since only the scale is measured. The last branch is written as a typed null pointer so
        // that the conditional has one common type.
        DialogManager::Show(index, index == DI::NotifyDialog    ? std::make_shared<NotifyDialogParam>("", "")
                                   : index == DI::ConfirmDialog ? std::make_shared<ConfirmDialogParam>("", "", nullptr, "")
                                   : index == DI::NotifyPurchaseDialog
                                       ? std::make_shared<NotifyPuchaseDialogParam>("", "", "", nullptr)
                                       : std::shared_ptr<DialogParams>());
        BaseDialog* dialog = game.Current();
        // These two checks stop the test before a missing dialog or container is used below.
        ASSERT_NE(dialog, nullptr) << DialogIndexName(index);
        ASSERT_TRUE(dialog->container) << DialogIndexName(index);
        // The container's horizontal scale must be the ratio that GameManager worked out for this
        // screen, so a dialog left at scale 1 fails wherever that ratio is not 1.
        EXPECT_NEAR(dialog->container->transform().LocalScale().x, GameManager::widthRateFull, 1e-6)
            << DialogIndexName(index);
        DialogManager::Hide();
    }
}

TEST(CommonDialogsShape, TheWidthRatioFollowsThePhonesShape) {
    struct Case {
        int width, height;
        // The ratio is width over height, measured against 3:4. 768/1024 is 0.75 and gives 1.
        // 1080/1920 is 0.5625, and 0.5625/0.75 is 0.75. 1080/2520 is about 0.42857, which gives
        // 0.5714286.
        float ratio;
    } cases[] = {{768, 1024, 1.0f}, {1080, 1920, 0.75f}, {1080, 2520, 0.5714286f}};
    for (const Case& c : cases) {
        // The screen size is given when the launch is built, so each shape needs a launch of its
        // own.
        MenuLaunch game(c.width, c.height);
        ASSERT_TRUE(game.RunToStartScreen());
        DialogManager::Show(DI::BackOptionDialog);
        ASSERT_NE(game.Current(), nullptr);
        EXPECT_NEAR(game.Current()->container->transform().LocalScale().x, c.ratio, 1e-5) << c.height;
        // The panel stays inside the screen's width at every shape.
        qv::GameObject* panel = MenuLaunch::Find(*game.Current(), "Content/Layout/bg");
        ASSERT_NE(panel, nullptr);
        // Corner 0 lies on the left edge and corner 2 on the right, so the difference of their x
        // values is the panel's width after scaling.
        const auto corners = panel->GetComponent<qv::UIWidget>()->WorldCorners();
        // The same share of the width at every shape: 600 of 768 units.
        const float width = corners[2].x - corners[0].x;
        // 600/768 is 0.78125. The small tolerance leaves room for rounding, but not for a panel
        // that ignores the ratio.
        EXPECT_NEAR(width / static_cast<float>(game.Manager().uIScreenWidth), 600.0f / 768.0f, 0.01f) << c.height;
        // The screen's middle is at x = 0, so its edges lie half a width to either side.
        EXPECT_GE(corners[0].x, -game.Manager().uIScreenWidth * 0.5f) << c.height;
        EXPECT_LE(corners[2].x, game.Manager().uIScreenWidth * 0.5f) << c.height;
    }
}

TEST_F(CommonDialogs, TheRatingAnswerIsKeptAndDecidesWhetherToAskAgain) {
    std::string opened;
    // The opener is replaced so that no browser starts. It keeps the address for the checks and
    // reports success.
    qv::ApplicationControl::SetURLOpener([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    struct Case {
        const char* button;
        // The stored answers are 1 for no, 2 for never and 3 for yes. These numbers stay in the
        // player's store between runs, so changing them would change the meaning of answers
        // already given.
        int status;
        bool opensStore;
    } cases[] = {{"noBtn", 1, false}, {"neverBtn", 2, false}, {"yesBtn", 3, true}};
    for (const Case& c : cases) {
        // An address left from an earlier row would otherwise look as if this button had opened
        // the store page.
        opened.clear();
        BaseDialog& rate = Shown(DI::RateDialog);
        Click(rate, c.button);
        EXPECT_EQ(game.OpenDialogs(), 0) << c.button;
        EXPECT_EQ(RateDialog::StoredRateStatus(), c.status) << c.button;
        EXPECT_EQ(opened, c.opensStore ? Settings::Get("storePageUrl") : "") << c.button;
    }

    // Who asks: the rankings before any answer, the start screen after a "no".
    struct Rule {
        // A finished game is required in either place. With it, status 0 asks only from the
        // rankings and 1 only from the start screen, while 2 and 3 end the asking. At most one of
        // the two places asks in a given state.
        bool playComplete;
        int status;
        bool fromRanking, fromStart;
    } rules[] = {{false, 0, false, false}, {true, 0, true, false}, {true, 1, false, true},
                 {true, 2, false, false},  {true, 3, false, false}, {false, 1, false, false}};
    for (const Rule& r : rules) {
        // Both values are written straight to the store, so the two functions must work from what
        // is stored and not from the last button pressed above.
        SecurePrefs::Store().SetBool(RateDialog::IS_PLAY_COMPLETE_KEY, r.playComplete);
        SecurePrefs::Store().SetInt(RateDialog::RATE_STATUS_KEY, r.status);
        EXPECT_EQ(RateDialog::ShouldAskFromRanking(), r.fromRanking) << r.playComplete << r.status;
        EXPECT_EQ(RateDialog::ShouldAskFromStart(), r.fromStart) << r.playComplete << r.status;
    }
}

TEST_F(CommonDialogs, TheStoreAddressMustBeAWebPage) {
    int opens = 0;
    // Counts the calls and returns true each time, so a wrongly passed address would show up as
    // opens being 1.
    qv::ApplicationControl::SetURLOpener([&opens](const std::string&) { return ++opens > 0; });
    qv::LogCapture log;
    // The setting itself accepts this address. The refusal comes later, when the player presses
    // yes and the address is about to be opened.
    ASSERT_TRUE(Settings::Set("storePageUrl", "file:///etc/passwd"));
    Click(Shown(DI::RateDialog), "yesBtn");
    EXPECT_EQ(opens, 0);
    EXPECT_TRUE(log.Contains("Not a web address"));
    // The answer is kept as yes even though no page was opened, so the player is not asked again
    // because of a bad setting.
    EXPECT_EQ(RateDialog::StoredRateStatus(), 3);
}

TEST_F(CommonDialogs, TheBackKeyOnTheStartScreenOpensThePausingExitPrompt) {
    // The key press is only queued for the runtime. The game reacts to it in the next frame, which
    // Step runs.
    game.runtime.PressBack();
    game.Step();
    EXPECT_EQ(game.CurrentIndex(), DI::BackOptionDialog);
    EXPECT_EQ(qv::Time::TimeScale(), 0);
    // Pressed again while open: another prompt on top.
    game.runtime.PressBack();
    game.Step();
    EXPECT_EQ(game.OpenDialogs(), 2);
    // Resume closes the upper prompt and sets time running again, although the first prompt is
    // still open below it.
    Click(*game.Current(), "resumeBtn");
    EXPECT_EQ(qv::Time::TimeScale(), 1);
    EXPECT_EQ(game.OpenDialogs(), 1);
    // Any hide restores time, not only resume.
    qv::Time::SetTimeScale(0);
    DialogManager::Hide();
    EXPECT_EQ(qv::Time::TimeScale(), 1);
    EXPECT_EQ(game.OpenDialogs(), 0);
    EXPECT_EQ(ViewManager::GetCurrentViewIndex(), ViewIndex::StartView);

    // Checked before the button is pressed, so that the request seen at the end can only come from
    // Exit and not from the prompts closed earlier.
    EXPECT_FALSE(qv::ApplicationControl::IsQuitRequested());
    game.runtime.PressBack();
    game.Step();
    Click(*game.Current(), "exitBtn");
    EXPECT_TRUE(qv::ApplicationControl::IsQuitRequested());
}

TEST(StartScreenRating, TheStartButtonAsksAgainOnlyAfterANo) {
    // The finished-game flag is set for each status, so the stored answer alone decides. Status 0
    // opens nothing here, because the first question belongs to the rankings.
    for (int status : {0, 1, 2, 3}) {
        // A new launch for each status starts again from an empty dialog list and the start view,
        // which the previous click has left.
        MenuLaunch game;
        ASSERT_TRUE(game.RunToStartScreen());
        SecurePrefs::Store().SetBool(RateDialog::IS_PLAY_COMPLETE_KEY, true);
        SecurePrefs::Store().SetInt(RateDialog::RATE_STATUS_KEY, status);
        // The current view is held by its base type. The cast gives access to OnStartClick and
        // also proves that the start screen is the one showing.
        auto* start = dynamic_cast<StartView*>(ViewManager::GetCurrentView());
        ASSERT_NE(start, nullptr);
        start->OnStartClick();
        EXPECT_EQ(game.CurrentIndex(), status == 1 ? DI::RateDialog : DI::None) << status;
        // Going back from ship selection leads to the rankings.
        EXPECT_EQ(ViewManager::stackView, std::vector<ViewIndex>{ViewIndex::RankingView});
    }
}

class ShipPurchase : public CommonDialogs {
protected:
    void SetUp() override {
        // The launch has to come first, because the player data changed below belongs to the
        // running game.
        CommonDialogs::SetUp();
        game.Data().playerData.uuid = 7;  // signed in: the spend is reported
        // Enough for ship 2, which costs 12000, but not for ship 4, so the same balance serves
        // both the successful and the refused purchase.
        game.Data().playerData.Crystal = 20000;
    }
    // Opens the purchase dialog with a callback that records the state of the game at the moment
    // it is called. Checking afterwards could not tell whether the notice and the payment came
    // before the callback or after it.
    BaseDialog& Confirmation(const std::string& key) {
        return Shown(DI::NotifyPurchaseDialog,
                     std::make_shared<NotifyPuchaseDialogParam>("Buy", "", key, [this](int ship) {
                         // The card's callback: the notice is already up, the crystals gone.
                         cardSaw = {ship, game.CurrentIndex() == DI::NotifyDialog,
                                    static_cast<int>(game.Data().playerData.Crystal)};
                     }));
    }
    bool Owns(int ship) {
        const auto& ships = *game.Data().playerData.Ships;
        return std::find(ships.begin(), ships.end(), ship) != ships.end();
    }
    struct CardCall {
        // The defaults stand for a callback that never ran. No ship 0 is bought in these tests,
        // and a balance cannot be confused with -1.
        int ship = 0;
        bool noticeShown = false;
        int crystals = -1;
    } cardSaw;
};

TEST_F(ShipPurchase, OkTakesThePriceUnlocksTheShipShowsTheNoticeThenRunsTheCard) {
    // Without this the ownership check after the purchase could pass with nothing unlocked.
    ASSERT_FALSE(Owns(2));
    // Requests may already have been sent during the launch, so the test counts from here. The
    // same number is then the position of the first new request.
    const std::size_t sentBefore = game.Sent();
    Click(Confirmation("quelvar.ship.2"), "okBtn");
    EXPECT_EQ(static_cast<int>(game.Data().playerData.Crystal), 20000 - 12000);
    EXPECT_TRUE(Owns(2));
    EXPECT_EQ(cardSaw.ship, 2);
    EXPECT_TRUE(cardSaw.noticeShown);
    // 20000 - 12000 = 8000. Had the callback run before the payment, it would have recorded 20000.
    EXPECT_EQ(cardSaw.crystals, 8000);
    ASSERT_EQ(game.CurrentIndex(), DI::NotifyDialog);
    EXPECT_EQ(Text(*game.Current(), "Title"), "Ship Unlocked");
    EXPECT_EQ(Text(*game.Current(), "contentLb"), "Your new ship is ready!\nSelect it and take it into battle.");
    EXPECT_EQ(game.OpenDialogs(), 1);  // the confirmation is gone
    // Exactly one request reports the spend, so a purchase that sent it twice fails here.
    ASSERT_EQ(game.Sent(), sentBefore + 1);
    EXPECT_EQ(game.PathOf(sentBefore), "SyncCrystal");
}

TEST_F(ShipPurchase, NothingIsTakenWhenThePurchaseCannotGoThrough) {
    struct Case {
        const char* name;
        // The ship is found by this product key. The last row has a key no ship uses, which must
        // end the purchase without a charge.
        const char* key;
        int crystals;
        bool ownsAlready;
        // Only the lack of crystals leads on to another dialog. In the other rows the confirmation
        // closes and nothing follows.
        DI after;  // the dialog left open
    } cases[] = {
        {"cancel", "quelvar.ship.2", 20000, false, DI::None},
        {"already owned", "quelvar.ship.2", 20000, true, DI::None},
        {"too few crystals", "quelvar.ship.4", 20000, false, DI::AlertPurchaseDialog},
        {"unknown key", "quelvar.ship.99", 20000, false, DI::None},
    };
    for (const Case& c : cases) {
        game.Data().playerData.Crystal = c.crystals;
        *game.Data().playerData.Ships = c.ownsAlready ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{1};
        // Clears the record, so that ship being 0 afterwards speaks for this row alone.
        cardSaw = {};
        const std::size_t sentBefore = game.Sent();
        BaseDialog& confirmation = Confirmation(c.key);
        // The rows differ in player state or key, except the first, which is the same as a good
        // purchase and differs only in the button pressed.
        Click(confirmation, std::string(c.name) == "cancel" ? "cancelBtn" : "okBtn");
        EXPECT_EQ(static_cast<int>(game.Data().playerData.Crystal), c.crystals) << c.name;
        EXPECT_EQ(cardSaw.ship, 0) << c.name;
        // A refused purchase must not be reported either, or the server could book a spend that
        // never took place.
        EXPECT_EQ(game.Sent(), sentBefore) << c.name;
        EXPECT_EQ(game.CurrentIndex(), c.after) << c.name;
        while (game.OpenDialogs() > 0) DialogManager::Hide();
    }
}

TEST_F(ShipPurchase, TheAlertLeadsToTheShopPageItNames) {
    struct Case {
        const char* button;
        ShopType page;
    } cases[] = {{"freeBtn", ShopType::Free}, {"buyBtn", ShopType::Crystal}};
    for (const Case& c : cases) {
        // The alert is opened afresh for each button, because pressing one closes it.
        Click(Shown(DI::AlertPurchaseDialog), c.button);
        EXPECT_EQ(game.OpenDialogs(), 0);
        ViewManager* views = ViewManager::FindInstance();
        // The second row starts from a shop that is already open, so it shows that the alert also
        // works there and hands over the new page.
        EXPECT_EQ(views->currentViewIndex, ViewIndex::ShopView) << c.button;
        // The page travels as a general view parameter. The cast gives null if another kind of
        // parameter was passed, and the check below stops the test before it is used.
        auto param = std::dynamic_pointer_cast<ShopViewParam>(views->paramSwitchView);
        ASSERT_NE(param, nullptr) << c.button;
        EXPECT_EQ(param->type, c.page) << c.button;
    }
    Click(Shown(DI::AlertPurchaseDialog), "cancelBtn");
    EXPECT_EQ(game.OpenDialogs(), 0);
}

}  // namespace
