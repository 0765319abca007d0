// The real game in a window on SDL's dummy driver, straight into a quick
// battle: the keyboard's P and a pad's Start pause the running battle as the
// pause button does, and the same key resumes it from the pause dialog.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentCatalog.h"
#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/base/BattleHost.h"
#include "game/base/SoundSwitches.h"
#include "game/battle/ui/PauseDialog.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GameManager.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/DialogManager.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/engine/platform_sdl/VirtualPad.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

class WindowedBattle : public test::NoDisplayTest {
protected:
    void SetUp() override {
        test::NoDisplayTest::SetUp();
        quelvar::BattleHost::isGameStart = false;
    }
    void TearDown() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
        AdService::SetConfig({});
        quelvar::BattleHost::isGameStart = false;
        if (world) world->SendApplicationQuit();
        platform.Close();
        world.reset();
        quelvar::GameManager::quickBattle = {};
        quelvar::SecurePrefs::Close();
        quelvar::SoundSwitches::Close();
        quelvar::GlobalData::Objects().clear();
        quelvar::ConfigManager::ClearTables();
        Http::ResetTransport();
        Paths::ResetOverrides();
        Time::SetTimeScale(1);
        test::NoDisplayTest::TearDown();
    }
    // Opens the window and starts the game on a quick battle with the first ship.
    bool Boot() {
        // No interstitial over the pause dialog: an ad on screen keeps the keys.
        AdService::SetConfig({.fill = AdFill::NoFill});
        Paths::SetUserDataFolder(data.Path());
        Http::UseScripted();
        quelvar::ConfigManager::ClearTables();
        quelvar::content::RegisterAssets();
        quelvar::GameManager::quickBattle = {1, {}};
        world = std::make_unique<World>();
        world->SeedRandom(7);
        const std::string first = quelvar::content::RegisterScenes(*world, "");
        if (!platform.Open({.width = 540, .height = 960})) return false;
        world->Scenes().LoadScene(first);
        return true;
    }
    // Boots and flies in until the ship is controllable.
    bool BootIntoBattle() {
        if (!Boot()) return false;
        for (int i = 0; i < 900 && !quelvar::BattleHost::isGameStart; ++i) Frame();
        return quelvar::BattleHost::isGameStart;
    }
    void Frame() {
        platform.PollEvents(*world);
        world->Step(1.0f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void PushKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }
    static quelvar::PauseDialog* PauseShown() {
        quelvar::DialogManager* dialogs = quelvar::DialogManager::FindInstance();
        if (dialogs == nullptr || !dialogs->isHaveDialog()) return nullptr;
        return dynamic_cast<quelvar::PauseDialog*>(quelvar::DialogManager::CurrentDialog());
    }
    static bool AnyDialog() {
        quelvar::DialogManager* dialogs = quelvar::DialogManager::FindInstance();
        return dialogs != nullptr && dialogs->isHaveDialog();
    }

    test::TempFolder data;
    std::unique_ptr<World> world;
    SdlPlatform platform;
};

TEST_F(WindowedBattle, PAndThePadsStartPauseTheRunningBattleAndResumeIt) {
    ASSERT_TRUE(BootIntoBattle());
    ASSERT_EQ(Time::TimeScale(), 1);
    ASSERT_FALSE(AnyDialog());

    PushKey(SDLK_p);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0) << "P froze the battle";
    ASSERT_NE(PauseShown(), nullptr) << "P opened the pause dialog";
    Frames(30);  // the dialog walks in; one press paused once
    EXPECT_NE(PauseShown(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 0);

    PushKey(SDLK_p);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 1) << "P again resumed";
    Frames(30);
    EXPECT_FALSE(AnyDialog());

    // The dummy driver's window never has the focus, and SDL keeps pad
    // events from unfocused windows; a player's window has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    test::VirtualPad pad;
    ASSERT_TRUE(pad.Ready()) << SDL_GetError();
    Frame();  // the pad arrives and is opened as a game controller
    ASSERT_NE(pad.Joystick(), nullptr);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0) << "Start froze the battle";
    EXPECT_NE(PauseShown(), nullptr);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    Frames(30);  // held and let go: still one pause
    EXPECT_NE(PauseShown(), nullptr);
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 1) << "Start again resumed";
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, false);
    Frames(30);
    EXPECT_FALSE(AnyDialog());
    platform.Input().CloseControllers();
}

TEST_F(WindowedBattle, ThePauseKeyDoesNothingBeforeTheShipIsControllable) {
    ASSERT_TRUE(Boot());
    // Into the battle scene, while the ship still flies in.
    for (int i = 0; i < 600 && world->Scenes().ActiveSceneIndex() != 1; ++i) Frame();
    ASSERT_EQ(world->Scenes().ActiveSceneIndex(), 1);
    ASSERT_FALSE(quelvar::BattleHost::isGameStart);
    PushKey(SDLK_p);
    Frame();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(AnyDialog());
}

}  // namespace
