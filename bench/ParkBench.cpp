// Frame cost of the shared park of the "Gameplay" scene: every enclosure with its animals, the
// visitors on the paths and the traffic on the ring road, with a placeholder level being played
// and every part that the levels build shown finished. Headless (everything but drawing) and
// drawn at 1280 x 720 under the GL of the build machine.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/GameComponents.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 120;  // starts done, animals and traffic under way
// Frames timed: well inside the level's 150 s, so the time-up dialog never freezes play.
constexpr int kHeadlessFrames = 3000;
constexpr int kDrawnFrames = 300;

// The game set up as the headless player does, on a store of its own, in the park on level 2.
struct Park {
    explicit Park(benchmark::State& state) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Log::setEcho(false);
        app::CommandLine cmd;
        cmd.headless = true;
        cmd.scenario = "park-bench";  // a store in memory, nothing kept
        cmd.assetDir = PARKBUILDER_ASSET_DIR;
        std::string error;
        engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{cmd.assetDir});
        if (!app::setUpGame(*engine_, cmd, true, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::Prefs::setInt("LevelNo", 2);
        engine::Prefs::setInt("LevelOpened", 10);
        engine::Prefs::setInt("UnlimitedPetrol", 1);  // an empty tank would freeze play
        if (!engine_->scenes().loadSceneNow("Gameplay")) {
            state.SkipWithError("Gameplay did not load");
            return;
        }
        ok = true;
    }
    ~Park() {
        engine_.reset();
        game::resetGameState();
        engine::Log::setEcho(true);
    }
    // The player reads the objective and presses OK: play runs.
    void startPlay(benchmark::State& state) {
        engine_->runFrame(kFrame);
        engine_->runFrame(kFrame);
        engine::SceneObject* ok = engine_->scenes().find("Canvas/Objective/OK");
        auto* button = ok ? ok->getComponent<engine::Button>() : nullptr;
        if (!button || !button->click())
            state.SkipWithError("the objective's OK cannot be pressed");
    }

    engine::Engine& engine() { return *engine_; }
    bool ok = false;

  private:
    std::unique_ptr<engine::Engine> engine_;
};

void BM_ParkFrameHeadless(benchmark::State& state) {
    Park park(state);
    if (!park.ok)
        return;
    park.startPlay(state);
    for (int i = 0; i < kSettleFrames; ++i)
        park.engine().runFrame(kFrame);
    for (auto _ : state)
        park.engine().runFrame(kFrame);
    if (park.engine().time().timeScale() < 1.f)
        state.SkipWithError("play froze while it was timed");
}
BENCHMARK(BM_ParkFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(kHeadlessFrames);

void BM_ParkFrameDrawn1280x720(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Park park(state);
    if (!park.ok)
        return;
    engine::WindowOptions options;
    options.vsync = false;
    options.frameCap = 0;
    options.fixedFrameTime = kFrame;
    std::string error;
    auto window = engine::installWindow(park.engine(), options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    park.startPlay(state);
    window->run(kSettleFrames);
    for (auto _ : state) {
        window->step();
        glFinish();  // the frame is done, not just queued
    }
    state.counters["drawCalls"] = window->renderer().stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(window->renderer().stats().triangles);
}
BENCHMARK(BM_ParkFrameDrawn1280x720)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kDrawnFrames);

}  // namespace
