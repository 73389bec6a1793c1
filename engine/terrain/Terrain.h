#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <span>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/terrain/TerrainData.h"

namespace engine {

// A terrain in the scene. `terrainData` is the pristine asset; the terrain plays on a live copy
// of it, so digging never changes the asset (a level's reset copies the asset back in). Block
// writes go through here so that the terrain collider on the same object follows them, at a
// cost that grows with the block, not the map. The terrain's corner is its object's position.
class Terrain : public Component {
  public:
    std::shared_ptr<TerrainData> terrainData;

    // The live heights and weights; made from `terrainData` on first use.
    TerrainData& data();

    void setHeights(int x, int z, int width, int height, std::span<const float> values);
    void setAlphamaps(int x, int z, int width, int height, std::span<const float> values);
    // Copies the pristine asset (or another terrain) over the live data.
    void restoreFrom(const TerrainData& pristine);

    // Ground height in world metres under a world position (between samples: interpolated).
    float sampleHeight(const glm::vec3& world);

    // The height-map points whose height or paint changed since the last call, as one rectangle
    // (first and last point, inclusive); false when nothing changed. The terrain renderer rebuilds
    // only the blocks it covers.
    bool takeChanges(glm::ivec2& first, glm::ivec2& last);

    static void describe(ClassBuilder<Terrain>& c);

  private:
    void heightsChanged(int x, int z, int width, int height);
    void markChanged(glm::ivec2 first, glm::ivec2 last);

    bool changed_ = false;
    glm::ivec2 changedFirst_{0};
    glm::ivec2 changedLast_{0};

    std::unique_ptr<TerrainData> live_;
};

}  // namespace engine
