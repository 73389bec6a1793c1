#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "bench/PeakMemory.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/services/LocalClock.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/GameComponents.h"

namespace {

namespace fs = std::filesystem;

// The level playthroughs whose speed we watch, relative to the source tree. A playthrough can be
// listed before it is written; until then its benchmark says the file is missing.
const char* const kLevelScenarios[] = {
    "tests/scenarios/level01.json",
    "tests/scenarios/level03.json",
    "tests/scenarios/gameplay_level_end.json",
};

// A whole playthrough is long, so a couple of runs give a steady figure.
constexpr int kRuns = 2;

// What one playthrough took.
struct Playthrough {
    bool passed = false;
    std::string failure;
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    std::uint64_t frames = 0;
};

// `parkbuilder --headless --scenario FILE`, read by the player's own parser, so the run starts
// from the player's defaults (frame time, asset folder, no data folder).
std::optional<app::CommandLine> headlessCommandLine(const fs::path& scenario) {
    std::vector<std::string> args = {"parkbuilder", "--headless", "--scenario", scenario.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    int exitCode = 0;
    return app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
}

// One headless run from start-up to the scenario's last step. Only the scenario itself is timed:
// start-up is the same for every level and is not what a playthrough measures.
Playthrough playHeadless(const app::CommandLine& cmd) {
    Playthrough play;
    engine::Log::clear();
    engine::Engine engine(engine::Engine::Options{cmd.assetDir});
    if (!app::setUpGame(engine, cmd, true, play.failure))
        return play;
    engine::ScenarioRunner::Options options;
    options.frameTime = cmd.frameTime;
    options.verbose = cmd.verbose;
    engine::ScenarioRunner runner(engine, options);
    const auto start = std::chrono::steady_clock::now();
    const int result = runner.run(*cmd.scenario);
    play.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    play.passed = result == 0;
    play.failure = runner.failure();
    play.gameSeconds = engine.time().time();
    play.frames = engine.time().frameCount();
    return play;
}

// The next run must find the game as a freshly started player does.
void forgetRun() {
    game::resetGameState();
    engine::LocalClock::useDeviceClock();
}

void BM_LevelScenario(benchmark::State& state, const std::string& relativePath) {
    const fs::path scenario = fs::path(PARKBUILDER_SOURCE_DIR) / relativePath;
    if (!fs::is_regular_file(scenario)) {
        state.SkipWithError(
            ("no scenario file " + scenario.string() + " (not written yet?)").c_str());
        return;
    }
    const auto cmd = headlessCommandLine(scenario);
    if (!cmd) {
        state.SkipWithError(("the headless player refuses " + scenario.string()).c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::setEcho(false);
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        const Playthrough play = playHeadless(*cmd);
        forgetRun();
        if (!play.passed) {
            state.SkipWithError((relativePath + " failed: " + play.failure).c_str());
            break;
        }
        state.SetIterationTime(play.wallSeconds);
        wallSeconds += play.wallSeconds;
        gameSeconds += play.gameSeconds;
        frames += static_cast<double>(play.frames);
    }
    engine::Log::setEcho(true);
    if (state.error_occurred() || wallSeconds <= 0.0)
        return;
    state.counters["sim_s_per_s"] = gameSeconds / wallSeconds;
    state.counters["frames_per_s"] = frames / wallSeconds;
    state.counters["peak_rss_MiB"] = bench::peakResidentMiB();
}

const bool kLevelScenariosRegistered = [] {
    for (const char* path : kLevelScenarios) {
        const std::string name = "BM_LevelScenario/" + fs::path(path).stem().string();
        benchmark::RegisterBenchmark(name.c_str(), BM_LevelScenario, std::string(path))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kRuns)
            ->UseManualTime();
    }
    return true;
}();

}  // namespace
