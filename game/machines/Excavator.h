#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "game/machines/ArmCollision.h"
#include "game/machines/HydraulicJoint.h"

namespace engine {
class VehicleController;
}

namespace game {

// The excavator's arm and turret, worked from the four machine axes while it is the machine in
// control (the operating spot hands control to it), and its tyre textures, which scroll while it
// rolls.
class Excavator : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> lowerArm;
    engine::Ref<engine::SceneObject> middelArm;
    engine::Ref<engine::SceneObject> body;
    engine::Ref<engine::SceneObject> upperArm;
    float angle_lowerArm = 0.f;
    float angle_middelArm = 0.f;
    float angle_body = 0.f;
    float angle_upperArm = 0.f;
    std::vector<engine::Ref<engine::SceneObject>> Tyres;
    // Top rates at full deflection, in degrees a frame at 60 frames a second.
    float rate_lowerArm = 1.f;
    float rate_middelArm = 1.f;
    float rate_body = 1.f;
    float rate_upperArm = 1.f;
    // The bucket's teeth bite this deep into the ground (tagged "Terrain"); deeper, the ground
    // stops the arm, as parked machines and walls do.
    float digDepth = 0.3f;
    engine::Ref<engine::VehicleController> carController;
    bool isRotating = false;

    // How far (degrees, in steps) the boom may lift the bucket over the ground in one physics step.
    static constexpr float kLiftStep = 0.3f;
    static constexpr int kLiftTries = 4;

    void awake() override;
    void start() override;
    // The arm moves in the physics steps, so the bucket carries its load at an even speed.
    void fixedUpdate() override;
    void update() override;

    void RotateX(engine::Transform& arm, float rot, float maxAngle);
    void RotateY(engine::Transform& arm, float rot, float maxAngle);
    void RotateTyres(bool rotate);

    static void describe(engine::ClassBuilder<Excavator>& c);

  private:
    void turn(const engine::Ref<engine::SceneObject>& joint, HydraulicJoint& drive,
              HydraulicJoint::About about, float held, float rate, float limit);
    bool liftOver(float before);
    void switchTyres();

    HydraulicJoint lowerArmDrive, middelArmDrive, bodyDrive, upperArmDrive;
    ArmCollision arm;
    float reach = -1.f;  // the arm's depth after this step's last move; -1 before the first
};

}  // namespace game
