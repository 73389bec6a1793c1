#pragma once

namespace engine {

class Engine;

// Lets scenes name terrain data by path ("terrains/level3"), like any other asset.
void registerTerrainAssets(Engine& engine);

}  // namespace engine
