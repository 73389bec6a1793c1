#pragma once

#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "game/machines/HydraulicJoint.h"

namespace game {

// The dumper: while it is the machine in control, the two machine axes tilt its arm and its
// body; its load volume counts the items put into it whatever machine is in control. A full load
// either ends the level after an end-camera shot or releases the machine towards its next
// destination.
class Dumper : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> arm;
    engine::Ref<engine::SceneObject> body;
    float angle_ArmMax = 0.f;
    float angle_bodyMax = 0.f;
    float angle_ArmMin = -90.f;
    float angle_bodyMin = -80.f;
    bool dropItems = true;
    std::string dropableTag = "Rock";
    engine::Ref<engine::SceneObject> items;
    bool endLevelAfterDrop = true;
    engine::Ref<engine::SceneObject> endCamera;
    std::vector<engine::Ref<engine::SceneObject>> nextDestination;
    engine::Ref<engine::SceneObject> dumperControls;
    int itemCount = 0;
    int destCount = 0;
    // Top rates at full deflection, in degrees a frame at 60 frames a second.
    float rate_Arm = 1.f;
    float rate_body = 1.f;

    // Seconds of the closing shot before the level counts as complete.
    static constexpr float kEndShotSeconds = 5.f;

    // The bed moves in the physics steps, so the load rides it at an even speed.
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    void RotateX(engine::Transform& joint, float rot, float maxAngle, float minAngle);
    engine::Routine LevelEndCoroutine();

    static void describe(engine::ClassBuilder<Dumper>& c);

  private:
    void loadComplete();
    void releaseToNextDestination();

    HydraulicJoint armDrive, bodyDrive;
};

}  // namespace game
