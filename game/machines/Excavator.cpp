#include "game/machines/Excavator.h"

#include "engine/vehicle/VehicleController.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MachineJoints.h"
#include "game/machines/RollingTextures.h"

namespace game {

void Excavator::describe(engine::ClassBuilder<Excavator>& c) {
    c.doc("Arm joints and turret on the machine axes; tyre scrolling while rolling.");
    c.field("lowerArm", &Excavator::lowerArm, "First arm joint (X, axis Horizontal)");
    c.field("middelArm", &Excavator::middelArm, "Second arm joint (X, axis Vertical)");
    c.field("body", &Excavator::body, "Turret (Y, axis Horizontal1)");
    c.field("upperArm", &Excavator::upperArm, "Third arm joint (X, axis Vertical1)");
    c.field("angle_lowerArm", &Excavator::angle_lowerArm, "Limit in degrees either way");
    c.field("angle_middelArm", &Excavator::angle_middelArm, "Limit in degrees either way");
    c.field("angle_body", &Excavator::angle_body, "Limit in degrees either way");
    c.field("angle_upperArm", &Excavator::angle_upperArm, "Limit in degrees either way");
    c.field("Tyres", &Excavator::Tyres, "Tyres with a TextureOffsetChagne each");
    c.field("rate_lowerArm", &Excavator::rate_lowerArm, "Top rate, degrees a frame at 60 fps");
    c.field("rate_middelArm", &Excavator::rate_middelArm, "Top rate, degrees a frame at 60 fps");
    c.field("rate_body", &Excavator::rate_body, "Top rate, degrees a frame at 60 fps");
    c.field("rate_upperArm", &Excavator::rate_upperArm, "Top rate, degrees a frame at 60 fps");
    c.field("digDepth", &Excavator::digDepth, "How deep (m) the bucket may bite into the ground");
    c.field("isRotating", &Excavator::isRotating, "Tyre scrolling is on");
    c.method("RotateTyres", &Excavator::RotateTyres, "Switch the tyre scrolling");
}

void Excavator::awake() {
    carController = object().getComponent<engine::VehicleController>();
}

void Excavator::start() {
    arm.gather(object());
}

void Excavator::fixedUpdate() {
    using About = HydraulicJoint::About;
    const MachineInput in = MachineControl::inputFor(object());
    reach = -1.f;
    turn(lowerArm, lowerArmDrive, About::X, in.horizontal, rate_lowerArm, angle_lowerArm);
    turn(middelArm, middelArmDrive, About::X, in.vertical, rate_middelArm, angle_middelArm);
    turn(body, bodyDrive, About::Y, in.horizontal1, rate_body, angle_body);
    turn(upperArm, upperArmDrive, About::X, in.vertical1, rate_upperArm, angle_upperArm);
}

void Excavator::update() {
    switchTyres();
}

// An unset joint is skipped; a set one is written every step, so its angle is always clamped. A
// move that would push the arm further into the ground or a parked machine is taken back, and
// the joint stands, as against a solid stop.
void Excavator::turn(const engine::Ref<engine::SceneObject>& joint, HydraulicJoint& drive,
                     HydraulicJoint::About about, float held, float rate, float limit) {
    if (!joint)
        return;
    engine::Transform& t = joint->transform();
    if (held == 0.f && drive.drive() == 0.f) {
        drive.turn(t, about, held, rate, -limit, limit);
        return;
    }
    const glm::vec3 was = t.localEulerAngles();
    const float before = reach < 0.f ? arm.depth(digDepth) : reach;
    drive.turn(t, about, held, rate, -limit, limit);
    reach = arm.depth(digDepth);
    if (reach <= before + ArmCollision::kTolerance)
        return;
    if (&joint != &lowerArm && liftOver(before))
        return;
    t.setLocalEulerAngles(was);
    drive.stop();
    reach = before;
}

// A bucket dragged, swung or curled against the ground (or over a wall) is lifted by the boom a
// little at a time instead of being stopped dead, so it glides along what it meets.
bool Excavator::liftOver(float before) {
    if (!lowerArm)
        return false;
    engine::Transform& boom = lowerArm->transform();
    const glm::vec3 was = boom.localEulerAngles();
    for (int i = 1; i <= kLiftTries; ++i) {
        boom.setLocalEulerAngles(was);
        MachineJoints::rotateX(boom, -kLiftStep * static_cast<float>(i), -angle_lowerArm,
                               angle_lowerArm);
        reach = arm.depth(digDepth);
        if (reach <= before + ArmCollision::kTolerance)
            return true;
    }
    boom.setLocalEulerAngles(was);
    return false;
}

void Excavator::RotateX(engine::Transform& arm, float rot, float maxAngle) {
    MachineJoints::rotateX(arm, rot, -maxAngle, maxAngle);
}

void Excavator::RotateY(engine::Transform& arm, float rot, float maxAngle) {
    MachineJoints::rotateY(arm, rot, -maxAngle, maxAngle);
}

// Touch the tyres only when the rolling state changes.
void Excavator::switchTyres() {
    const bool moving = RollingTextures::rolling(carController.get());
    if (moving != isRotating)
        RotateTyres(moving);
}

void Excavator::RotateTyres(bool rotate) {
    isRotating = rotate;
    RollingTextures::scroll(Tyres, rotate);
}

}  // namespace game
