#pragma once

#include <memory>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/terrain/Terrain.h"

namespace game {

// On a level's terrain: when the level starts, the live ground becomes the pristine copy again
// (heights and paint), so a pond dug in an earlier play of the level is not there.
class ResetTerrain : public engine::Component {
  public:
    std::shared_ptr<engine::TerrainData> data;  // the pristine copy; the terrain's own when unset
    int xResolution = 0;
    int zResolution = 0;
    int alphaMapWidth = 0;
    int alphaMapHeight = 0;
    int numOfAlphaLayers = 0;
    engine::Ref<engine::Terrain> myTerrain;

    void awake() override;

    static void describe(engine::ClassBuilder<ResetTerrain>& c);
};

}  // namespace game
