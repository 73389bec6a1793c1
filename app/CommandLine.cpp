#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "engine/render/DisplaySettings.h"

namespace app {

std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode) {
    CommandLine cmd;
    cmd.assetDir = PARKBUILDER_ASSET_DIR;
    CLI::App cli{"Animal Park Builder: drive and operate construction machines to build a park."};
    cli.add_flag("--headless", cmd.headless,
                 "Run without a window, silent, with a fixed frame time, as fast as possible");
    std::string scenario, dataDir, screenshot, assets;
    cli.add_option("--scenario", scenario, "Run a scenario file (an end-to-end test) and exit")
        ->check(CLI::ExistingFile);
    cli.add_option("--scene", cmd.scene, "Start in this scene instead of the first of the build");
    cli.add_option("--frames", cmd.frames, "Run this many frames and exit")
        ->check(CLI::NonNegativeNumber);
    auto* frameTime =
        cli.add_option("--frame-time", cmd.frameTime,
                       "Seconds per frame in headless runs (wins over a scenario's frameTime)")
            ->check(CLI::Range(0.001, 0.5));
    cli.add_option("--frame-cap", cmd.frameCap, "Frames a second at most in the window (30 or 60)")
        ->check(CLI::IsMember({30, 60}));
    std::string renderScale;
    cli.add_option("--render-scale", renderScale,
                   "Share of the screen's resolution the 3D scene is drawn at: 100, 75, 50 or auto")
        ->check(CLI::IsMember({"100", "75", "50", "auto"}));
    cli.add_option("--data-dir", dataDir, "Folder of the saved progress and settings");
    cli.add_flag("--fresh-data", cmd.freshData, "Start from an empty preference store");
    cli.add_option("--screenshot", screenshot, "Save a PNG of the last frame");
    cli.add_option("--assets", assets, "Folder of the game's scenes and prefabs")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--check-scenes", cmd.checkScenes,
                 "Load every scene and prefab, report every error and exit");
    cli.add_flag("--describe-components", cmd.describeComponents,
                 "Print every component class with its fields and methods (Markdown)");
    cli.add_flag("-v,--verbose", cmd.verbose, "Echo the game's log in scenario runs");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        exitCode = cli.exit(e);
        if (exitCode != 0)
            exitCode = 2;
        return std::nullopt;
    }
    cmd.frameTimeGiven = frameTime->count() > 0;
    if (!scenario.empty())
        cmd.scenario = scenario;
    if (!dataDir.empty())
        cmd.dataDir = dataDir;
    if (!screenshot.empty())
        cmd.screenshot = screenshot;
    if (!renderScale.empty())
        cmd.renderScale = engine::DisplaySettings::parsePercent(renderScale);
    if (!assets.empty())
        cmd.assetDir = assets;
    return cmd;
}

}  // namespace app
