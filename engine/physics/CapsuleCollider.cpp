/*
 * Makes a Bullet capsule along one of three axes, scaling its length and its thickness separately.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    // The larger of the two cross scales sets the radius, because a capsule's section stays round.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = radius * across;
    // Bullet's height leaves out the caps: height 4 with radius 1.5 gives 1. A height below the
    // diameter gives a sphere.
    const float cylinder = std::max(0.f, height * along - 2.f * r);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    c.doc("A capsule-shaped volume (a people-sized body, a pipe).");
    describeCollider(c);
    c.field("radius", &CapsuleCollider::radius, "In the object's space");
    c.field("height", &CapsuleCollider::height, "End to end, caps included");
    c.field("direction", &CapsuleCollider::direction, "Axis: 0 X, 1 Y, 2 Z");
}

}  // namespace engine
