/*
 * Builds the Bullet box from the edge lengths and the object's scale, and registers the fields.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/PhysicsConvert.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    // Bullet wants half extents, and abs keeps them positive under mirroring: edge 2 at scale -3
    // gives 3.
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return std::make_unique<btBoxShape>(toBt(half));
}

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    c.doc("A box-shaped volume.");
    describeCollider(c);
    c.field("size", &BoxCollider::size, "Edge lengths in the object's space");
}

}  // namespace engine
