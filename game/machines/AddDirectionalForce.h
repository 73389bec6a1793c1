#pragma once

#include "engine/component/Component.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Registry.h"

namespace game {

// On each stone of the feeder: one push along the belt when it appears (then gravity and contacts
// carry it), a halt when it meets a rock, and a halt every frame once the feeder has stopped,
// unless it had met a rock by then.
class AddDirectionalForce : public engine::Component {
  public:
    float force = 1.f;
    // Off: the push goes along the world's +X. On: along the stone's own +X, which it takes from
    // the feeder's release point, so a feeder turned in its level still pushes along its belt.
    bool alongOwnX = false;
    engine::Ref<engine::RigidBody> rb;
    bool triggerd = false;

    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<AddDirectionalForce>& c);

  private:
    void halt();
};

}  // namespace game
