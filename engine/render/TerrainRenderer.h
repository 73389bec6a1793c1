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
// so a scene has real ground from its first frame.
class TerrainRenderer : public Component {
  public:
    int points = 129;        // grid points along each side
    float cellSize = 1.f;    // metres between points
    float hillHeight = 2.f;  // metres, procedural hills only
    int seed = 1;
    std::shared_ptr<Material> material;

    void awake() override;
    void lateUpdate() override;

    // The level's maps; replaces the procedural hills and rebuilds every block.
    void setMaps(TerrainField::Heights heights, TerrainField::Weights weights);
    TerrainField* field() { return field_.get(); }
    const TerrainField* field() const { return field_.get(); }

    static void describe(ClassBuilder<TerrainRenderer>& c);

  private:
    void rebuild(TerrainField::Heights heights, TerrainField::Weights weights);
    void followTerrain(Terrain& terrain);

    Ref<Terrain> terrain_;
    int followedResolution_ = 0;
    std::unique_ptr<TerrainField> field_;
};

}  // namespace engine
