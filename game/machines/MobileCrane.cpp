/*
 * Drives four crane joints from the machine axes and keeps a motion sound in step with the
 * controls. start records where the telescopes stand, and those values become the lower limits
 * that fixedUpdate passes to the joints. update reads the same input separately, stores it in h,
 * v, h1 and v1, and PlaySound decides from these whether the loop should run. Each joint has its
 * own HydraulicJoint, so their ramps do not affect one another.
 */
#include "game/machines/MobileCrane.h"

#include <algorithm>

#include "game/machines/MachineControl.h"
#include "game/machines/MotionSound.h"

namespace game {

void MobileCrane::describe(engine::ClassBuilder<MobileCrane>& c) {
    c.doc("Truck crane: two telescopes, turret and luffing boom on the machine axes; motion hum.");
    c.field("lowerArm", &MobileCrane::lowerArm, "Telescope along local X (axis Vertical)");
    c.field("middleArm", &MobileCrane::middleArm, "Telescope along local X (axis Horizontal)");
    c.field("body", &MobileCrane::body, "Turret (Y, axis Horizontal1)");
    c.field("arm", &MobileCrane::arm, "Boom (Z, axis Vertical1)");
    c.field("lowerArmExtend", &MobileCrane::lowerArmExtend, "How far lowerArm slides out");
    c.field("middleArmExtend", &MobileCrane::middleArmExtend, "How far middleArm slides out");
    c.field("angle_body", &MobileCrane::angle_body, "Turret limit either way; 360 turns freely");
    c.field("arm_MinAngle", &MobileCrane::arm_MinAngle, "Lowest boom angle, degrees");
    c.field("arm_MaxAngle", &MobileCrane::arm_MaxAngle, "Highest boom angle, degrees");
    c.field("forkClip", &MobileCrane::forkClip, "Looped while any control is held");
    c.field("_lowerArmInitialLength", &MobileCrane::_lowerArmInitialLength, "Start of lowerArm");
    c.field("_middleArmInitialLength", &MobileCrane::_middleArmInitialLength, "Start of middleArm");
    c.field("playClip", &MobileCrane::playClip, "The motion sound is playing");
    c.field("h", &MobileCrane::h, "Last Horizontal");
    c.field("v", &MobileCrane::v, "Last Vertical");
    c.field("h1", &MobileCrane::h1, "Last Horizontal1");
    c.field("v1", &MobileCrane::v1, "Last Vertical1");
    c.field("speed_lowerArm", &MobileCrane::speed_lowerArm, "Top speed, units a second");
    c.field("speed_middleArm", &MobileCrane::speed_middleArm, "Top speed, units a second");
    c.field("rate_body", &MobileCrane::rate_body, "Top rate, degrees a frame at 60 fps");
    c.field("rate_arm", &MobileCrane::rate_arm, "Top rate, degrees a frame at 60 fps");
    c.method("PlaySound", &MobileCrane::PlaySound, "Follow the controls with the motion sound");
}

// This has to run before the first extend: the slide range is built on these values, and with the
// default of 0 a section standing at x = 2 would have a range starting at 0.
void MobileCrane::start() {
    if (lowerArm)
        _lowerArmInitialLength = lowerArm->transform().localPosition().x;
    if (middleArm)
        _middleArmInitialLength = middleArm->transform().localPosition().x;
}

// In the physics steps, as every machine moves its joints, so the hook carries its load at an
// even speed whatever the frame rate.
void MobileCrane::fixedUpdate() {
    using About = HydraulicJoint::About;
    // A crane that is not in control gets zeros but still steps its joints, so one that loses
    // control mid-move ramps down to rest instead of halting at once.
    const MachineInput in = MachineControl::inputFor(object());
    extend(middleArm, middleArmDrive, in.horizontal, speed_middleArm, _middleArmInitialLength,
           middleArmExtend);
    extend(lowerArm, lowerArmDrive, in.vertical, speed_lowerArm, _lowerArmInitialLength,
           lowerArmExtend);
    // With the default angle_body of 360 the limits are never reached, because the angle is read
    // back within -180..180; a value such as 90 stops the turret at either side.
    if (body)
        bodyDrive.turn(body->transform(), About::Y, in.horizontal1, rate_body, -angle_body,
                       angle_body);
    if (arm)
        armDrive.turn(arm->transform(), About::Z, in.vertical1, rate_arm, arm_MinAngle,
                      arm_MaxAngle);
}

// Every frame, so the hum starts and stops with the player's hands.
void MobileCrane::update() {
    const MachineInput in = MachineControl::inputFor(object());
    // An axis whose part is not set is stored as 0, so holding a control that moves nothing makes
    // no sound.
    h = middleArm ? in.horizontal : 0.f;
    v = lowerArm ? in.vertical : 0.f;
    h1 = body ? in.horizontal1 : 0.f;
    v1 = arm ? in.vertical1 : 0.f;
    PlaySound();
}

void MobileCrane::onDisable() {
    // This also clears playClip, so if the crane is enabled again with a control held, the next
    // update starts the loop afresh.
    MotionSound::stop(playClip);
}

// The drive is passed by reference because its ramp must last from one physics step to the next.
void MobileCrane::extend(const engine::Ref<engine::SceneObject>& section, HydraulicJoint& drive,
                         float held, float speed, float start, float reach) {
    if (section)
        drive.slide(section->transform(), HydraulicJoint::Along::Position, 0, held, speed, start,
                    start + std::max(reach, 0.f));
}

// Any axis away from exactly 0 counts as working the crane.
void MobileCrane::PlaySound() {
    // The raw axes are tested, not the joints' drives, so the sound ends on release even while a
    // joint is still ramping down, and goes on while one is held against its limit.
    MotionSound::follow(playClip, h != 0.f || v != 0.f || h1 != 0.f || v1 != 0.f, forkClip);
}

}  // namespace game
