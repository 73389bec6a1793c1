/*
 * Moves a rock drill's three joints from the machine input and scrolls its tracks. Each physics
 * step reads one MachineInput for this object, turns the boom through its own drive and sends the
 * reach and the feed through the shared slide() helper. Each joint has its own HydraulicJoint,
 * which carries that joint's motion from step to step, so drives must not be swapped between
 * joints. Track scrolling runs separately, in the frame update.
 */
#include "game/machines/RockDrillRig.h"

#include "engine/vehicle/VehicleController.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "game/machines/RollingTextures.h"

namespace game {

void RockDrillRig::describe(engine::ClassBuilder<RockDrillRig>& c) {
    c.doc("Rock drill: boom swing, reach and drill feed on the machine axes; tracks scroll.");
    c.field("boom", &RockDrillRig::boom, "Boom, swung about its Y (axis Horizontal1)");
    c.field("reach", &RockDrillRig::reach, "Inner beam, slid along its Z (axis Vertical)");
    c.field("feed", &RockDrillRig::feed, "Drill head, slid along its Y (axis Vertical1, + up)");
    c.field("angle_boom", &RockDrillRig::angle_boom, "Swing limit in degrees either way");
    c.field("reach_min", &RockDrillRig::reach_min, "Inner beam's local Z at its innermost, metres");
    c.field("reach_max", &RockDrillRig::reach_max, "Its local Z run right out");
    c.field("feed_min", &RockDrillRig::feed_min, "Drill head's local Y at the bottom of its feed");
    c.field("feed_max", &RockDrillRig::feed_max, "Its local Y at the top of the mast");
    c.field("rate_boom", &RockDrillRig::rate_boom, "Top rate, degrees a frame at 60 fps");
    c.field("rate_reach", &RockDrillRig::rate_reach, "Top rate, metres a frame at 60 fps");
    c.field("rate_feed", &RockDrillRig::rate_feed, "Top rate, metres a frame at 60 fps");
    c.field("Tracks", &RockDrillRig::Tracks, "Tracks with a TextureOffsetChagne each");
    c.field("isRotating", &RockDrillRig::isRotating, "Track scrolling is on");
}

void RockDrillRig::awake() {
    // May come back empty; the tracks then count as standing still.
    carController = object().getComponent<engine::VehicleController>();
}

void RockDrillRig::fixedUpdate() {
    const MachineInput in = MachineControl::inputFor(object());
    if (boom)
        boomDrive.turn(boom->transform(), HydraulicJoint::About::Y, in.horizontal1, rate_boom,
                       -angle_boom, angle_boom);
    // The third argument picks the local axis by index: 2 is Z for the reach, 1 is Y for the feed.
    slide(reach, reachDrive, 2, in.vertical, rate_reach, reach_min, reach_max);
    slide(feed, feedDrive, 1, in.vertical1, rate_feed, feed_min, feed_max);
}

void RockDrillRig::update() {
    // The result has to be stored, since the next frame compares against it; otherwise each frame
    // of rolling would look like a fresh change.
    isRotating = RollingTextures::follow(carController.get(), Tracks, isRotating);
}

// A slide cushions into the ends of its travel as a rotary joint does.
void RockDrillRig::slide(const engine::Ref<engine::SceneObject>& joint, HydraulicJoint& drive,
                         int component, float held, float rate, float min, float max) {
    if (!joint)
        return;
    // Rates are given per frame at 60 fps, so a reach rate of 0.02 metres means 1.2 metres a
    // second.
    const float perSecond = MachineJoints::perSecond(rate);
    const float now = joint->transform().localPosition()[component];
    // The held deflection is cushioned first, against the position before the move, and only then
    // stepped by the drive. The result is the travel for this step, not a new position.
    const float travel = drive.step(drive.cushioned(held, now, min, max, perSecond), perSecond,
                                    MachineJoints::jointSeconds());
    const float at = MachineJoints::slidePosition(joint->transform(), component, travel, min, max);
    // Takes the position after the move rather than `now`, so an end reached in this very step is
    // noticed in the same step.
    drive.stopAtEnds(at, min, max);
}

}  // namespace game
