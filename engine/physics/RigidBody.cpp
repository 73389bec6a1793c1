/*
 * Keeps one Bullet body in step with a component's mass, damping and kinematic settings, and
 * passes velocities and forces on to it. The Bullet body exists from construction, so these calls
 * have a target even before a PhysicsWorld is involved; enabling, disabling and destruction are
 * reported to the world. setKinematic and setMass store their value and then run
 * applyMassProperties, which pushes the settings to Bullet together. While the body is kinematic,
 * the velocity setters and the force calls return without effect.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// body_ keeps a raw pointer to emptyShape_, so the shape must stay declared before it: members are
// built in that order and destroyed in reverse.
RigidBody::RigidBody()
    : emptyShape_(std::make_unique<btEmptyShape>()),
      body_(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, emptyShape_.get()))) {}

RigidBody::~RigidBody() {
    if (world_)
        world_->forget(*this);
}

void RigidBody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::find())
        w->bodyEnabled(*this);
}

void RigidBody::onDisable() {
    // Goes through world_ rather than find(), so a body that has no world skips the call.
    if (world_)
        world_->bodyDisabled(*this);
}

void RigidBody::applyMassProperties() {
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic) {
        b.setMassProps(0.f, btVector3(0, 0, 0));
        // Zero mass marks a Bullet body static, and a body that joins the world static is never
        // stepped: it would not hand its speed to what it carries, nor fall once made dynamic.
        flags &= ~btCollisionObject::CF_STATIC_OBJECT;
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setGravity(btVector3(0, 0, 0));
    } else {
        b.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Bullet reads a mass of 0 as static, so a dynamic body gets at least 0.0001 kg.
        const float m = std::max(mass, 1e-4f);
        if (b.getCollisionShape() != emptyShape_.get()) {
            b.getCollisionShape()->calculateLocalInertia(m, inertia);
        } else {
            // With no collider shape to measure, a 10 kg body gets an inertia of 4 on each axis.
            inertia = btVector3(m, m, m) * 0.4f;  // a unit sphere's
        }
        b.setMassProps(m, inertia);
        const btVector3 g = world_ ? toBt(world_->gravity()) : btVector3(0, -9.81f, 0);
        // Bullet turns this acceleration into a force using the body's current mass, so it has to
        // follow setMassProps.
        b.setGravity(useGravity ? g : btVector3(0, 0, 0));
    }
    b.updateInertiaTensor();
    b.setDamping(drag, angularDrag);
    b.activate(true);
}

// Switching keeps the same Bullet body in the world, so touching pairs stay touching: a vehicle
// frozen inside a sensor hears neither an exit nor a second enter.
void RigidBody::setKinematic(bool kinematic) {
    if (isKinematic == kinematic)
        return;
    isKinematic = kinematic;
    applyMassProperties();
}

void RigidBody::setMass(float newMass) {
    mass = newMass;
    // On a kinematic body the new mass is only stored; Bullet gets it when setKinematic(false)
    // runs.
    applyMassProperties();
}

glm::vec3 RigidBody::velocity() const {
    return toGlm(body_->getLinearVelocity());
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (isKinematic)
        return;
    body_->setLinearVelocity(toBt(v));
}

glm::vec3 RigidBody::angularVelocity() const {
    return toGlm(body_->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (isKinematic)
        return;
    body_->setAngularVelocity(toBt(w));
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic)
        return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the same clamped mass that Bullet was given cancels it out: 2 m/s² on
            // 1000 kg becomes 2000 N. An Impulse of 500 on that body adds 0.5 m/s, while a
            // VelocityChange ignores mass.
            body_->applyCentralForce(f * std::max(mass, 1e-4f));
            break;
    }
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint) {
    if (isKinematic)
        return;
    // Bullet wants the offset from the centre of mass, in world axes. With the centre at (0, 1, 0)
    // and the point at (2, 1, 0) the offset is (2, 0, 0), so an upward force of 10 also gives a
    // torque of 20 about z.
    body_->applyForce(toBt(force), toBt(worldPoint) - body_->getCenterOfMassPosition());
}

void RigidBody::addTorque(const glm::vec3& torque) {
    if (isKinematic)
        return;
    body_->applyTorque(toBt(torque));
}

void RigidBody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    transform().setPositionAndRotation(position, rotation);
}

void RigidBody::describe(ClassBuilder<RigidBody>& c) {
    c.doc("A simulated body; its colliders and those below it form one compound body.");
    c.field("mass", &RigidBody::mass, "Kilograms").range(0, 1e7);
    c.field("isKinematic", &RigidBody::isKinematic, "Moved only by its transform");
    c.field("useGravity", &RigidBody::useGravity, "Falls under gravity");
    c.field("drag", &RigidBody::drag, "Linear damping, 0..1");
    c.field("angularDrag", &RigidBody::angularDrag, "Angular damping, 0..1");
    c.field("centerOfMass", &RigidBody::centerOfMass, "Centre of mass in the object's space");
    c.field("contactsWhenKinematic", &RigidBody::contactsWhenKinematic,
            "While kinematic, report contacts with static colliders and kinematic bodies");
}

}  // namespace engine
