/*
 * On awake, copies the heights and paint of a pristine terrain over the live terrain on the same
 * object and records the copy's sizes in the reflected fields.
 */
#include "game/machines/ResetTerrain.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void ResetTerrain::describe(engine::ClassBuilder<ResetTerrain>& c) {
    c.doc("Level start: the terrain on this object goes back to its pristine copy.");
    c.field("data", &ResetTerrain::data,
            "Pristine terrain (assets/terrains/...); the terrain's own when unset");
    c.field("xResolution", &ResetTerrain::xResolution, "Height samples along X of the copy");
    c.field("zResolution", &ResetTerrain::zResolution, "Height samples along Z of the copy");
    c.field("alphaMapWidth", &ResetTerrain::alphaMapWidth, "Paint samples along X of the copy");
    c.field("alphaMapHeight", &ResetTerrain::alphaMapHeight, "Paint samples along Z of the copy");
    c.field("numOfAlphaLayers", &ResetTerrain::numOfAlphaLayers, "Paint layers of the copy");
}

void ResetTerrain::awake() {
    myTerrain = object().getComponent<engine::Terrain>();
    if (!myTerrain) {
        engine::Log::error("ResetTerrain on \"" + object().path() + "\" has no Terrain beside it");
        return;
    }
    // The terrain's own terrainData stands in when `data` is unset, so the restore still runs.
    // With neither, the method stops here and the size fields keep the values they had.
    const std::shared_ptr<engine::TerrainData> pristine = data ? data : myTerrain->terrainData;
    if (!pristine)
        return;
    // One resolution serves both axes: a copy with 513 height samples a side gives 513 in both
    // fields.
    xResolution = zResolution = pristine->heightmapResolution();
    alphaMapWidth = pristine->alphamapWidth();
    alphaMapHeight = pristine->alphamapHeight();
    numOfAlphaLayers = pristine->alphamapLayers();
    myTerrain->restoreFrom(*pristine);
}

}  // namespace game
