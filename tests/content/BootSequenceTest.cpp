// Start-up over the real scenes, tables and templates: boot to the start screen.
#include <gtest/gtest.h>

#include <utility>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/resources/Resources.h"
#include "game/base/Settings.h"
#include "game/base/SoundSwitches.h"
#include "game/net/Client.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GameManager.h"
#include "game/shell/GlobalData.h"
#include "game/shell/StartView.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/DialogManager.h"
#include "game/ui/ViewManager.h"
#include "tests/support/TempFolder.h"

using namespace quelvar;

namespace {
// One launch of the game in a fresh world over a given data folder.
struct Launch {
    // The scene is loaded inside the constructor, so a test can check the work of the creation
    // step before it has run a single frame. A given asset folder must be set before
    // RegisterScenes and LoadScene, or the start-up would read from the earlier root; an empty
    // path leaves the root alone.
    explicit Launch(const std::filesystem::path& data, int width = 1080, int height = 1920,
                    qv::SystemLanguage language = qv::SystemLanguage::English,
                    const std::filesystem::path& assets = {})
        : runtime(world, {.screenWidth = width, .screenHeight = height, .language = language, .dataFolder = data}),
          net(qv::Http::UseScripted()) {
        ConfigManager::ClearTables();
        content::RegisterAssets();
        if (!assets.empty()) qv::Resources::SetDataRoot(assets);
        first = content::RegisterScenes(world, "");
        world.Scenes().LoadScene(first);
    }
    // Quitting comes first, while the world and the runtime still exist: members are destroyed
    // after this body. The rest is process-wide and would carry over into the next launch. The
    // data root matters after a launch over a copied asset folder, which is deleted when its test
    // ends.
    ~Launch() {
        world.SendApplicationQuit();
        SecurePrefs::Close();
        SoundSwitches::Close();
        GlobalData::Objects().clear();
        qv::Paths::ResetOverrides();
        qv::Resources::SetDataRoot(QUELVAR_ASSETS_DIR);
        qv::Http::ResetTransport();
    }
    // How many sign-in requests the start-up sent.
    int SignInRequests() const {
        int count = 0;
        // Matching on the end of the URL keeps the count independent of the server's address.
        for (const auto& request : net.Requests()) count += request.spec.url.ends_with("/CheckIdentify") ? 1 : 0;
        return count;
    }
    // False when the start screen has not come up within maxFrames, so callers assert it before
    // they touch the menu's objects.
    bool RunToStartScreen(int maxFrames = 30) {
        return runtime.RunUntil([] { return ViewManager::GetCurrentViewIndex() == ViewIndex::StartView; }, maxFrames);
    }
    // Members are initialised in this order and destroyed in reverse: the runtime is built on the
    // world, so the world has to be declared before it.
    qv::World world;
    qv::HeadlessRuntime runtime;
    qv::ScriptedTransport& net;  // nothing leaves the test
    std::string first;
};
}  // namespace

TEST(BootSequence, ReachesTheStartScreenWithTheScreenMetrics) {
    struct Case {
        int width, height;
        // Worked values: 1080 / 768 = 1.40625, 1920 / 1024 = 1.875 and 2220 / 1024 = 2.1679688.
        // The third figure is the first over the second: 1.40625 / 1.875 = 0.75, and 0.6486486 on
        // the taller screen.
        float scaleRatioWidth, scaleRatioHeight, widthRateFull;
        bool s8;
    } cases[] = {{1080, 1920, 1.40625f, 1.875f, 0.75f, false}, {1080, 2220, 1.40625f, 2.1679688f, 0.6486486f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        qv::test::TempFolder data;
        Launch game(data.Path(), c.width, c.height);
        ASSERT_EQ(game.first, "Boot");
        // With every table present the profile and the sign-in happen in the creation step.
        GameManager* manager = GameManager::instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_TRUE(manager->StartupReady());
        EXPECT_EQ(game.SignInRequests(), 1);  // a new player signs in by its device
        ASSERT_TRUE(game.RunToStartScreen());
        EXPECT_EQ(game.world.Scenes().ActiveSceneName(), "MainMenu");
        EXPECT_TRUE(manager->isFirstMenu);
        EXPECT_FLOAT_EQ(manager->scaleRatioWidth, c.scaleRatioWidth);
        EXPECT_FLOAT_EQ(manager->scaleRatioHeight, c.scaleRatioHeight);
        EXPECT_NEAR(GameManager::widthRateFull, c.widthRateFull, 1e-6);
        EXPECT_EQ(manager->IsS8Ratio(), c.s8);
        EXPECT_FLOAT_EQ(GameManager::limitDamge, 0.646875f);
        EXPECT_EQ(manager->uIScreenWidth, c.width);
        EXPECT_EQ(manager->uIScreenHeight, c.height);
        EXPECT_FLOAT_EQ(manager->rate, c.width / 768.0f);
        // The title grows on screens taller than 16:9 only.
        auto* view = dynamic_cast<StartView*>(ViewManager::GetCurrentView());
        ASSERT_NE(view, nullptr);
        game.runtime.Step();
        // On the 2220 screen this is 0.6486486 * 1.31, about 0.85.
        const float expected = c.s8 ? GameManager::widthRateFull * 1.31f : 1.0f;
        EXPECT_NEAR(view->gameName->transform().LocalScale().x, expected, 1e-5);
        EXPECT_FLOAT_EQ(view->BG->Height(), static_cast<float>(c.height));
        // The background's width follows the height, not the screen's width: 1440 at 1920 and 1665
        // at 2220, both wider than the 1080 pixels shown.
        EXPECT_FLOAT_EQ(view->BG->Width(), c.height * 0.75f);
    }
}

TEST(BootSequence, FirstLaunchChoosesTheLanguageOnceAndSoundIsOnByDefault) {
    // Declared outside both blocks so that the second launch finds what the first one stored. The
    // blocks make sure the first launch has shut down and closed its stores before the second
    // opens them.
    qv::test::TempFolder data;
    {
        Launch game(data.Path(), 1080, 1920, qv::SystemLanguage::French);
        ASSERT_TRUE(game.RunToStartScreen());
        EXPECT_EQ(DataManager::instance()->languageID(), static_cast<int32_t>(VQLocale::FR));
        EXPECT_EQ(GameManager::instance()->isSound(), 1);  // nothing stored yet
        EXPECT_EQ(GameManager::instance()->isBGM(), 1);
    }
    {
        // A second launch keeps the stored language: the system language is not read again.
        Launch game(data.Path(), 1080, 1920, qv::SystemLanguage::Thai);
        ASSERT_TRUE(game.RunToStartScreen());
        EXPECT_EQ(DataManager::instance()->languageID(), static_cast<int32_t>(VQLocale::FR));
        // The default passed here is true, so a false result proves that the first launch really
        // wrote the key.
        EXPECT_FALSE(SecurePrefs::Store().GetBool(StartView::IS_FIRST_LAUNCH_KEY, true));
    }
}

TEST(BootSequence, SystemLanguagesMapToLocales) {
    struct Case {
        qv::SystemLanguage language;
        // German has no locale of its own here and lands on US, the same as English.
        VQLocale locale;
    } cases[] = {{qv::SystemLanguage::French, VQLocale::FR},     {qv::SystemLanguage::Indonesian, VQLocale::ID},
                 {qv::SystemLanguage::Portuguese, VQLocale::BR}, {qv::SystemLanguage::Russian, VQLocale::RU},
                 {qv::SystemLanguage::Spanish, VQLocale::ES},    {qv::SystemLanguage::Thai, VQLocale::TH},
                 {qv::SystemLanguage::Vietnamese, VQLocale::VN}, {qv::SystemLanguage::German, VQLocale::US},
                 {qv::SystemLanguage::English, VQLocale::US}};
    for (const Case& c : cases) EXPECT_EQ(StartView::LocaleForSystemLanguage(c.language), c.locale);
}

TEST(BootSequence, AMissingTableIsAFatalErrorAndTheMenuIsNeverEntered) {
    // Both folders are declared before the launch, so they outlive it and are removed after its
    // destructor has closed the stores.
    qv::test::TempFolder data, assets;
    // A copy of the packed tables without one of them.
    std::filesystem::copy(QUELVAR_ASSETS_DIR, assets.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets.Path() / "DataTable" / "MissionConfig.json");
    // Capturing starts before the launch because the start-up already runs in its constructor.
    qv::LogCapture log;
    Launch game(data.Path(), 1080, 1920, qv::SystemLanguage::English, assets.Path());
    // Twice the 30 frames a normal launch is given to reach the start screen, so still being in
    // Boot means it is stuck, not slow.
    game.runtime.RunFrames(60);
    EXPECT_EQ(game.world.Scenes().ActiveSceneName(), "Boot");
    EXPECT_FALSE(GameManager::instance()->StartupReady());
    EXPECT_EQ(game.SignInRequests(), 0);
    // Exactly one: the error must not be logged again on every frame spent waiting in Boot.
    EXPECT_EQ(log.Count("[GameManager] Fatal start-up error: the data table DataTable/MissionConfig is missing"), 1);
}

TEST(BootSequence, MedalsOutOfASlotAddNothing) {
    qv::test::TempFolder data;
    Launch game(data.Path());
    ASSERT_TRUE(game.RunToStartScreen());
    DataManager* dataManager = DataManager::instance();
    auto& medals = *dataManager->playerData.medals;
    ASSERT_EQ(medals.size(), 1u);  // the starter medal, in slot 1
    // This points at the table's record, not at an element of medals, so the push_back below
    // cannot invalidate it.
    const MedalConfigRecord* first = ConfigManager::medalConfig->GetRecord(medals[0].id);
    ASSERT_NE(first, nullptr);
    medals.push_back(Medal(2, true));  // unlocked but not equipped
    GameManager* manager = GameManager::instance();
    // The totals are worked out again with both medals in the profile. They must equal the
    // starter's figures exactly; a bonus taken from medal 2 would show as a surplus.
    manager->LoadMedalData();
    EXPECT_EQ(manager->medalHP, first->hp);
    EXPECT_EQ(manager->medalShield, first->shield);
    EXPECT_EQ(manager->medalATK, first->damage);
}

TEST(BootSequence, TheBackKeyAsksForTheExitDialogInEveryScene) {
    qv::test::TempFolder data;
    Launch game(data.Path());
    ASSERT_TRUE(game.RunToStartScreen());
    auto prompted = [] {
        // The order of the checks matters: the current dialog is dereferenced only once a manager
        // exists and reports an open dialog.
        DialogManager* dialogs = DialogManager::FindInstance();
        return dialogs != nullptr && dialogs->isHaveDialog() &&
               DialogManager::CurrentDialog()->dialogID == DialogIndex::BackOptionDialog;
    };
    // The press is only queued here; the frame that follows handles it and opens the dialog.
    game.runtime.PressBack();
    game.runtime.Step();
    EXPECT_TRUE(prompted());
    EXPECT_EQ(qv::Time::TimeScale(), 0);  // the game waits for the answer
    DialogManager::Hide();
    EXPECT_EQ(qv::Time::TimeScale(), 1);
    game.world.Scenes().LoadScene("Game");  // the battle scene: the manager is kept and still listens
    game.runtime.Step();
    game.runtime.PressBack();
    game.runtime.Step();
    EXPECT_TRUE(prompted());  // over the battle
    // Hiding the dialog sets the time scale back to 1, as checked above, so the launch does not
    // end paused.
    DialogManager::Hide();
}

TEST(BootSequence, EachBattleStartsTheGameStreamAfreshFromTheRunSeed) {
    // What the battle draws must not depend on what the menus drew before it.
    auto battleStart = [](int menuDraws) {
        qv::test::TempFolder data;
        // Launch sets no seed, so both calls run on the same default one and differ only in
        // menuDraws.
        Launch game(data.Path());
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in
        // a lambda that returns a pair.
        EXPECT_TRUE(game.RunToStartScreen());
        for (int i = 0; i < menuDraws; ++i) qv::Random::Range(0, 100);
        game.world.Scenes().LoadScene("Game");
        // Taken as a copy, since the world is gone by the time the states are compared.
        const auto first = game.world.GameRandom().State();
        game.world.Scenes().LoadScene("MainMenu");
        game.world.Scenes().LoadScene("Game");
        return std::pair{first, game.world.GameRandom().State()};
    };
    const auto [quiet, quietSecond] = battleStart(0);
    const auto [busy, busySecond] = battleStart(7);
    EXPECT_EQ(quiet, busy);
    EXPECT_EQ(quietSecond, busySecond);
    // Guards against simply resetting to the run seed: that would pass the two checks above, yet
    // make every battle of a run the same.
    EXPECT_NE(quiet, quietSecond);  // the second battle of a run is another battle
}
