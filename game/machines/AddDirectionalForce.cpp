/*
 * Moves a stone only by writing its body's velocity: awake finds the body and pushes once, and the
 * trigger or update later zeroes the velocity through the same reference.
 */
#include "game/machines/AddDirectionalForce.h"

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "game/machines/StoneCollector.h"

namespace game {

void AddDirectionalForce::describe(engine::ClassBuilder<AddDirectionalForce>& c) {
    c.doc("Feeder stone: one push along the belt, halted by a rock or the feeder's stop.");
    c.field("force", &AddDirectionalForce::force, "Speed of the push, units a second");
    c.field("alongOwnX", &AddDirectionalForce::alongOwnX,
            "Push along the stone's own +X instead of the world's");
    c.field("triggerd", &AddDirectionalForce::triggerd, "The stone has met a rock");
}

void AddDirectionalForce::awake() {
    rb = object().getComponent<engine::RigidBody>();
    if (!rb)
        return;
    const glm::vec3 along = alongOwnX ? transform().right() : glm::vec3(1.f, 0.f, 0.f);
    // Replaces the whole velocity: a force of 2 along the world's +X gives (2, 0, 0).
    rb->setVelocity(along * force);
}

void AddDirectionalForce::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Rock"))
        return;
    halt();
    // From now on update leaves this stone alone, so physics may move it again after the collector
    // is done.
    triggerd = true;
}

void AddDirectionalForce::update() {
    if (StoneCollector::done() && !triggerd)
        halt();
}

void AddDirectionalForce::halt() {
    if (rb)
        rb->setVelocity(glm::vec3(0.f));
}

}  // namespace game
