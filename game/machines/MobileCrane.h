#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "game/machines/HydraulicJoint.h"

namespace game {

// The truck crane: two telescoping boom sections, a turret and a luffing boom, worked from the
// four machine axes while it is the machine in control, with a looping motion sound while any of
// them is held. The telescopes slide out along their local X from where they start, never back
// behind it; the turret turns about Y, the boom about Z.
class MobileCrane : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> lowerArm;
    engine::Ref<engine::SceneObject> middleArm;
    engine::Ref<engine::SceneObject> body;
    engine::Ref<engine::SceneObject> arm;
    float lowerArmExtend = 5.f;
    float middleArmExtend = 5.f;
    float angle_body = 360.f;
    float arm_MinAngle = 0.f;
    float arm_MaxAngle = 90.f;
    std::shared_ptr<engine::AudioClip> forkClip;
    float _lowerArmInitialLength = 0.f;
    float _middleArmInitialLength = 0.f;
    bool playClip = false;
    float h = 0.f, v = 0.f, h1 = 0.f, v1 = 0.f;
    // Top rates at full deflection: the telescopes in units a second, the turret and the boom in
    // degrees a frame at 60 frames a second.
    float speed_lowerArm = 5.f;
    float speed_middleArm = 5.f;
    float rate_body = 1.f;
    float rate_arm = 1.f;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDisable() override;

    void PlaySound();

    static void describe(engine::ClassBuilder<MobileCrane>& c);

  private:
    void extend(const engine::Ref<engine::SceneObject>& section, HydraulicJoint& drive, float held,
                float speed, float start, float reach);

    HydraulicJoint lowerArmDrive, middleArmDrive, bodyDrive, armDrive;
};

}  // namespace game
