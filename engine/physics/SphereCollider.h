/*
 * Declares the ball collider: one radius, which makeShape scales into a Bullet sphere and describe
 * registers as a field.
 */
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A ball-shaped volume.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    static void describe(ClassBuilder<SphereCollider>& c);
};

}  // namespace engine
