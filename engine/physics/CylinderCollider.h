#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// An upright cylinder (a drum, a tank).
class CylinderCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 1.f;  // along the object's Y axis

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    static void describe(ClassBuilder<CylinderCollider>& c);
};

}  // namespace engine
