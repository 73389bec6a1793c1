#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A convex hull around a set of points (a rock, a bucket).
class ConvexMeshCollider : public Collider {
  public:
    std::vector<glm::vec3> points;  // the hull is the convex hull of these

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    static void describe(ClassBuilder<ConvexMeshCollider>& c);
};

}  // namespace engine
