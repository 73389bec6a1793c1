/*
 * Ends one objective when a vehicle's marker volume enters: it can freeze the vehicle, can
 * activate the next objective, and then switches its own object off so that this spot is done.
 * Each of the first two steps has its own flag.
 */
#include "game/course/Parking.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

void Parking::describe(engine::ClassBuilder<Parking>& c) {
    c.doc("A place to reach; stops the vehicle and starts the next objective.");
    c.field("stopVehicleOnEnter", &Parking::stopVehicleOnEnter, "Freeze the arriving vehicle");
    c.field("showNextObjective", &Parking::showNextObjective, "Activate nextObjective");
    c.field("nextObjective", &Parking::nextObjective);
    c.field("resetVehiclePosition", &Parking::resetVehiclePosition,
            "Snap the frozen vehicle onto this spot (x and z)");
}

// The vehicle carries a child volume tagged "Parking"; its parent is the vehicle itself.
void Parking::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& volume = other.object();
    if (!volume.compareTag("Parking"))
        return;
    // A marker volume without a parent has no vehicle to stop, but the objective still counts as
    // reached.
    if (stopVehicleOnEnter && volume.parent())
        stopVehicle(*volume.parent());
    if (showNextObjective && nextObjective)
        nextObjective->setActive(true);
    object().setActive(false);
}

void Parking::stopVehicle(engine::SceneObject& vehicle) {
    auto* body = vehicle.getComponent<engine::RigidBody>();
    // A kinematic body no longer answers to forces, and nothing here makes it dynamic again.
    if (body)
        body->setKinematic(true);
    if (!resetVehiclePosition)
        return;
    const glm::vec3 spot = transform().position();
    const glm::vec3 at = vehicle.transform().position();
    // The vehicle keeps its own height and rotation, so a spot placed at another height does not
    // lift or sink it.
    vehicle.transform().setPosition({spot.x, at.y, spot.z});
}

}  // namespace game
