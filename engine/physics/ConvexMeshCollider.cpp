/*
 * Bakes the scale into a list of points, hands them to Bullet as a convex hull, and exposes the
 * list to the class description.
 */
#include "engine/physics/ConvexMeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"

namespace engine {

std::unique_ptr<btCollisionShape> ConvexMeshCollider::makeShape(const glm::vec3& scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points)
        hull->addPoint(toBt(p * scale), false);
    if (points.empty())
        hull->addPoint(btVector3(0, 0, 0), false);
    // The points went in without updating the box, so it is computed once here.
    hull->recalcLocalAabb();
    return hull;
}

void ConvexMeshCollider::describe(ClassBuilder<ConvexMeshCollider>& c) {
    c.doc("A convex hull around a set of points (a rock, a bucket).");
    describeCollider(c);
    c.field("points", &ConvexMeshCollider::points, "Points whose convex hull is the volume");
}

}  // namespace engine
