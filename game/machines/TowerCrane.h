#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "game/machines/HydraulicJoint.h"

namespace game {

// The tower crane: its jib turns about the mast and its hoist wire pays out and winds in (the
// wire's local Y scale is its length); a trolley, where the crane has one, runs along the jib.
// It shows its own pads from its first frame, answers the machine axes while it is the machine
// in control, and hums while any of them is held.
class TowerCrane : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> craneInputControls;
    engine::Ref<engine::SceneObject> movingArm;
    engine::Ref<engine::SceneObject> wire;
    float angle_Arm = 180.f;
    float wire_minLength = 0.72f;
    float wire_maxLength = 1.23f;
    std::shared_ptr<engine::AudioClip> craneSound;
    // Top rates at full deflection: the jib in degrees a second, the wire in scale a second.
    float speed_Arm = 20.f;
    float speed_wire = 0.2f;
    // Optional: the trolley slides along the jib's local Z between these, in metres a second.
    engine::Ref<engine::SceneObject> trolley;
    float trolley_min = 0.f;
    float trolley_max = 0.f;
    float speed_trolley = 2.f;
    bool playClip = false;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::ClassBuilder<TowerCrane>& c);

  private:
    HydraulicJoint armDrive, wireDrive, trolleyDrive;
};

}  // namespace game
