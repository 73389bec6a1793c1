/*
 * Builds a Bullet cylinder from a radius and a height, scaled per axis, and exposes both to the
 * class description.
 */
#include "engine/physics/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"

namespace engine {

std::unique_ptr<btCollisionShape> CylinderCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // Bullet takes half extents: height 1 at Y scale 2 gives 1 * 0.5 * 2 = 1.
    return std::make_unique<btCylinderShape>(
        btVector3(radius * s.x, height * 0.5f * s.y, radius * s.z));
}

void CylinderCollider::describe(ClassBuilder<CylinderCollider>& c) {
    c.doc("An upright cylinder (a drum, a tank).");
    describeCollider(c);
    c.field("radius", &CylinderCollider::radius, "In the object's space");
    c.field("height", &CylinderCollider::height, "Along the object's Y axis");
}

}  // namespace engine
