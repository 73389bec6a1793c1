#include "game/machines/TowerCrane.h"

#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "game/machines/MotionSound.h"

namespace game {

void TowerCrane::describe(engine::ClassBuilder<TowerCrane>& c) {
    c.doc("Tower crane: jib, hoist wire and trolley on the machine axes; its own pads; a hum.");
    c.field("craneInputControls", &TowerCrane::craneInputControls, "Pads shown from the start");
    c.field("movingArm", &TowerCrane::movingArm, "The jib (Y, axis Horizontal)");
    c.field("wire", &TowerCrane::wire, "Hoist wire; local Y scale is its length (axis Vertical)");
    c.field("angle_Arm", &TowerCrane::angle_Arm, "Jib limit either way; 360 turns freely");
    c.field("wire_minLength", &TowerCrane::wire_minLength, "Shortest wire, as Y scale");
    c.field("wire_maxLength", &TowerCrane::wire_maxLength, "Longest wire, as Y scale");
    c.field("craneSound", &TowerCrane::craneSound, "Looped while any control is held");
    c.field("speed_Arm", &TowerCrane::speed_Arm, "Top rate of the jib, degrees a second");
    c.field("speed_wire", &TowerCrane::speed_wire, "Top rate of the wire, scale a second");
    c.field("trolley", &TowerCrane::trolley, "Optional trolley (local Z, axis Vertical1)");
    c.field("trolley_min", &TowerCrane::trolley_min, "Trolley nearest the mast, local Z");
    c.field("trolley_max", &TowerCrane::trolley_max, "Trolley farthest out, local Z");
    c.field("speed_trolley", &TowerCrane::speed_trolley, "Top speed, metres a second");
    c.field("playClip", &TowerCrane::playClip, "The motion sound is playing");
}

void TowerCrane::start() {
    engine::setActive(craneInputControls, true);
}

// In the physics steps, as every machine moves its joints, so the hook carries its load at an
// even speed whatever the frame rate. The jib's rate is a second's, the joints' convention a
// frame's at 60 frames a second.
void TowerCrane::fixedUpdate() {
    using Along = HydraulicJoint::Along;
    const MachineInput in = MachineControl::inputFor(object());
    if (movingArm)
        armDrive.turn(movingArm->transform(), HydraulicJoint::About::Y, in.horizontal,
                      speed_Arm / MachineJoints::kDesignFrameRate, -angle_Arm, angle_Arm);
    if (wire)
        wireDrive.slide(wire->transform(), Along::Scale, 1, in.vertical, speed_wire, wire_minLength,
                        wire_maxLength);
    if (trolley)
        trolleyDrive.slide(trolley->transform(), Along::Position, 2, in.vertical1, speed_trolley,
                           trolley_min, trolley_max);
}

// Every frame, so the hum starts and stops with the player's hands.
void TowerCrane::update() {
    const MachineInput in = MachineControl::inputFor(object());
    const bool held =
        in.horizontal != 0.f || in.vertical != 0.f || (trolley && in.vertical1 != 0.f);
    MotionSound::follow(playClip, held, craneSound);
}

void TowerCrane::onDisable() {
    MotionSound::stop(playClip);
}

}  // namespace game
