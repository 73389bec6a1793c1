/*
 * Turns argv into a CommandLine, in two stages. While CLI11 parses, the validators attached to the
 * options judge each value by itself and answer with an empty string for a good one or the reason
 * for a bad one. What needs several options at once, and the data folder, is checked after the
 * parse. Either stage reports a mistake with exit code 2 and an empty result. Several text values
 * land in local strings first and are copied into the optional fields only when not empty, so an
 * unset field means there is nothing to override.
 */
#include "app/CommandLine.h"

#include <SDL.h>
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/scene/SceneManager.h"
#include "engine/testing/ScenarioShape.h"

#include "engine/render/DisplaySettings.h"

namespace app {
namespace {

// CLI11's own number checks let "nan" through and print the whole range of a double for "abc";
// these read the number themselves and say what is wanted.
CLI::Validator wholeNumber(long max) {
    // The limit is captured by value because the validator outlives this call: it is stored in the
    // option and runs during the parse.
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            long value = -1;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars skips no spaces and takes no plus sign, and it reports a number too big
            // for a long through ec. The end check refuses trailing text: "60s" reads as 60 but
            // stops at the "s". "-5" reads whole and is refused by the sign test.
            if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
                return fmt::format("takes a whole number from 0 to {}, not \"{}\"", max, text);
            return {};
        },
        "0.." + std::to_string(max));
}

CLI::Validator secondsBetween(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // For an empty text strtod gives 0 and leaves end at the terminator, so it would look
            // like a complete number without its own test. The finite test is needed for "nan",
            // which is neither below min nor above max and would pass both comparisons.
            if (text.empty() || *end != '\0' || !std::isfinite(value) || value < min || value > max)
                return fmt::format("takes seconds from {} to {}, not \"{}\"", min, max, text);
            return {};
        },
        fmt::format("{}..{}", min, max));
}

// A scene name is looked up in the scene folders only; a file named outright (".json") is the
// developer's own choice of file.
const CLI::Validator sceneNameOrFile(
    [](std::string& scene) -> std::string {
        // The extension must match exactly: "DigSite.JSON" is treated as a name, not as a file.
        if (std::filesystem::path(scene).extension() != ".json")
            return engine::SceneManager::sceneNameProblem(scene);
        // With an error code the lookup does not throw; a path that cannot be examined counts as a
        // file that does not exist.
        std::error_code ec;
        return std::filesystem::is_regular_file(scene, ec)
                   ? std::string()
                   : fmt::format("the scene file {} does not exist", scene);
    },
    "SCENE");

// The data folder is made when missing; a name that is empty or names a file is a mistake.
std::string dataFolderProblem(const std::string& folder) {
    if (folder.empty())
        return "--data-dir: the folder name is empty";
    if (folder.size() > 1024)
        return "--data-dir: the folder name is longer than 1024 characters";
    // A missing folder passes, and so does one whose status cannot be read, since exists() is
    // false for both. Only something known to be there and not a folder is refused.
    std::error_code ec;
    const auto status = std::filesystem::status(folder, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return fmt::format("--data-dir: {} is a file, not a folder", folder);
    return {};
}

}  // namespace

std::filesystem::path defaultAssetDir() {
    namespace fs = std::filesystem;
    // One file stands for the whole content folder: settings/build.json, which the game's setup
    // reads first from there. A folder that exists without it does not count as installed.
    auto hasContent = [](const fs::path& dir) {
        std::error_code ec;
        return fs::is_regular_file(dir / "settings" / "build.json", ec);
    };
    // An installed game keeps its content beside it (bin/../share/animal-park-builder), so it
    // runs wherever it was installed to; a game run from its build tree uses the source's.
    if (char* base = SDL_GetBasePath()) {
        // The path is built relative to the program's own folder, not the working directory.
        // lexically_normal folds the ".." parts in the text alone, without asking the disk.
        const fs::path installed =
            (fs::path(base) / PARKBUILDER_INSTALLED_ASSETS).lexically_normal();
        // SDL hands over ownership of the string. The path above already holds its own copy, so it
        // can be freed before the check and on both ways out.
        SDL_free(base);
        if (hasContent(installed))
            return installed;
    }
    return PARKBUILDER_ASSET_DIR;
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode) {
    CommandLine cmd;
    // Set before the options are declared, because --assets shows this folder as its default in
    // the help text. It stays in force unless --assets replaces it after the parse.
    cmd.assetDir = defaultAssetDir();
    CLI::App cli{"Animal Park Builder: drive and operate construction machines to build a park."};
    cli.add_flag("--headless", cmd.headless,
                 "Run without a window, silent, with a fixed frame time, as fast as possible");
    std::string scenario, dataDir, screenshot, assets;
    cli.add_option("--scenario", scenario, "Run a scenario file (an end-to-end test) and exit")
        ->check(CLI::ExistingFile);
    cli.add_option(
           "--scene", cmd.scene,
           "Start in this scene (a name, or a scene file such as tests/scenes/DigSite.json) "
           "instead of the first of the build")
        ->check(sceneNameOrFile);
    cli.add_option("--level", cmd.level,
                   "Play this level (1-10) at once; the saved progress is left as it is")
        ->check(CLI::Range(1, 10));
    // 0 passes the check and equals the field's default, so "--frames 0" is the same as leaving
    // the option out.
    cli.add_option("--frames", cmd.frames, "Run this many frames and exit")
        ->check(wholeNumber(1'000'000'000));
    // The option is kept so that it can be asked after the parse whether it was given.
    auto* frameTime =
        cli.add_option("--frame-time", cmd.frameTime,
                       "Seconds per frame in headless runs (wins over a scenario's frameTime)")
            ->check(secondsBetween(engine::kMinFrameTime, engine::kMaxFrameTime));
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
        ->check(CLI::ExistingDirectory)
        ->default_str(cmd.assetDir.string());
    cli.add_flag("--check-scenes", cmd.checkScenes,
                 "Load every scene and prefab, report every error and exit");
    cli.add_flag("--describe-components", cmd.describeComponents,
                 "Print every component class with its fields and methods (Markdown)");
    cli.add_flag("-v,--verbose", cmd.verbose, "Echo the game's log in scenario runs");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help too. exit() prints the fitting text and returns 0 for help; its
        // various codes for real mistakes are all turned into 2.
        exitCode = cli.exit(e);
        if (exitCode != 0)
            exitCode = 2;
        return std::nullopt;
    }
    // The count is asked, not the string, because "--data-dir" with an empty name leaves dataDir
    // as empty as no option at all, and only the first is a mistake.
    if (cli.count("--data-dir")) {
        if (auto problem = dataFolderProblem(dataDir); !problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            exitCode = 2;
            return std::nullopt;
        }
    }
    // The value alone cannot tell: a given frame time may equal the default of 1/60. Scenario runs
    // need the difference to know whether the command line wins over the file.
    cmd.frameTimeGiven = frameTime->count() > 0;
    // "--level 3 --scene Gameplay" is allowed, being what --level does anyway. The scene is
    // compared as typed, before a file is cut down to its stem below, so "tests/Gameplay.json" is
    // refused together with --level.
    if (cmd.level && ((cmd.scene && *cmd.scene != "Gameplay") || !scenario.empty())) {
        std::fprintf(stderr,
                     "--level starts the \"Gameplay\" scene: leave out --scene and "
                     "--scenario\n");
        exitCode = 2;
        return std::nullopt;
    }
    if (cmd.level)
        cmd.scene = "Gameplay";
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
    // "tests/scenes/DigSite.json" becomes the scene "DigSite" and the absolute folder ending in
    // tests/scenes. The path is made absolute before its parent is taken, since a bare
    // "DigSite.json" has an empty parent.
    if (cmd.scene && std::filesystem::path(*cmd.scene).extension() == ".json") {
        const std::filesystem::path file(*cmd.scene);
        cmd.sceneFolder = std::filesystem::absolute(file).parent_path();
        cmd.scene = file.stem().string();
    }
    return cmd;
}

}  // namespace app
