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
    long frames = 0;
    double frameTime = 1.0 / 60.0;
    bool frameTimeGiven = false;  // --frame-time was on the command line
    int frameCap = 60;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> screenshot;
    std::filesystem::path assetDir;
};

// Parses argv. On a bad flag prints the reason and the usage to stderr and returns nothing;
// on --help prints the usage and returns nothing with `exitCode` 0.
std::optional<CommandLine> parseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace app
