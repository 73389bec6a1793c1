#pragma once

#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// Everything the game needs before its first scene: component classes, the preference store in
// the data folder, the build list, and the platform's systems (audio; physics and the window
// where there are some).
bool setUpGame(engine::Engine& engine, const CommandLine& cmd, bool headless, std::string& error);

// From here on the run keeps its preferences in memory only (a demo after the window failed).
void useThrowawayPreferences();

// Runs the game in a window until it quits; nothing when no window could be opened.
std::optional<int> runWindow(engine::Engine& engine, const CommandLine& cmd);

}  // namespace app
