/*
 * Defines a collider whose volume is a box, sized by edge lengths that are scaled when its shape
 * is made.
 */
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A box-shaped volume.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.f};

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    static void describe(ClassBuilder<BoxCollider>& c);
};

}  // namespace engine
