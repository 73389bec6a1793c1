#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// One point where two colliders touch, in world space. The normal points from the other
// collider towards this one.
struct ContactPoint {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;  // negative while the two overlap
};

// What a component hears when its collider starts touching another one. Everything named here
// is the other side's: its collider, its rigid body (null for a static collider), its object.
struct Collision {
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity{
        0.f};  // other minus this, as the step that made the contact left them

    SceneObject& object() const;
};

}  // namespace engine
