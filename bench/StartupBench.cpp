// Start-up, headless: from an empty world to the start screen's first frame,
// and its parts (table loading, profile loading, the boot scene's build).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "game/base/SoundSwitches.h"
#include "game/profile/DataManager.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/ViewManager.h"

using namespace quelvar;

namespace {
// The lambda runs on the first call alone, so the folder is made once per process. Nothing here
// deletes it: files saved by one pass, or by an earlier run, are still there for the next.
std::filesystem::path DataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "quelvar-startup-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Quit is sent while the world is still alive. The stores reached through static calls are then
// closed or emptied, because they outlive the World and would carry state from one pass into the
// next.
void EndRun(qv::World& world) {
    world.SendApplicationQuit();
    SecurePrefs::Close();
    SoundSwitches::Close();
    GlobalData::Objects().clear();
}

void BM_StartupToStartScreen(benchmark::State& state) {
    content::RegisterAssets();  // pictures are drawn once per process, not per start
    for (auto _ : state) {
        ConfigManager::ClearTables();
        qv::World world;
        qv::HeadlessRuntime runtime(world, {.dataFolder = DataFolder()});
        world.Scenes().LoadScene(content::RegisterScenes(world, ""));
        // The wait is bounded, so a start that does not get to StartView ends with reached false.
        // The error below only marks the run as failed; EndRun still follows and resets the shared
        // state.
        const bool reached = runtime.RunUntil(
            [] { return ViewManager::GetCurrentViewIndex() == ViewIndex::StartView; }, 60);
        runtime.Step();  // the start screen's first frame
        if (!reached) state.SkipWithError("the start screen was not reached");
        EndRun(world);
    }
}
BENCHMARK(BM_StartupToStartScreen)->Unit(benchmark::kMillisecond);

void BM_TableLoading(benchmark::State& state) {
    content::RegisterAssets();
    for (auto _ : state) {
        ConfigManager::ClearTables();
        qv::World world;
        bool done = false;
        // Init has to call back before it returns: done is read on the very next line, with no
        // world step in between.
        world.CreateObject("Config")->AddComponent<ConfigManager>()->Init([&] { done = true; });
        if (!done) state.SkipWithError("tables missing");
    }
}
BENCHMARK(BM_TableLoading)->Unit(benchmark::kMillisecond);

void BM_ProfileLoading(benchmark::State& state) {
    content::RegisterAssets();
    qv::Paths::SetUserDataFolder(DataFolder());
    {
        // This untimed world exists to leave a profile on disk. EndRun closes SecurePrefs, so the
        // first timed load has to open the store just as the later ones do.
        qv::World world;
        auto* data = world.CreateObject("Data")->AddComponent<DataManager>();
        data->Init([] {});
        data->SaveData();  // a stored profile to load
        EndRun(world);
    }
    for (auto _ : state) {
        qv::World world;
        bool done = false;
        world.CreateObject("Data")->AddComponent<DataManager>()->Init([&] { done = true; });
        if (!done) state.SkipWithError("profile not loaded");
        SecurePrefs::Close();  // the next load opens and decrypts the store again
    }
}
BENCHMARK(BM_ProfileLoading)->Unit(benchmark::kMicrosecond);

void BM_BootSceneBuild(benchmark::State& state) {
    content::RegisterAssets();
    for (auto _ : state) {
        state.PauseTiming();
        ConfigManager::ClearTables();
        qv::World world;
        qv::HeadlessRuntime runtime(world, {.dataFolder = DataFolder()});
        // Registering is setup and stays outside the timed part, but it has to come before
        // LoadScene, which asks for "Boot" by name.
        content::RegisterScenes(world, "");
        state.ResumeTiming();
        world.Scenes().LoadScene("Boot");  // builds and wakes everything, tables and profile included
        state.PauseTiming();
        EndRun(world);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootSceneBuild)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
