#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/TerrainMeshSource.h"

namespace engine {

// The ground as square blocks of a height field, for the renderer. The terrain owner keeps the
// height map and the layer-weight map and hands them over as two lookups; when a dig changes some
// points it calls pointsChanged, and only the blocks that touch them are rebuilt (and re-uploaded
// by the renderer). A fine height map can be drawn coarser: with a step of N only every Nth point
// is drawn (the last row and column always), its paint the mean of the points round it, so a
// 12.5 cm dig map costs what a 50 cm one does while a strike's bite still shows. The material uses
// the "Terrain" shader: "_MainTex" is layer 0 and
// "_Layer1".."_Layer3" the others, blended by the weights.
class TerrainField : public TerrainMeshSource {
  public:
    using Heights = std::function<float(int x, int z)>;      // metres, at grid points
    using Weights = std::function<glm::vec4(int x, int z)>;  // four layers, summing to 1
    struct Layout {
        glm::ivec2 points{129, 129};  // grid points along x and z
        int step = 1;                 // draw every step-th point
        int blockCells = 32;          // drawn cells along each side of a block
        float cellSize = 1.f;         // metres between grid points
        glm::vec3 origin{0.f};        // world position of point (0, 0)
        float uvTiling = 0.25f;       // texture repeats per metre
    };

    TerrainField(Layout layout, Heights heights, Weights weights,
                 std::shared_ptr<Material> material);

    const std::vector<Block>& blocks() const override { return blocks_; }
    glm::ivec2 blockGrid() const { return blockGrid_; }
    glm::ivec2 drawnPoints() const { return drawn_; }

    // The points from `first` to `last` (inclusive, in height-map points) changed height or
    // weights: the drawn vertices over them and their neighbours are made again, in the blocks
    // they lie in.
    void pointsChanged(glm::ivec2 first, glm::ivec2 last);

  private:
    void build(glm::ivec2 block);
    void refresh(glm::ivec2 block, glm::ivec2 lo, glm::ivec2 hi);
    glm::ivec2 sourceOf(int x, int z) const;
    float heightAt(int x, int z) const;
    glm::vec4 weightAt(int x, int z) const;
    void cacheHeights(glm::ivec2 from, glm::ivec2 to);
    float cachedHeight(int x, int z) const;
    Vertex vertexAt(int x, int z) const;
    glm::ivec2 blockFirst(glm::ivec2 block) const;
    glm::ivec2 blockLast(glm::ivec2 block) const;
    Mesh& meshOf(glm::ivec2 block);

    Layout layout_;
    Heights heights_;
    Weights weights_;
    glm::ivec2 drawn_{0};  // drawn points along x and z
    glm::ivec2 blockGrid_{0};
    std::vector<std::shared_ptr<Mesh>> meshes_;  // rebuilt in place, so the renderer sees versions
    std::vector<Block> blocks_;
    // Heights round the points being built, each looked up once.
    std::vector<float> heightCache_;
    glm::ivec2 cacheFrom_{0};
    int cacheSpan_ = 0;
};

}  // namespace engine
