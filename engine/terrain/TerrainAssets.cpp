/*
 * Makes `.json` files loadable as TerrainData through the engine's assets; a failed load gives
 * null and a message in `error`.
 */
#include "engine/terrain/TerrainAssets.h"

#include "engine/platform/Engine.h"
#include "engine/terrain/TerrainData.h"

namespace engine {

void registerTerrainAssets(Engine& engine) {
    engine.assets().registerLoader(
        typeid(TerrainData), ".json", [](const std::filesystem::path& file, std::string& error) {
            return std::shared_ptr<Asset>(TerrainData::load(file, error));
        });
}

}  // namespace engine
