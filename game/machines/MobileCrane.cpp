#include "game/machines/MobileCrane.h"

#include <algorithm>

#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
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

void MobileCrane::start() {
    if (lowerArm)
        _lowerArmInitialLength = lowerArm->transform().localPosition().x;
    if (middleArm)
        _middleArmInitialLength = middleArm->transform().localPosition().x;
}

void MobileCrane::update() {
    using About = HydraulicJoint::About;
    const MachineInput in = MachineControl::inputFor(object());
    if (middleArm) {
        h = in.horizontal;
        extend(middleArm, middleArmDrive, h, speed_middleArm, _middleArmInitialLength,
               middleArmExtend);
    }
    if (lowerArm) {
        v = in.vertical;
        extend(lowerArm, lowerArmDrive, v, speed_lowerArm, _lowerArmInitialLength, lowerArmExtend);
    }
    if (body) {
        h1 = in.horizontal1;
        bodyDrive.turn(body->transform(), About::Y, h1, rate_body, -angle_body, angle_body);
    }
    if (arm) {
        v1 = in.vertical1;
        armDrive.turn(arm->transform(), About::Z, v1, rate_arm, arm_MinAngle, arm_MaxAngle);
    }
    PlaySound();
}

void MobileCrane::onDisable() {
    MotionSound::stop(playClip);
}

void MobileCrane::extend(const engine::Ref<engine::SceneObject>& section, HydraulicJoint& drive,
                         float held, float speed, float start, float reach) {
    const float end = start + std::max(reach, 0.f);
    const float x = ExtendX(section->transform(),
                            drive.step(held, speed, MachineJoints::jointSeconds()), start, end);
    drive.stopAtEnds(x, start, end);
}

float MobileCrane::ExtendX(engine::Transform& section, float step, float minLength,
                           float maxLength) {
    return MachineJoints::slidePosition(section, 0, step, minLength, maxLength);
}

void MobileCrane::RotateY(engine::Transform& turret, float rot, float maxAngle) {
    MachineJoints::rotateY(turret, rot, -maxAngle, maxAngle);
}

void MobileCrane::RotateZ(engine::Transform& boom, float rot, float minAngle, float maxAngle) {
    MachineJoints::rotateZ(boom, rot, minAngle, maxAngle);
}

// Any axis away from exactly 0 counts as working the crane.
void MobileCrane::PlaySound() {
    MotionSound::follow(playClip, h != 0.f || v != 0.f || h1 != 0.f || v1 != 0.f, forkClip);
}

}  // namespace game
