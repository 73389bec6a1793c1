#pragma once

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

class SceneObject;

// Moves its object (the camera) behind the player's vehicle and looks at it, smoothing the
// vehicle's turns and bumps. It never comes closer to the vehicle's centre than the vehicle's
// own bounds plus `clearance`, so the view never ends up inside the body.
class ChaseCamera : public Component {
  public:
    Ref<SceneObject> playerVehicle;
    float distance = 6.f;    // behind the vehicle
    float height = 2.5f;     // above the vehicle's origin
    float lookHeight = 1.f;  // the point looked at, above the vehicle's origin
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    float clearance = 0.5f;

    void SetPlayerVehicle(SceneObject* vehicle);
    // Jumps to the resting place behind the vehicle (after a switch the game wants no glide).
    void snap();

    void start() override;
    void lateUpdate() override;

    static void describe(ClassBuilder<ChaseCamera>& c);

  private:
    void follow(float dt);
    float vehicleRadius() const;

    float yaw_ = 0.f;
    float height_ = 0.f;
    bool placed_ = false;
};

}  // namespace engine
