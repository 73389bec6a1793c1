#pragma once

#include <memory>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/TerrainField.h"
#include "engine/terrain/Terrain.h"

namespace engine {

// The ground of a scene as a height field drawn in blocks. Beside a Terrain (the level's height
// and paint maps) it draws that terrain and, after a dig, rebuilds only the blocks the dig
// touched. On its own it shows gentle procedural hills: grass on the flat, dirt on the slopes,
// so a scene has real ground from its first frame. A fine height map is drawn every Nth point so
// a drawn cell is at least `minDrawnCell` across: the dig site's 12.5 cm samples are drawn at
// 50 cm, where a strike's 6.4 m bite is still a dozen cells wide.
class TerrainRenderer : public Component {
  public:
    int points = 129;        // grid points along each side
    float cellSize = 1.f;    // metres between points
    float hillHeight = 2.f;  // metres, procedural hills only
    int seed = 1;
    int drawStep = 0;           // draw every Nth point; 0 picks it from the spacing
    float minDrawnCell = 0.4f;  // metres, the smallest drawn cell when drawStep is 0
    std::shared_ptr<Material> material;

    void awake() override;
    void lateUpdate() override;

    // The level's maps; replaces the procedural hills and rebuilds every block.
    void setMaps(TerrainField::Heights heights, TerrainField::Weights weights);
    TerrainField* field() { return field_.get(); }
    const TerrainField* field() const { return field_.get(); }

    static void describe(ClassBuilder<TerrainRenderer>& c);

    // The step drawn for points `spacing` metres apart.
    int stepFor(float spacing) const;

  private:
    void rebuild(TerrainField::Heights heights, TerrainField::Weights weights);
    void followTerrain(Terrain& terrain);

    Ref<Terrain> terrain_;
    int followedResolution_ = 0;
    std::unique_ptr<TerrainField> field_;
};

}  // namespace engine
