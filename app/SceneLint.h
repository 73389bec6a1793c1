#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

namespace app {

// Loads every scene of assets/scenes and every prefab of assets/prefabs without waking anything,
// and prints every error found. Returns the number of files with errors.
int checkScenes(engine::Engine& engine, const std::filesystem::path& assetDir);

}  // namespace app
