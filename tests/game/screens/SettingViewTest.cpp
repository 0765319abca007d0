// The settings screen over the real template: the two sound switches, the
// language choice relabelling what is on screen at once, the support number
// and the way back.
#include <string>

#include "game/base/Settings.h"
#include "game/base/SoundSwitches.h"
#include "game/screens/SettingView.h"
#include "tests/game/screens/MenuScreensKit.h"

using namespace quelvar;
using namespace quelvar::test;

namespace {
class SettingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.OpenShipSelection());
        ViewManager::SwitchView(ViewIndex::SettingView);
        ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
        view = game.Current<SettingView>();
        ASSERT_NE(view, nullptr);
    }
    std::string Text(const std::string& path) { return game.Find<qv::UILabel>("SettingView/Content/Layout/" + path)->Text(); }
    MenuGame game;
    SettingView* view = nullptr;
};
}  // namespace

TEST_F(SettingViewTest, MusicAndSoundSwitchesFlipAndShowTheirStateOnSpriteAndButton) {
    struct Case {
        const char* path;
        qv::UISprite* sprite;
        qv::UIButton* button;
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
        const char* title;
    } cases[] = {{"FR", 5, "Paramètres"}, {"RU", 6, "Настройки"}, {"US", 0, "Settings"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("SettingView/Content/Layout/Languages/") + c.button;
        ASSERT_TRUE(game.Tap(path));
        EXPECT_EQ(static_cast<int32_t>(DataManager::instance()->languageID()), c.languageID);
        EXPECT_EQ(view->selectTransform->LocalPosition(), game.Find<qv::UISprite>(path)->transform().LocalPosition());
        // No showing again needed: the labels on screen changed in the same frame.
        EXPECT_EQ(Text("Title"), c.title);
    }
}

TEST_F(SettingViewTest, TheMarkerStartsOnTheStoredLanguage) {
    DataManager::instance()->SetlanguageID(7);
    ViewManager::SwitchPrevious(nullptr, nullptr);
    ASSERT_TRUE(game.ReachView(ViewIndex::SelectShipView));
    ViewManager::SwitchView(ViewIndex::SettingView);
    ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
    view = game.Current<SettingView>();
    EXPECT_EQ(view->selectTransform->LocalPosition(),
              game.Find<qv::UISprite>("SettingView/Content/Layout/Languages/VN")->transform().LocalPosition());
}

TEST_F(SettingViewTest, TheExitGoesBackToTheScreenItWasOpenedFrom) {
    ASSERT_TRUE(game.Tap("SettingView/Content/Layout/exitBtn"));
    EXPECT_TRUE(game.ReachView(ViewIndex::SelectShipView));
}

TEST(SettingViewSupport, TheSupportNumberIsTheAccountPlusTheOffsetInDigitGroups) {
    struct Case {
        int64_t value;
        const char* formatted;
    } cases[] = {{0, "0"},           {999, "999"},           {1000, "1,000"},
                 {123456, "123,456"}, {1234567, "1,234,567"}, {9223372036854775807LL, "9,223,372,036,854,775,807"}};
    for (const Case& c : cases) EXPECT_EQ(SettingView::FormatID(c.value), c.formatted) << c.value;

    ASSERT_TRUE(Settings::Set("supportNumberOffset", "100000000"));
    EXPECT_EQ(SettingView::SupportNumber(42), 100000042);
    {
        MenuGame game;
        ASSERT_TRUE(game.OpenShipSelection());
        game.Player().uuid = 1234;
        ViewManager::SwitchView(ViewIndex::SettingView);
        ASSERT_TRUE(game.ReachView(ViewIndex::SettingView));
        EXPECT_EQ(game.Find<qv::UILabel>("SettingView/Content/Layout/supportID")->Text(), "ID: 100,001,234");
    }
    Settings::ResetToDefaults();
}
