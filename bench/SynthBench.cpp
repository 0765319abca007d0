// The synthesiser's cost: the menu music (the one long loop the start screen
// plays) and a battle track rendered from their scores, next to the lean
// baseline in the same program: one plain sine oscillator written over the
// same number of samples, the least any synthesis of that length can cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/procedural/Sequencer.h"
#include "content/sounds/MusicScores.h"

using namespace quelvar::content;
namespace p = qv::procedural;

namespace {
void BM_LeanSineLoop(benchmark::State& state) {
    const int frames = MusicScores::Hangar().LoopFrames();
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (auto _ : state) {
        float phase = 0;
        const float step = 440.0f / p::SAMPLE_RATE;
        for (float& s : out) {
            s = std::sin(6.2831853f * phase);
            phase += step;
            if (phase >= 1) phase -= 1;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_MenuMusic(benchmark::State& state) {
    const p::Sequence score = MusicScores::Hangar();
    for (auto _ : state) benchmark::DoNotOptimize(MusicScores::Render("bench", score));
}

void BM_BattleMusic(benchmark::State& state) {
    const p::Sequence score = MusicScores::Interceptor();
    for (auto _ : state) benchmark::DoNotOptimize(MusicScores::Render("bench", score));
}

#define SYNTH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
SYNTH(BM_LeanSineLoop);
SYNTH(BM_MenuMusic);
SYNTH(BM_BattleMusic);
}  // namespace

BENCHMARK_MAIN();
