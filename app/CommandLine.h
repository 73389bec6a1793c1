#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the player was asked to do on the command line.
struct CommandLine {
    bool headless = false;
    bool checkScenes = false;
    bool describeComponents = false;
    bool freshData = false;
    bool verbose = false;
    std::optional<std::filesystem::path> scenario;
    std::optional<std::string> scene;
    // A scene given as a file (tests/scenes/DigSite.json): its folder is searched for scenes too.
    std::optional<std::filesystem::path> sceneFolder;
    // --level N: the "Gameplay" scene with level N, for this run only.
    std::optional<int> level;
    long frames = 0;
    double frameTime = 1.0 / 60.0;
    bool frameTimeGiven = false;  // --frame-time was on the command line
    int frameCap = 60;
    // 100, 75 or 50 per cent, or 0 for the automatic choice; none: the player's own setting.
    std::optional<int> renderScale;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path assetDir;
};

// Where the game's content is when --assets does not say: beside the installed game
// (bin/../share/animal-park-builder) when it is there, otherwise the source tree it was built from.
std::filesystem::path defaultAssetDir();

// Parses argv. On a bad flag prints the reason and the usage to stderr and returns nothing;
// on --help prints the usage and returns nothing with `exitCode` 0.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace app
