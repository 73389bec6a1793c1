#pragma once

#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "game/machines/HydraulicJoint.h"

namespace engine {
class VehicleController;
}

namespace game {

// The wheel loader: it drives like any vehicle, and while it is the machine in control the
// machine axes lift its arms and tilt its bucket. The linkage keeps the bucket at the angle the
// driver gave it while the arms rise and fall (`bucketLevel` turns against the arms), so a load
// carried low stays in the bucket on the way up. Its tyres scroll while it rolls.
class WheelLoader : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> arms;         // turned about X: "Horizontal", + lowers
    engine::Ref<engine::SceneObject> bucketLevel;  // at the arms' tip: turned against the arms
    engine::Ref<engine::SceneObject> bucket;       // turned about X: "Vertical1", + dumps
    float angle_armsMin = -60.f, angle_armsMax = 10.f;
    float angle_bucketMin = -40.f, angle_bucketMax = 60.f;
    // Top rates at full deflection, degrees a frame at 60 frames a second.
    float rate_arms = 0.35f;
    float rate_bucket = 0.6f;
    std::vector<engine::Ref<engine::SceneObject>> Tyres;
    engine::Ref<engine::VehicleController> carController;
    bool isRotating = false;

    void awake() override;
    void fixedUpdate() override;
    void update() override;

    static void describe(engine::ClassBuilder<WheelLoader>& c);

  private:
    HydraulicJoint armsDrive, bucketDrive;
};

}  // namespace game
