/*
 * Turns a radius and an object's scale into a Bullet sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    // A mirrored axis counts by its size and the largest axis wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5.
    const glm::vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius * std::max({s.x, s.y, s.z}));
}

void SphereCollider::describe(ClassBuilder<SphereCollider>& c) {
    c.doc("A ball-shaped volume.");
    describeCollider(c);
    c.field("radius", &SphereCollider::radius, "In the object's space");
}

}  // namespace engine
