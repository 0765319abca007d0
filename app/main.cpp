// The quelvar executable: parses the command line, loads the settings, picks
// a backend (a window, or headless) and runs the game or a demo.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/AutomationHooks.h"
#include "app/Options.h"
#include "app/RunScenes.h"
#include "content/ContentCatalog.h"
#include "engine/core/ApplicationControl.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/AutomationSession.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "engine/platform/sdl/SdlLocale.h"
#include "engine/platform/sdl/SdlOffscreen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/StoredId.h"
#include "engine/render/Png.h"
#include "game/ads/AdServiceSettings.h"
#include "game/battle/player/AutoPilot.h"
#include "game/shell/GameManager.h"
#include "game/shell/LoadingPicture.h"
#include "game/base/Settings.h"
#include "game/profile/SecurePrefs.h"

using namespace quelvar::app;

namespace {
// A headless run without --frames plays this long (one minute of game time).
constexpr int DEFAULT_HEADLESS_FRAMES = 3600;
// A headless screen without --width / --height: a 1080 x 1920 phone.
constexpr int HEADLESS_WIDTH = 1080;
constexpr int HEADLESS_HEIGHT = 1920;

// The user's language for a first launch: the locale variables, then what
// SDL knows of the desktop's preferences.
qv::SystemLanguage UserLanguage() {
    const qv::SystemLanguage fromLocale = qv::Device::LanguageFromEnvironment();
    return fromLocale != qv::SystemLanguage::Unknown ? fromLocale : qv::SdlPreferredLanguage();
}

bool SaveScreenshot(qv::World& world, const std::string& file) {
    qv::Image image = qv::RenderToImage(world, qv::Screen::Width(), qv::Screen::Height());
    if (image.width == 0 || !qv::SavePng(image, file)) {
        std::fprintf(stderr, "quelvar: could not save the screenshot %s\n", file.c_str());
        return false;
    }
    std::fprintf(stderr, "quelvar: screenshot saved to %s\n", file.c_str());
    return true;
}

int RunHeadless(qv::World& world, const Options& options, const std::string& firstScene, RunState& state) {
    qv::HeadlessRuntime runtime(world, {.screenWidth = options.width > 0 ? options.width : HEADLESS_WIDTH,
                                        .screenHeight = options.height > 0 ? options.height : HEADLESS_HEIGHT,
                                        .seed = options.seed,
                                        .language = UserLanguage(),
                                        .dataFolder = options.dataDir});
    world.Scenes().LoadScene(firstScene);
    if (options.automation) {
        qv::AutomationSession session(runtime, MakeAutomationHooks(world));
        const int code = session.Run(std::cin, std::cout);
        world.SendApplicationQuit();  // the profile is saved on quit
        return code;
    }
    // A bot battle runs to its end (an hour of frames at most); anything else a minute.
    const int limit = options.frames >= 0 ? options.frames : options.autoplay ? 60 * 60 * 60 : DEFAULT_HEADLESS_FRAMES;
    int frames = 0;
    // A bot battle ends the run with its result, unless a frame count was asked for (the soak).
    quelvar::AutoPilot::onBattleEnded = [&state, &options](const quelvar::BattleResult& r) {
        std::printf("battle result: ship %s, score %d, crystals %d, waves %d, time %.1f s\n", r.ship.c_str(),
                    r.score, r.crystals, r.waves, r.seconds);
        std::fflush(stdout);
        if (options.frames < 0) state.finished = true;
    };
    while (frames < limit && !state.finished && !qv::ApplicationControl::IsQuitRequested()) {
        runtime.Step();
        ++frames;
        if (quelvar::content::StartupFailed(world)) {
            std::fprintf(stderr, "quelvar: start-up failed (see the error above)\n");
            return 3;
        }
    }
    if (!options.screenshot.empty() && !SaveScreenshot(world, options.screenshot)) return 1;
    world.SendApplicationQuit();
    std::printf("frames: %d\n", frames);
    return state.exitCode;
}

// Ends a windowed run when the game cannot start, instead of showing an empty window.
class StartupWatch : public qv::Component {
public:
    explicit StartupWatch(qv::SdlPlatform& p) : platform(p) {}
    void Update() override {
        if (quelvar::content::StartupFailed(world())) platform.RequestQuit();
    }

private:
    qv::SdlPlatform& platform;
};

int RunWindow(qv::World& world, const Options& options, const std::string& firstScene, RunState& state) {
    qv::SdlPlatform platform;
    const bool fullscreen = options.fullscreen || quelvar::Settings::Get("fullscreen") == "1";
    if (!platform.Open({.width = options.width,
                        .height = options.height,
                        .fullscreen = fullscreen,
                        .forceSoftware = options.software})) {
        std::fprintf(stderr, "quelvar: no window could be opened; running headless instead\n");
        return RunHeadless(world, options, firstScene, state);
    }
    qv::Random::InitState(options.seed);
    qv::Device::SetLanguage(UserLanguage());
    qv::Device::SetUniqueIdentifier(qv::LoadOrCreateDeviceId(qv::Paths::UserDataFolder()));
    // A window shows a battle's wait for the background work on its loading picture.
    quelvar::LoadingPicture::waitFrameByFrame = true;
    qv::GameObject* watch = world.CreateObject("StartupWatch");
    watch->AddComponent<StartupWatch>(platform);
    world.DontDestroyOnLoad(watch);
    world.Scenes().LoadScene(firstScene);
    platform.Run(world, options.frames > 0 ? options.frames : 0);
    if (quelvar::content::StartupFailed(world)) {
        std::fprintf(stderr, "quelvar: start-up failed (see the error above)\n");
        return 3;
    }
    if (!options.screenshot.empty() && !platform.SaveScreenshot(options.screenshot)) return 1;
    // Closing the window has told the components already.
    if (!platform.Input().QuitRequested()) world.SendApplicationQuit();
    return state.exitCode;
}
}  // namespace

// Every reason not to start is exit code 2 with one line saying what to mend.
int main(int argc, char** argv) {
    Options options;
    int exitCode = 0;
    if (!ParseOptions(argc, argv, options, exitCode)) return exitCode;
    if (options.dataDirGiven) {
        // An empty --data-dir (an unset shell variable, say) must not mean the player's real folder.
        if (options.dataDir.empty()) {
            std::fprintf(stderr, "quelvar: --data-dir is empty; name the folder for the player's files\n");
            return 2;
        }
        qv::Paths::SetUserDataFolder(options.dataDir);
    }
    if (!quelvar::Settings::Load(options.settings) || !quelvar::ConfigureAdServiceFromSettings()) {
        std::fprintf(stderr, "quelvar: the settings above could not be applied\n");
        return 2;
    }
    const std::filesystem::path dataFolder = qv::Paths::UserDataFolder();
    std::string error;
    if (!qv::DataFolder::Prepare(dataFolder, error)) {
        std::fprintf(stderr, "quelvar: cannot use the data folder: %s\n", error.c_str());
        return 2;
    }
    // Held for the whole run: a second run on this folder would replace our saves.
    const auto lock = qv::DataFolderLock::Acquire(dataFolder, error);
    if (!lock) {
        std::fprintf(stderr, "quelvar: %s; only one may use a data folder at a time\n", error.c_str());
        return 2;
    }
    if (options.demo.empty()) {
        // Opened before the first frame so a store under another key stops the run
        // before anything could be saved; the game opens the same store later.
        const qv::EncryptedPrefs& store = quelvar::SecurePrefs::Store();
        if (store.Status() == qv::LoadStatus::WrongKey) {
            std::fprintf(stderr,
                         "quelvar: %s was written under another cipher key; it is untouched. Set the setting "
                         "cipherKey to the key it was written with (settings.json, QUELVAR_CIPHER_KEY or "
                         "--set cipherKey=...)\n",
                         store.FilePath().c_str());
            return 2;
        }
    }
    quelvar::content::RegisterAssets();
    // Under automation the bot waits for a battle the driver starts through the menus.
    if (options.autoplay && options.battle == 0 && options.demo.empty() && !options.automation) options.battle = 1;
    if (options.weapon > 0 && !quelvar::content::IsPlayerWeapon(options.weapon)) {
        std::fprintf(stderr, "--weapon: %d is not a weapon of the player bullet table\nRun with --help for more information.\n",
                     options.weapon);
        return BAD_COMMAND_LINE;
    }
    if (options.battle > 0) {
        quelvar::GameManager::quickBattle = {options.battle, options.items, options.weapon, options.level};
    }
    quelvar::AutoPilot::enabled = options.autoplay;
    qv::World world;
    RunState state;
    const std::string firstScene = RegisterRunScenes(world, options, state);
    if (firstScene.empty()) {
        quelvar::content::StopBackgroundWork();
        return 2;
    }
    const int code = options.headless ? RunHeadless(world, options, firstScene, state)
                                      : RunWindow(world, options, firstScene, state);
    quelvar::content::StopBackgroundWork();
    return code;
}
