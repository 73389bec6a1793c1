#pragma once

#include <filesystem>
#include <optional>

namespace engine {
class Engine;
}

namespace game {

// The application services the menus use (quit, store pages, platform kind, reminders) and
// their scenario steps. Headless runs open no browser and keep reminders in memory; a desktop
// keeps them in the data folder and shows the due ones at the next start. Every scene that loads
// plays with the player's own controls.
void setUpFrontend(engine::Engine& engine, const std::optional<std::filesystem::path>& dataDir,
                   bool headless);

}  // namespace game
