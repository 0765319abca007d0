// A menu frame, headless: the start screen with the menu shell shown (top
// bar, side buttons, counters), the whole frame (input, updates, routines,
// tweens, the UI drawn into the draw list). Beside it, in the same program,
// the baseline: a frame of an empty world (the frame loop's own cost), and a
// view switch between two menu screens there and back, from pooled views.
// Goal: a menu frame under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/platform/headless/HeadlessRuntime.h"
#include "game/base/SoundSwitches.h"
#include "game/profile/SecurePrefs.h"
#include "game/shell/GlobalData.h"
#include "game/tables/ConfigManager.h"
#include "game/ui/MainUI.h"
#include "game/ui/ViewManager.h"

using namespace quelvar;

namespace {
std::filesystem::path DataFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "quelvar-menu-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The real game on a 1080 x 1920 screen, on its start screen with the shell in.
struct Menu {
    Menu() : runtime(world, {.screenWidth = 1080, .screenHeight = 1920, .dataFolder = DataFolder()}) {
        qv::Http::UseScripted();
        ConfigManager::ClearTables();
        content::RegisterAssets();
        world.Scenes().LoadScene(content::RegisterScenes(world, ""));
        ok = runtime.RunUntil([] { return ViewManager::GetCurrentViewIndex() == ViewIndex::StartView; }, 60);
        if (MainUI* shell = MainUI::FindInstance()) shell->AnimationWalkIn();
        runtime.RunFrames(60);  // entrances over
    }
    ~Menu() {
        world.SendApplicationQuit();
        SecurePrefs::Close();
        SoundSwitches::Close();
        GlobalData::Objects().clear();
        qv::Http::ResetTransport();
    }
    bool Switch(ViewIndex to) {
        bool arrived = false;
        ViewManager::SwitchView(to, [&arrived] { arrived = true; });
        return runtime.RunUntil([&arrived] { return arrived; }, 300);
    }
    qv::World world;
    qv::HeadlessRuntime runtime;
    bool ok = false;
};

void BM_EmptyWorldFrame(benchmark::State& state) {
    qv::World world;
    qv::HeadlessRuntime runtime(world, {.screenWidth = 1080, .screenHeight = 1920, .dataFolder = DataFolder()});
    for (auto _ : state) runtime.Step();
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    if (!menu.ok) state.SkipWithError("the start screen was not reached");
    for (auto _ : state) menu.runtime.Step();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// One round trip start screen -> empty view -> start screen, every frame of
// both switches included (their walk-out waits are frames, not sleeps).
void BM_MenuViewSwitchRoundTrip(benchmark::State& state) {
    Menu menu;
    if (!menu.ok) state.SkipWithError("the start screen was not reached");
    menu.Switch(ViewIndex::EmptyView);
    menu.Switch(ViewIndex::StartView);
    int frames = 0;
    for (auto _ : state) {
        const int before = menu.world.Time().frameCount;
        if (!menu.Switch(ViewIndex::EmptyView) || !menu.Switch(ViewIndex::StartView)) {
            state.SkipWithError("a switch did not finish");
            break;
        }
        frames = menu.world.Time().frameCount - before;
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_MenuViewSwitchRoundTrip)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
