/*
 * Reacts to an object tagged "Player" entering the trigger by swapping the on-screen controls,
 * making its body kinematic and handing it machine control. Both control sets are optional, and
 * nothing here undoes the switch on leaving.
 */
#include "game/machines/ExcavatorDetector.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/machines/MachineControl.h"

namespace game {

void ExcavatorDetector::describe(engine::ClassBuilder<ExcavatorDetector>& c) {
    c.doc("Operating spot: driving pad off, arm pads on, machine pinned and in control.");
    c.field("carControls", &ExcavatorDetector::carControls, "On-screen driving controls");
    c.field("excavatorControls", &ExcavatorDetector::excavatorControls, "On-screen arm controls");
}

void ExcavatorDetector::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& machine = other.object();
    if (!machine.compareTag("Player"))
        return;
    if (carControls)
        carControls->setActive(false);
    if (excavatorControls)
        excavatorControls->setActive(true);
    // Kinematic, the body no longer answers to forces, so the arm's work cannot push it away.
    if (auto* body = machine.getComponent<engine::RigidBody>())
        body->setKinematic(true);
    // The machine is the body that arrived, wherever on it the collider sits.
    engine::RigidBody* body = other.attachedRigidbody();
    // Without an attached body, the tagged object itself takes control.
    MachineControl::handTo(body ? &body->object() : &machine);
}

}  // namespace game
