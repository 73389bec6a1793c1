#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class VehicleController;
}

namespace game {

// The excavator's arm and turret, worked from the four machine axes once the detector has parked
// it, and its tyre textures, which scroll while it rolls.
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
    engine::Ref<engine::VehicleController> carController;
    bool isRotating = false;

    // Faster than this (in the controller's unit) counts as rolling.
    static constexpr float kRollingSpeed = 1.f;

    void awake() override;
    void update() override;

    void RotateX(engine::Transform& arm, float rot, float maxAngle);
    void RotateY(engine::Transform& arm, float rot, float maxAngle);
    void RotateTyres(bool rotate);

    static void describe(engine::ClassBuilder<Excavator>& c);

  private:
    void turnX(const engine::Ref<engine::SceneObject>& joint, const char* axis, float limit);
    void switchTyres();
};

}  // namespace game
