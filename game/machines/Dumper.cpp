/*
 * Drives two hydraulic joints from the machine input in the physics steps and, separately, counts
 * tagged items entering the trigger. When the count reaches the number of children in the load
 * container, the load is complete: either a closing shot runs and the level ends, or the next
 * destination is switched on. Both outcomes then detach the container.
 */
#include "game/machines/Dumper.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/EventManager.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"

namespace game {

void Dumper::describe(engine::ClassBuilder<Dumper>& c) {
    c.doc("Dumper arm and tipping body on the machine axes; counts the load it receives.");
    c.field("arm", &Dumper::arm, "Arm joint (X, axis Horizontal1)");
    c.field("body", &Dumper::body, "Tipping body (X, axis Vertical1)");
    c.field("angle_ArmMax", &Dumper::angle_ArmMax);
    c.field("angle_bodyMax", &Dumper::angle_bodyMax);
    c.field("angle_ArmMin", &Dumper::angle_ArmMin);
    c.field("angle_bodyMin", &Dumper::angle_bodyMin);
    c.field("dropItems", &Dumper::dropItems);
    c.field("dropableTag", &Dumper::dropableTag, "Tag of the items that count");
    c.field("items", &Dumper::items, "Load container: one child per item to count");
    c.field("endLevelAfterDrop", &Dumper::endLevelAfterDrop, "A full load ends the level");
    c.field("endCamera", &Dumper::endCamera, "End-of-level camera with an animator");
    c.field("nextDestination", &Dumper::nextDestination, "Activated one per full load");
    c.field("dumperControls", &Dumper::dumperControls);
    c.field("itemCount", &Dumper::itemCount);
    c.field("destCount", &Dumper::destCount);
    c.field("rate_Arm", &Dumper::rate_Arm, "Top rate, degrees a frame at 60 fps");
    c.field("rate_body", &Dumper::rate_body, "Top rate, degrees a frame at 60 fps");
    c.routine("LevelEndCoroutine", &Dumper::LevelEndCoroutine);
}

// Both joints are part of every dumper; a scene without them is broken.
void Dumper::fixedUpdate() {
    if (!arm || !body)
        return;
    using About = HydraulicJoint::About;
    const MachineInput in = MachineControl::inputFor(object());
    // Each joint keeps a drive of its own, and both are turned every step, even with the axes at
    // rest.
    armDrive.turn(arm->transform(), About::X, in.horizontal1, rate_Arm, angle_ArmMin, angle_ArmMax);
    bodyDrive.turn(body->transform(), About::X, in.vertical1, rate_body, angle_bodyMin,
                   angle_bodyMax);
}

// Takes the maximum before the minimum, while the shared helper wants the minimum first.
void Dumper::RotateX(engine::Transform& joint, float rot, float maxAngle, float minAngle) {
    MachineJoints::rotateX(joint, rot, minAngle, maxAngle);
}

// Counted items are re-tagged so that one bouncing in and out of the body counts once.
void Dumper::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& item = other.object();
    if (!item.compareTag(dropableTag))
        return;
    item.setTag("Untagged");
    ++itemCount;
    // With three children the first two items return early and the third completes the load.
    // Without a container the need is 0, so the first item completes it.
    const int needed = items ? static_cast<int>(items->childCount()) : 0;
    if (itemCount < needed)
        return;
    loadComplete();
}

void Dumper::loadComplete() {
    // Ending the level takes precedence: destinations are used only when `endLevelAfterDrop` is
    // off.
    if (endLevelAfterDrop)
        startRoutine(LevelEndCoroutine(), "LevelEndCoroutine");
    else if (!nextDestination.empty())
        releaseToNextDestination();
    if (items)
        items->setParent(nullptr);
}

// The last destination keeps being the one used once the list runs out.
void Dumper::releaseToNextDestination() {
    // A kinematic body ignores forces, so this has to be cleared before the machine can be driven
    // by physics again.
    if (auto* rb = object().getComponent<engine::RigidBody>())
        rb->setKinematic(false);
    // The caller has checked that the list is not empty, so the index is valid here. With two
    // destinations it goes 0, 1, then stays at 1.
    if (auto& next = nextDestination[destCount])
        next->setActive(true);
    ++destCount;
    if (destCount >= static_cast<int>(nextDestination.size()))
        destCount = static_cast<int>(nextDestination.size()) - 1;
}

engine::Routine Dumper::LevelEndCoroutine() {
    if (endCamera) {
        endCamera->setActive(true);
        if (auto* animator = endCamera->getComponent<engine::Animator>())
            animator->setEnabled(true);
    }
    // The wait runs even when no end camera is set.
    co_await engine::WaitSeconds{kEndShotSeconds};
    if (EventManager::Instance)
        EventManager::Instance->LevelCompleteEvent();
}

}  // namespace game
