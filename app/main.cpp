// parkbuilder: the game. With a display it opens the window at the first scene; without one, or
// with --headless, it runs the headless player (scenarios, the demo, the scene check).

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CommandLine.h"
#include "app/ComponentDocs.h"
#include "app/GameSetup.h"
#include "app/SceneLint.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/testing/ScenarioRunner.h"
#include "game/core/LevelResults.h"

namespace {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The offscreen driver draws real frames with no screen at all (screenshots on a server).
    return (x && *x) || (wayland && *wayland) || (driver && std::strcmp(driver, "offscreen") == 0);
}

int runScenario(engine::Engine& engine, const app::CommandLine& cmd,
                const std::filesystem::path& file, engine::GameWindow* window = nullptr) {
    engine::Log::setEcho(cmd.verbose);
    engine::ScenarioRunner::Options options;
    options.frameTime = cmd.frameTime;
    options.verbose = cmd.verbose;
    options.frameTimeFixed = cmd.frameTimeGiven;
    // In a window every frame is drawn and shown as it is played; a frame that is drawn and
    // never shown would keep the driver's memory for it.
    if (window)
        options.runFrame = [window](double seconds) { window->playFrame(seconds); };
    engine::ScenarioRunner runner(engine, options);
    const int result = runner.run(file);
    if (result != 0 && !cmd.verbose) {
        // The last lines of the game's log usually say what went wrong.
        const auto lines = engine::Log::lines();
        const std::size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
        std::fprintf(stderr, "last log lines:\n");
        for (std::size_t i = from; i < lines.size(); ++i) {
            std::fprintf(stderr, "  %s\n", lines[i].text.c_str());
        }
    }
    return result;
}

// A scenario played in a window, for a picture of where it ends.
int runScenarioWithScreenshot(engine::Engine& engine, const app::CommandLine& cmd) {
    std::string error;
    engine::WindowOptions options;
    options.fixedFrameTime = cmd.frameTime;
    options.frameCap = 0;  // as fast as it draws: the frame lengths are the scenario's own
    options.vsync = false;
    auto window = engine::GameWindow::open(engine, options, error);
    if (!window) {
        std::fprintf(stderr, "parkbuilder: --screenshot needs a window: %s\n", error.c_str());
        return 2;
    }
    const int result = runScenario(engine, cmd, *cmd.scenario, window.get());
    if (!window->saveScreenshot(*cmd.screenshot)) {
        std::fprintf(stderr, "parkbuilder: could not save %s\n", cmd.screenshot->c_str());
        return 2;
    }
    return result;
}

// The demo ends on a table of how each level it played went.
int runDemo(engine::Engine& engine, const app::CommandLine& cmd) {
    const int result = runScenario(engine, cmd, *cmd.scenario);
    std::printf("\n%s", game::LevelResults::Table().c_str());
    return result;
}

int runHeadless(engine::Engine& engine, const app::CommandLine& cmd) {
    const std::string scene = cmd.scene.value_or(engine.scenes().buildList().front());
    if (!engine.scenes().loadSceneNow(scene))
        return 2;
    const long frames = cmd.frames > 0 ? cmd.frames : 600;
    for (long i = 0; i < frames && !engine.quitRequested(); ++i)
        engine.runFrame(cmd.frameTime);
    std::printf("ran %ld frames of \"%s\" headless; now in \"%s\"\n", frames, scene.c_str(),
                engine.scenes().activeSceneName().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto cmd = app::parseCommandLine(argc, argv, exitCode);
    if (!cmd)
        return exitCode;

    const bool picture = cmd->screenshot.has_value() && displayAvailable() && !cmd->headless;
    const bool headless = cmd->headless || cmd->checkScenes || cmd->describeComponents ||
                          (cmd->scenario && !picture) || !displayAvailable();
    // The demo is a scenario like any other, so it plays on a store of its own and never touches
    // the player's progress.
    const bool demo = headless && !cmd->scenario && !cmd->scene && cmd->frames == 0 &&
                      !cmd->checkScenes && !cmd->describeComponents;
    if (demo) {
        std::printf(
            "%s",
            cmd->headless
                ? "The headless player plays its demo: the ten levels from a first start.\n"
                : "No display: the headless player plays its demo, the ten levels from a first start.\n");
        cmd->scenario = cmd->assetDir / "demo" / "demo.json";
    }
    if (headless || cmd->scenario)
        setenv("SDL_AUDIODRIVER", "dummy", 0);

    engine::Engine engine(engine::Engine::Options{cmd->assetDir});
    std::string error;
    if (!app::setUpGame(engine, *cmd, headless || cmd->scenario.has_value(), error)) {
        std::fprintf(stderr, "parkbuilder: %s\n", error.c_str());
        return 2;
    }
    if (cmd->describeComponents) {
        std::fputs(app::describeComponents().c_str(), stdout);
        return 0;
    }
    if (cmd->checkScenes)
        return app::checkScenes(engine, cmd->assetDir) == 0 ? 0 : 1;
    if (demo)
        return runDemo(engine, *cmd);
    if (cmd->scenario)
        return picture ? runScenarioWithScreenshot(engine, *cmd)
                       : runScenario(engine, *cmd, *cmd->scenario);
    if (!headless) {
        if (auto window = app::runWindow(engine, *cmd))
            return *window;
        std::fprintf(stderr, "parkbuilder: no window could be opened; running the demo headless\n");
        app::useThrowawayPreferences();
        cmd->scenario = cmd->assetDir / "demo" / "demo.json";
        return runDemo(engine, *cmd);
    }
    return runHeadless(engine, *cmd);
}
