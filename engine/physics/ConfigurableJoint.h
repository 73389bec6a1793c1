#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

class btGeneric6DofSpring2Constraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

enum class JointKind { Fixed = 0, Hinge = 1 };

// Holds the rigid body on this object to `connectedBody` (or, without one, to the world): a fixed
// joint keeps the two in the pose they had when the joint was made; a hinge lets them turn about
// `axis` through `anchor`, within the limits when they are on. A convoy vehicle's chassis hangs
// on its body this way ("Chassis Joint(Clone)"), a gate swings on its post.
//
// The joint joins physics when both bodies are in the simulation and leaves it, before either
// body does, when one of them is removed, disabled or destroyed, or when the joint itself is
// (docs/frame-order.md, "Physics contacts").
class ConfigurableJoint : public Component {
  public:
    Ref<RigidBody> connectedBody;
    JointKind kind = JointKind::Fixed;
    glm::vec3 anchor{0.f};          // in this object's own space
    glm::vec3 axis{1.f, 0.f, 0.f};  // the hinge's axis, in this object's own space
    bool useLimits = true;
    float minAngle = -45.f;  // degrees about the axis, right-handed
    float maxAngle = 45.f;
    bool enableCollision = false;  // the two bodies collide with each other

    ConfigurableJoint();
    ~ConfigurableJoint() override;

    // True while Bullet holds the joint.
    bool inWorld() const { return constraint_ != nullptr; }
    // The hinge's turn from where it was made, degrees; 0 for a fixed joint or out of the world.
    float angle() const;
    // Connects to another body (null: the world) from the bodies' current poses.
    void connect(RigidBody* body);

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassBuilder<ConfigurableJoint>& c);

  private:
    friend class PhysicsWorld;

    RigidBody* ownBody() const;
    bool touches(const RigidBody& b) const { return placedA_ == &b || placedB_ == &b; }
    void applyLimits();

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
    RigidBody* placedA_ = nullptr;  // the bodies Bullet's constraint points at
    RigidBody* placedB_ = nullptr;  // null: the world
    // Where the joint sits on each body, relative to the body's object (position, rotation):
    // taken once from the poses at connection, kept while a body is rebuilt.
    glm::mat4 frameOnA_{1.f};
    glm::mat4 frameOnB_{1.f};
    bool framesTaken_ = false;
    RigidBody* framesFor_ = nullptr;
    bool member_ = false;
};

}  // namespace engine
