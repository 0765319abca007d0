// Whole-process start-up: the quelvar binary from exec to the end of its
// first frame (--frames 1, then it quits), headless and in a window on SDL's
// dummy video driver, with the generated-asset cache cold (an empty cache
// folder every run) and warm (filled by the run before). The baseline, in the
// same program: a bare SDL start-up (this program run again as a child that
// initialises SDL's video, opens a window and a renderer, presents once and
// quits). Wall time per run, medians of the repetitions.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string self;  // this program, for the bare SDL child

fs::path Scratch() {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("quelvar-process-startup-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

// Runs a program to its end with the dummy drivers and these XDG folders; seconds of wall time.
double RunOnce(const std::vector<std::string>& args, const fs::path& cache) {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    "XDG_DATA_HOME=" + (Scratch() / "data").string(),
                                    "XDG_CONFIG_HOME=" + (Scratch() / "config").string(),
                                    "XDG_CACHE_HOME=" + cache.string(), "HOME=" + Scratch().string(),
                                    "PATH=/usr/bin:/bin"};
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - start).count();
}

void Measure(benchmark::State& state, const std::vector<std::string>& args, bool warm) {
    const fs::path warmCache = Scratch() / "cache-warm";
    if (warm && RunOnce(args, warmCache) < 0) {  // fills it (and checks the run works)
        state.SkipWithError("the run failed");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        const fs::path cache = warm ? warmCache : Scratch() / ("cache-cold-" + std::to_string(run++));
        const double seconds = RunOnce(args, cache);
        if (seconds < 0) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(seconds);
        if (!warm) fs::remove_all(cache);
    }
}

std::vector<std::string> Game(bool window) {
    std::vector<std::string> args = {QUELVAR_BINARY, "--frames", "1"};
    if (!window) args.insert(args.begin() + 1, "--headless");
    return args;
}

void BM_BareSdlStartup(benchmark::State& state) { Measure(state, {self, "--bare-sdl"}, false); }
void BM_HeadlessFirstFrameCold(benchmark::State& state) { Measure(state, Game(false), false); }
void BM_HeadlessFirstFrameWarm(benchmark::State& state) { Measure(state, Game(false), true); }
void BM_WindowFirstFrameCold(benchmark::State& state) { Measure(state, Game(true), false); }
void BM_WindowFirstFrameWarm(benchmark::State& state) { Measure(state, Game(true), true); }

#define STARTUP(fn) \
    BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true)
STARTUP(BM_BareSdlStartup);
STARTUP(BM_HeadlessFirstFrameCold);
STARTUP(BM_HeadlessFirstFrameWarm);
STARTUP(BM_WindowFirstFrameCold);
STARTUP(BM_WindowFirstFrameWarm);

// The baseline's child: what any SDL program pays before its first frame.
int BareSdl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) return 1;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--bare-sdl") == 0) return BareSdl();
    self = fs::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Scratch());
    return 0;
}
