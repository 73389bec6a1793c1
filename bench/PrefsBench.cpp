/*
 * Times a SQLite-backed preference store in three ways: 1000 mixed writes, 1000 mixed reads and
 * the opening of a filled store. Each benchmark first makes a temporary folder and then a store
 * inside it; locals are destroyed in reverse order, so the store is gone before its folder is
 * deleted. The write helper picks a value's type from the index modulo 3 and the read loop repeats
 * that choice, so the two must change together.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePreferenceStore;

// The store's folder for one benchmark, on the same disk as the player's data would be.
class BenchFolder {
  public:
    BenchFolder() {
        std::random_device random;
        // The process id and a random number keep the folders of parallel runs and of successive
        // benchmarks apart.
        path_ =
            fs::temp_directory_path() / ("parkbuilder-prefs-bench-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Keep this a multiple of 3, so that a key keeps one type: index 31 maps to key-1 and 31 % 3 is 1,
// a float just as for index 1.
constexpr int kKeys = 30;

std::string keyName(int i) {
    return "key-" + std::to_string(i % kKeys);
}

// The game's writes: mostly small ints (levels, unlock flags), a volume, a date text.
void writeMixed(SqlitePreferenceStore& store, int i) {
    std::string key = keyName(i);
    switch (i % 3) {
        case 0:
            return store.setInt(key, i);
        case 1:
            return store.setFloat(key, static_cast<float>(i) * 0.001f);
        default:
            return store.setString(key, "23/12/2024 10:03:" + std::to_string(i % 60));
    }
}

void BM_Prefs1000MixedWrites(benchmark::State& state) {
    engine::Log::setEcho(false);
    BenchFolder folder;
    SqlitePreferenceStore store(folder.path());
    for (auto _ : state) {
        // Within a pass each write changes its key's value: key-2 alternates between the texts
        // ending in 2 and 32.
        for (int i = 0; i < 1000; ++i)
            writeMixed(store, i);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Prefs1000MixedWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Prefs1000MixedReads(benchmark::State& state) {
    engine::Log::setEcho(false);
    BenchFolder folder;
    SqlitePreferenceStore store(folder.path());
    for (int i = 0; i < kKeys; ++i)
        writeMixed(store, i);
    // Names are built beforehand so that the timed loop doesn't pay for string formatting.
    std::array<std::string, kKeys> keys;
    for (int i = 0; i < kKeys; ++i)
        keys[i] = keyName(i);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const std::string& key = keys[i % kKeys];
            switch (i % 3) {
                case 0:
                    benchmark::DoNotOptimize(store.getInt(key));
                    break;
                case 1:
                    benchmark::DoNotOptimize(store.getFloat(key));
                    break;
                default:
                    benchmark::DoNotOptimize(store.getString(key));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Prefs1000MixedReads)->Unit(benchmark::kMicrosecond);

// Start-up cost: open, integrity check and load of a store holding every key the game uses.
void BM_PrefsOpen(benchmark::State& state) {
    engine::Log::setEcho(false);
    BenchFolder folder;
    {
        // This scope closes the filled store before the timed loop opens it again.
        SqlitePreferenceStore store(folder.path());
        for (int i = 0; i < kKeys; ++i)
            writeMixed(store, i);
    }
    for (auto _ : state) {
        // The store is destroyed at the end of each iteration, so closing it is timed too.
        SqlitePreferenceStore store(folder.path());
        benchmark::DoNotOptimize(store.isPersistent());
    }
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
