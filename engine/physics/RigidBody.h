#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 3 };

// A simulated body. Its solid colliders (on its object and below, up to the next body) form one
// compound body; its trigger colliders ride along with it. A kinematic body is moved only by its
// transform and pushes dynamic bodies out of its way; the simulation never moves it.
class RigidBody : public Component {
  public:
    float mass = 1.f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.f;  // linear damping, 0..1 per second
    float angularDrag = 0.05f;
    glm::vec3 centerOfMass{0.f};  // in the object's own space
    // While kinematic, also report contacts with static colliders and other kinematic bodies.
    // Bullet skips those pairs otherwise; a digging bucket on a pinned machine needs them.
    bool contactsWhenKinematic = false;

    RigidBody();
    ~RigidBody() override;

    void setKinematic(bool kinematic);
    void setMass(float newMass);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint);
    void addTorque(const glm::vec3& torque);
    // Moves the body there at once (no sweep), keeping its velocity.
    void teleport(const glm::vec3& position, const glm::quat& rotation);

    const std::vector<Collider*>& solidColliders() const { return solids_; }
    bool inWorld() const { return inBullet_; }
    btRigidBody& bullet() { return *body_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<RigidBody>& c);

  private:
    friend class PhysicsWorld;

    void applyMassProperties();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;  // in compound child order
    bool member_ = false;
    bool inBullet_ = false;
    bool compoundDirty_ = true;
    glm::mat4 lastWrittenPose_{0.f};
};

}  // namespace engine
