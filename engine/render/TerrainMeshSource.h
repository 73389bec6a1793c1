#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Where the terrain plugs into the renderer. The terrain owner (height map and weight map)
// implements this and registers it with Renderer::setTerrain: the renderer draws each block's
// mesh and re-uploads only the blocks whose Mesh::version() changed since the last frame (a dug
// block), never the whole field. Texture layers are blended in the block's vertex colours/uv by
// the terrain owner until a layered terrain shader lands here.
class TerrainMeshSource {
  public:
    virtual ~TerrainMeshSource() = default;
    struct Block {
        std::shared_ptr<const Mesh> mesh;  // world space
        std::shared_ptr<Material> material;
    };
    virtual const std::vector<Block>& blocks() const = 0;
};

}  // namespace engine
