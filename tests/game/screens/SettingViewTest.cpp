// The settings screen over the real template: the two sound switches, the
// language choice relabelling what is on screen at once, the support number
// and the way back.
#include <string>

#include "engine/core/ApplicationControl.h"
#include "game/base/Settings.h"
#include "game/base/SoundSwitches.h"
#include "game/screens/SettingView.h"
#include "tests/game/screens/MenuScreensKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {
// Opens the settings screen from ship selection and drives it by tapping widgets at their paths,
// then compares what the screen shows with what the game stored. SetUp brings ship selection up
// first, so the tests that leave the screen have somewhere to return to. The tests without the
// fixture build their own game because they change settings or wait on the shell before the screen
// opens.
class SettingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.OpenShipSelection());
        ViewManager::SwitchView(ViewIndex::SettingView);
        ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
        view = game.Current<SettingView>();
        ASSERT_NE(view, nullptr);
    }
    std::string Text(const std::string& path) { return game.Widget<qv::UILabel>("SettingView/Content/Layout/" + path)->Text(); }
    MenuGame game;
    SettingView* view = nullptr;
};
}  // namespace

TEST_F(SettingViewTest, MusicAndSoundSwitchesFlipAndShowTheirStateOnSpriteAndButton) {
    struct Case {
        const char* path;
        qv::UISprite* sprite;
        qv::UIButton* button;
        // Held as a function, not a value, so each check reads the stored switch afresh after the
        // tap.
        int32_t (*stored)();
    } cases[] = {
        {"SettingView/Content/Layout/MusicSwitch", view->bGMBtn.Get(), view->btnBGM.Get(), &SoundSwitches::GetIsBGM},
        {"SettingView/Content/Layout/SoundSwitch", view->SFBtn.Get(), view->btnSound.Get(), &SoundSwitches::GetIsSound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(c.stored(), 1);  // on for a new player
        EXPECT_EQ(c.sprite->SpriteName(), SettingView::SPRITE_ON);
        ASSERT_TRUE(game.Tap(c.path));
        EXPECT_EQ(c.stored(), 0);
        EXPECT_EQ(c.sprite->SpriteName(), SettingView::SPRITE_OFF);
        // The button keeps a normal sprite name of its own, so it has to change along with the
        // sprite. The first tap takes the stored value from 1 to 0, the second back to 1.
        EXPECT_EQ(c.button->NormalSprite(), SettingView::SPRITE_OFF);
        ASSERT_TRUE(game.Tap(c.path));
        EXPECT_EQ(c.stored(), 1);
        EXPECT_EQ(c.sprite->SpriteName(), SettingView::SPRITE_ON);
        EXPECT_EQ(c.button->NormalSprite(), SettingView::SPRITE_ON);
    }
}

TEST_F(SettingViewTest, ChoosingALanguageMovesTheMarkerStoresItAndRelabelsTheScreenAtOnce) {
    EXPECT_EQ(Text("Title"), "Settings");
    struct Case {
        const char* button;
        int32_t languageID;
        // Every title differs from the one shown before it, so a label that was not refreshed
        // fails. US comes last because the screen starts in English, where choosing it first would
        // prove nothing.
        const char* title;
    } cases[] = {{"FR", 5, "Paramètres"}, {"RU", 6, "Настройки"}, {"US", 0, "Settings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("SettingView/Content/Layout/Languages/") + c.button;
        ASSERT_TRUE(game.Tap(path));
        EXPECT_EQ(static_cast<int32_t>(DataManager::instance()->languageID()), c.languageID);
        // The marker takes the local position of the tapped language's own sprite, so the check
        // holds wherever the layout puts the buttons.
        EXPECT_EQ(view->selectTransform->LocalPosition(), game.Widget<qv::UISprite>(path)->transform().LocalPosition());
        // No showing again needed: the labels on screen changed in the same frame.
        EXPECT_EQ(Text("Title"), c.title);
    }
}

TEST_F(SettingViewTest, TheMarkerStartsOnTheStoredLanguage) {
    // Stored directly, without a tap, so the marker can only get it from the stored language when
    // the screen opens again. Number 7 is VN.
    DataManager::instance()->SetlanguageID(7);
    ViewManager::SwitchPrevious(nullptr, nullptr);
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectShipView));
    ViewManager::SwitchView(ViewIndex::SettingView);
    ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
    // The pointer from SetUp belongs to the first showing, so the view is fetched again after
    // reopening.
    view = game.Current<SettingView>();
    EXPECT_EQ(view->selectTransform->LocalPosition(),
              game.Widget<qv::UISprite>("SettingView/Content/Layout/Languages/VN")->transform().LocalPosition());
}

TEST_F(SettingViewTest, TheExitGoesBackToTheScreenItWasOpenedFrom) {
    ASSERT_TRUE(game.Tap("SettingView/Content/Layout/exitBtn"));
    EXPECT_TRUE(game.ReachView(ViewIndex::SelectShipView));
}

TEST(SettingViewSupport, TheSupportNumberIsTheAccountPlusTheOffsetInDigitGroups) {
    {
        MenuGame game;  // starts from the default settings
        // Set after the game is built, since building it starts from the defaults, and before the
        // screen opens and fills in the number.
        ASSERT_TRUE(Settings::Set("supportNumberOffset", "100000000"));
        EXPECT_EQ(SettingView::SupportNumber(42), 100000042);
        // Adding the offset to the largest 64-bit value would overflow, so the result stays at
        // that limit.
        EXPECT_EQ(SettingView::SupportNumber(INT64_MAX), INT64_MAX) << "no wrap past the limit";
        ASSERT_TRUE(game.OpenShipSelection());
        // The account has to be in place before the screen shows: 1234 + 100000000 = 100001234,
        // written as 100,001,234.
        game.Player().uuid = 1234;
        ViewManager::SwitchView(ViewIndex::SettingView);
        ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
        EXPECT_EQ(game.Widget<qv::UILabel>("SettingView/Content/Layout/supportID")->Text(), "ID: 100,001,234");
    }
    // Settings are shared by the whole process, so the changed offset is put back once the game
    // above is gone.
    Settings::ResetToDefaults();
}

TEST_F(SettingViewTest, ThePromotedGamesOpenTheirStorePages) {
    std::vector<std::string> opened;
    qv::ApplicationControl::SetURLOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* button;
        const char* setting;
    } cases[] = {{"Lumenix", "lumenixStoreUrl"}, {"Halvane", "halvaneStoreUrl"}, {"ZorbitGame", "zorbitGameStoreUrl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(game.Tap(std::string("SettingView/Content/Layout/") + c.button));
        ASSERT_FALSE(opened.empty());
        // Compared with the setting itself, so changing a store address needs no change here.
        EXPECT_EQ(opened.back(), Settings::Get(c.setting));
    }
    // The last entry alone would not reveal a tap that opened two pages; three taps must give
    // exactly three.
    EXPECT_EQ(opened.size(), 3u);
}

TEST(SettingViewShell, TheShellsSettingsButtonOpensItAndLeavingEnablesTheButtonAgain) {
    MenuGame game;
    ASSERT_TRUE(game.OpenShipSelection());
    game.Step(60);
    qv::UIButton* settings = game.Shell().settingBtn.Get();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(game.Tap("UIRoot/MainUI/Content/Top/TopBar/settingBtn"));
    ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
    EXPECT_FALSE(settings->IsEnabled());
    ASSERT_TRUE(game.Tap("SettingView/Content/Layout/exitBtn"));
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectShipView));
    // The same shell button is checked before and after, so its disabled state must follow the
    // settings screen and end when ship selection returns.
    EXPECT_TRUE(settings->IsEnabled());
}
