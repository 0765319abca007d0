// Preference store costs: reads and writes in memory, a durable encrypted
// flush (dominated by the two fsyncs), opening a store, and obscured arithmetic.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/EncryptedPrefs.h"
#include "engine/prefs/Obscured.h"

namespace {

constexpr const char* KEY = "QUELVARBENCHCIPHERKEYAAA";

// Owns one uniquely named temporary directory. Each benchmark declares it before its store, so the
// store is destroyed first and the directory is removed after it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quelvar-prefs-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer; afterwards pattern holds the real directory name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "cannot create %s\n", pattern.c_str());
            std::exit(1);
        }
        path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal here instead of throwing
        // filesystem_error, which would end the program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// A store shaped like the game's: a profile blob and a dozen small values.
void Fill(qv::PrefsStore& store) {
    store.SetString("PLAYER_DATA", std::string(2048, 'p'));
    for (int i = 0; i < 12; ++i) store.SetInt("value" + std::to_string(i), i);
}

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    qv::EncryptedPrefs store(folder.path / "prefs.secure", KEY);
    Fill(store);
    // Fill stored value7, so this times a lookup that finds its key.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("value7"));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    BenchFolder folder;
    qv::EncryptedPrefs store(folder.path / "prefs.secure", KEY);
    Fill(store);
    int32_t i = 0;
    // Counting up makes each write differ from the value already held: 7 from Fill, then 1, 2, 3.
    for (auto _ : state) store.SetInt("value7", ++i);
    store.DeleteAll();
}
BENCHMARK(BM_SetInt);

void BM_EncryptedFlush(benchmark::State& state) {
    BenchFolder folder;
    qv::EncryptedPrefs store(folder.path / "prefs.secure", KEY);
    Fill(store);
    int32_t i = 0;
    for (auto _ : state) {
        // Changes the store before each flush, so the timing covers this small write too.
        store.SetInt("counter", ++i);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_EncryptedFlush)->Unit(benchmark::kMicrosecond);

void BM_EncryptedOpen(benchmark::State& state) {
    BenchFolder folder;
    {
        // The inner scope destroys the writing store before the timed loop opens the same path
        // with the same key.
        qv::EncryptedPrefs store(folder.path / "prefs.secure", KEY);
        Fill(store);
        store.Flush();
    }
    for (auto _ : state) {
        qv::EncryptedPrefs store(folder.path / "prefs.secure", KEY);
        benchmark::DoNotOptimize(store.GetInt("value3"));
    }
}
BENCHMARK(BM_EncryptedOpen)->Unit(benchmark::kMicrosecond);

void BM_ObscuredIntAdd(benchmark::State& state) {
    qv::ObscuredInt value = 0;
    for (auto _ : state) {
        // Each addition builds on the last result: 3, 6, 9.
        value += 3;
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ObscuredIntAdd);

}  // namespace

BENCHMARK_MAIN();
