#pragma once

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

class SceneObject;

// Moves its object (the camera) behind the player's vehicle and looks at it, smoothing the
// vehicle's turns and bumps. It never comes closer to the vehicle's centre than the vehicle's
// own bounds plus `clearance`, so the view never ends up inside the body.
//
// A walker is steered relative to this camera, so with `lazyTurn` the camera swings round behind
// it only while it walks away from the view, and only as much as it does: walking across the
// picture or towards the camera, or standing, leaves the view's direction alone. Otherwise a
// sideways push would turn the view, and with it the push, and the walker would go in circles.
class ChaseCamera : public Component {
  public:
    Ref<SceneObject> playerVehicle;
    float distance = 6.f;    // behind the vehicle
    float height = 2.5f;     // above the vehicle's origin
    float lookHeight = 1.f;  // the point looked at, above the vehicle's origin
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    float clearance = 0.5f;
    bool lazyTurn = false;

    void SetPlayerVehicle(SceneObject* vehicle);
    // Jumps to the resting place behind the vehicle (after a switch the game wants no glide).
    void snap();

    void start() override;
    void lateUpdate() override;

    static void describe(ClassBuilder<ChaseCamera>& c);

  private:
    void follow(float dt);
    float vehicleRadius() const;

    float turnShare(const glm::vec3& at, float& wantedYaw, float dt) const;

    float yaw_ = 0.f;
    float height_ = 0.f;
    glm::vec3 lastAt_{0.f};
    bool placed_ = false;
};

}  // namespace engine
