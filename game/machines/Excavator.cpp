#include "game/machines/Excavator.h"

#include "engine/vehicle/VehicleController.h"
#include "game/course/TextureOffsetChagne.h"
#include "game/machines/MachineJoints.h"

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
    c.field("isRotating", &Excavator::isRotating, "Tyre scrolling is on");
    c.method("RotateTyres", &Excavator::RotateTyres, "Switch the tyre scrolling");
}

void Excavator::awake() {
    carController = object().getComponent<engine::VehicleController>();
}

void Excavator::update() {
    turnX(lowerArm, "Horizontal", angle_lowerArm);
    turnX(middelArm, "Vertical", angle_middelArm);
    if (body)
        RotateY(body->transform(), MachineJoints::frameStep("Horizontal1"), angle_body);
    turnX(upperArm, "Vertical1", angle_upperArm);
    switchTyres();
}

void Excavator::turnX(const engine::Ref<engine::SceneObject>& joint, const char* axis,
                      float limit) {
    if (joint)
        RotateX(joint->transform(), MachineJoints::frameStep(axis), limit);
}

void Excavator::RotateX(engine::Transform& arm, float rot, float maxAngle) {
    MachineJoints::rotateX(arm, rot, -maxAngle, maxAngle);
}

void Excavator::RotateY(engine::Transform& arm, float rot, float maxAngle) {
    MachineJoints::rotateY(arm, rot, -maxAngle, maxAngle);
}

// Touch the tyres only when the rolling state changes.
void Excavator::switchTyres() {
    const bool moving = carController && carController->speed() > kRollingSpeed;
    if (moving != isRotating)
        RotateTyres(moving);
}

void Excavator::RotateTyres(bool rotate) {
    isRotating = rotate;
    for (const auto& tyre : Tyres) {
        if (!tyre)
            continue;
        if (auto* scroll = tyre->getComponent<TextureOffsetChagne>())
            scroll->setEnabled(rotate);
    }
}

}  // namespace game
