#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Terrain;

// The ground of a Terrain on the same object: a Bullet height field over the live heights. A
// block write copies just that block into the field, which Bullet reads in place, so a strike
// costs what its block costs.
class TerrainCollider : public Collider {
  public:
    TerrainCollider();
    ~TerrainCollider() override;

    void onEnable() override;
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    void heightsChanged(int x, int z, int width, int height);

    static void describe(ClassBuilder<TerrainCollider>& c);

  private:
    Terrain* terrain() const;

    mutable std::vector<float> field_;  // heights in metres, as Bullet reads them
};

}  // namespace engine
