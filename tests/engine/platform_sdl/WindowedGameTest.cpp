// The real game in a window on SDL's dummy driver: a click through a
// pillarboxed window reaches the start button, and losing focus pauses and
// saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentCatalog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/ui/UITreeDump.h"
#include "game/base/SoundSwitches.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/ViewManager.h"
#include "tests/engine/platform_sdl/SdlTestScene.h"
#include "tests/support/TempFolder.h"

using namespace qv;

namespace {

// Stands in for the battle: what it hears of the application's pause.
class PauseProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> pauses;
};

class WindowedGame : public test::NoDisplayTest {
protected:
    void TearDown() override {
        world.reset();
        quelvar::SecurePrefs::Close();
        quelvar::SoundSwitches::Close();
        quelvar::GlobalData::Objects().clear();
        Paths::ResetOverrides();
        test::NoDisplayTest::TearDown();
    }
    // Opens a window of this size and runs the game to its start screen.
    bool Boot(int width, int height) {
        Paths::SetUserDataFolder(data.Path());
        quelvar::ConfigManager::ClearTables();
        quelvar::content::RegisterAssets();
        world = std::make_unique<World>();
        const std::string first = quelvar::content::RegisterScenes(*world, "");
        if (!platform.Open({.width = width, .height = height})) return false;
        world->Scenes().LoadScene(first);
        for (int i = 0; i < 60 && !AtStartScreen(); ++i) Frame();
        for (int i = 0; i < 30; ++i) Frame();  // the entrance slide settles
        return AtStartScreen();
    }
    // The whole file; empty when there is none.
    static std::string Contents(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool AtStartScreen() {
        return quelvar::ViewManager::GetCurrentViewIndex() == quelvar::ViewIndex::StartView;
    }
    void Frame() {
        platform.PollEvents(*world);
        world->Step(1.0f / 60);
    }
    void Quit() {
        world->SendApplicationQuit();
        platform.Close();
    }

    test::TempFolder data;
    std::unique_ptr<World> world;
    SdlPlatform platform;
};

TEST_F(WindowedGame, AClickAtTheCentreOfTheLetterboxedStartButtonPressesIt) {
    ASSERT_TRUE(Boot(1920, 1080));
    const GameArea area = platform.Input().Area();
    ASSERT_EQ(area.width, 608);
    ASSERT_EQ(area.x, 656);
    GameObject* button = UITreeDump::Find(*world, "UIRoot/ViewManager/StartView/Content/startBtn");
    ASSERT_NE(button, nullptr);
    Vector2 centre;
    ASSERT_TRUE(UITreeDump::TapPoint(*button, centre));
    // The dummy driver's windows have one pixel per window unit.
    const int x = area.x + static_cast<int>(centre.x);
    const int y = area.y + area.height - static_cast<int>(centre.y);
    EXPECT_GT(x, 656);
    EXPECT_LT(x, 656 + 608);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        Frame();
    }
    for (int i = 0; i < 60; ++i) Frame();
    // The start button leads on to ship selection.
    EXPECT_EQ(quelvar::ViewManager::GetCurrentViewIndex(), quelvar::ViewIndex::SelectShipView);
    Quit();
}

TEST_F(WindowedGame, LosingFocusPausesTheBattleDucksTheMusicAndSavesTheProfile) {
    ASSERT_TRUE(Boot(540, 960));
    auto* battle = world->CreateObject("Battle")->AddComponent<PauseProbe>();
    const std::filesystem::path store = data.Path() / "prefs.secure";
    // Something new in the profile, so that a save has to write the file.
    quelvar::DataManager::instance()->playerData.Crystal = 4321;
    // Its bytes, not its time: two writes a few milliseconds apart can carry
    // the same modification time on a coarse file system clock.
    const std::string before = Contents(store);
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&blur);
    Frame();
    EXPECT_EQ(battle->pauses, std::vector<bool>{true});
    EXPECT_TRUE(world->System<AudioSystem>().Ducked());
    // The profile went to disk on losing focus.
    ASSERT_TRUE(std::filesystem::exists(store));
    EXPECT_NE(Contents(store), before);
    // Frames still run while unfocused (the window stays on screen); the battle stays paused.
    Frame();
    SDL_Event back = blur;
    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&back);
    Frame();
    EXPECT_EQ(battle->pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(world->System<AudioSystem>().Ducked());
    Quit();
}

}  // namespace
