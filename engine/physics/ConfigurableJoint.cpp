/*
 * Ties a joint component to the physics world and sets the limits of its Bullet constraint.
 * Enabling looks the world up, while later changes go through world_ and are skipped when it is
 * null. One six-axis constraint serves both kinds, which differ only in their angular limits.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    if (world_)
        world_->forget(*this);
}

void ConfigurableJoint::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find())
        w->jointEnabled(*this);
}

void ConfigurableJoint::onDisable() {
    if (world_)
        world_->jointDisabled(*this);
}

// Null when the object has no rigid body or that body is no longer alive.
RigidBody* ConfigurableJoint::ownBody() const {
    auto* body = object().getComponent<RigidBody>();
    return body && body->alive() ? body : nullptr;
}

void ConfigurableJoint::connect(RigidBody* body) {
    connectedBody.reset(body);
    // Cleared before the world hears of the change, so that the old attachment frames are not kept
    // for the new body.
    framesTaken_ = false;
    if (world_)
        world_->jointChanged(*this);
}

float ConfigurableJoint::angle() const {
    if (!constraint_ || kind != JointKind::Hinge)
        return 0.f;
    // getAngle() returns a value stored by this call, so it has to come first to match the current
    // poses.
    constraint_->calculateTransforms();
    return -glm::degrees(constraint_->getAngle(0));
}

// Bullet reads a lower limit above the upper one as free, equal ones as locked. Its angle runs
// the other way round the axis from the game's right-handed one.
void ConfigurableJoint::applyLimits() {
    // Needs an existing constraint, as the pointer is not checked here.
    btGeneric6DofSpring2Constraint& c = *constraint_;
    // Equal linear limits hold the anchor in place for both kinds.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    if (kind == JointKind::Fixed) {
        c.setAngularLowerLimit(btVector3(0, 0, 0));
        c.setAngularUpperLimit(btVector3(0, 0, 0));
        return;
    }
    // Negating swaps the ends: stops of 0 and 90 degrees become -90 and 0 for Bullet. Taking max
    // and min first also accepts the two angles in either order. Without limits, 1 above -1 leaves
    // the hinge free.
    const float lo = useLimits ? -glm::radians(std::max(minAngle, maxAngle)) : 1.f;
    const float hi = useLimits ? -glm::radians(std::min(minAngle, maxAngle)) : -1.f;
    // Only the constraint's X axis may turn; zeros in both limits lock Y and Z.
    c.setAngularLowerLimit(btVector3(lo, 0, 0));
    c.setAngularUpperLimit(btVector3(hi, 0, 0));
}

void ConfigurableJoint::describe(ClassBuilder<ConfigurableJoint>& c) {
    c.doc("Holds this object's rigid body to another body (or the world): fixed or a hinge.");
    c.field("connectedBody", &ConfigurableJoint::connectedBody,
            "The body held to; empty: the world");
    c.field("kind", &ConfigurableJoint::kind, "0 fixed, 1 hinge");
    c.field("anchor", &ConfigurableJoint::anchor, "Where the joint sits, in this object's space");
    c.field("axis", &ConfigurableJoint::axis, "The hinge's axis, in this object's space");
    c.field("useLimits", &ConfigurableJoint::useLimits, "The hinge stops at its angles");
    c.field("minAngle", &ConfigurableJoint::minAngle, "Degrees about the axis, lower stop");
    c.field("maxAngle", &ConfigurableJoint::maxAngle, "Degrees about the axis, upper stop");
    c.field("enableCollision", &ConfigurableJoint::enableCollision,
            "The two bodies collide with each other");
}

}  // namespace engine
