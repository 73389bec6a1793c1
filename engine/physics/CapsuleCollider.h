#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule-shaped volume (a people-sized body, a pipe).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;   // axis of the capsule: 0 X, 1 Y, 2 Z

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    static void describe(ClassBuilder<CapsuleCollider>& c);
};

}  // namespace engine
