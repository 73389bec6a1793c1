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

// The tracked rock drill: it drives like any vehicle, and while it is the machine in control the
// machine axes swing its boom, run the boom's inner beam out and in and feed the drill down the
// mast and back up. Its tracks scroll while it rolls.
class RockDrillRig : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> boom;   // turned about its Y: "Horizontal1"
    engine::Ref<engine::SceneObject> reach;  // slides along its Z: "Vertical"
    engine::Ref<engine::SceneObject> feed;   // slides along its Y: "Vertical1", + raises
    float angle_boom = 40.f;                 // either way
    // Travel of the slides as their local position along the axis, metres.
    float reach_min = 1.3f, reach_max = 2.8f;
    float feed_min = 2.2f, feed_max = 3.8f;
    // Top rates at full deflection, a frame at 60 frames a second: degrees for the boom, metres
    // for the reach and the feed.
    float rate_boom = 0.4f;
    float rate_reach = 0.02f;
    float rate_feed = 0.015f;
    std::vector<engine::Ref<engine::SceneObject>> Tracks;
    engine::Ref<engine::VehicleController> carController;
    bool isRotating = false;

    void awake() override;
    void fixedUpdate() override;
    void update() override;

    static void describe(engine::ClassBuilder<RockDrillRig>& c);

  private:
    static void slide(const engine::Ref<engine::SceneObject>& joint, HydraulicJoint& drive,
                      int component, float held, float rate, float min, float max);

    HydraulicJoint boomDrive, reachDrive, feedDrive;
};

}  // namespace game
