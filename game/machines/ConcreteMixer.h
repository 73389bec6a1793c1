#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Routine.h"

namespace game {

// The concrete mixer truck. The level switches this component on twice. The first time, with the
// drop bay still off, the truck is filled: a three-second shot from the fill camera with the
// truck held still, then the truck is let go, the main view comes back, the component switches
// itself off and the drop bay comes on. The second time, with the drop bay on, the truck is put
// at the drop point, held there, and pours: the cement surface rises until it is level, and the
// level is complete.
class ConcreteMixer : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> fillCementCamera;
    engine::Ref<engine::SceneObject> dropCementCamera;
    engine::Ref<engine::SceneObject> dropCementParking;  // on: pour; off: fill
    engine::Ref<engine::SceneObject> dropPoint;
    engine::Ref<engine::SceneObject> cementFill;
    float flatSurfacePosition = -0.46f;  // world height at which the cement is level
    engine::Ref<engine::Camera> mainCamera;
    // What the player sees run: cement into the drum at the plant, concrete down the chute.
    engine::Ref<engine::SceneObject> fillEffect;
    engine::Ref<engine::SceneObject> pourEffect;

    static constexpr float kFillSeconds = 3.f;
    static constexpr float kPourDelaySeconds = 0.5f;
    static constexpr float kRisePerSecond = 0.8f;

    void onEnable() override;

    void EnableComponents(bool enable);
    engine::Routine FillMixer();
    void EmptyMixer();
    engine::Routine FillCement();
    // For scene wiring: a task step switches the mixer on.
    void SetEnabled(bool enable) { setEnabled(enable); }

    static void describe(engine::ClassBuilder<ConcreteMixer>& c);

  private:
    void holdStill(bool still);
    bool belowLevel() const;
};

}  // namespace game
