#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {

class RigidBody;
class VehicleWheel;

// What a driver asks of a vehicle for one physics step. The keyboard, the on-screen controls,
// a game controller, tilt, a scenario or an autopilot fill it; the vehicle never reads devices.
struct VehicleInput {
    float gas = 0.f;    // 0..1
    float brake = 0.f;  // 0..1; reverses once the vehicle stands
    float steer = 0.f;  // -1 full left .. 1 full right
    bool handbrake = false;
};

// A drivable vehicle on Bullet's raycast vehicle: a rigid body on the same object and four or
// more VehicleWheel children. Tuning values are fields, set per vehicle in its prefab.
//
// Each physics step it reads the driving axes "Gas", "Brake", "Steer" and the button
// "Handbrake" (with accelerometer steering on, the device's sideways tilt steers while "Steer"
// is at rest).
// While it cannot be controlled it ignores them and holds its brakes.
class VehicleController : public Component {
  public:
    float engineForce = 3000.f;  // newtons on each driven wheel at full gas
    float reverseForce = 1500.f;
    float topSpeed = 80.f;  // km/h; no engine force above it
    float reverseTopSpeed = 20.f;
    float brakeForce = 3000.f;      // newtons on each wheel at full brake
    float handbrakeForce = 6000.f;  // newtons on each handbrake wheel
    // Newtons on each wheel while neither pedal is pressed: tyres and engine slow a vehicle that
    // is let go, so a tap of gas does not send it rolling across the park.
    float rollingResistance = 400.f;
    float maxSteerAngle = 35.f;        // degrees at a standstill
    float steerAngleAtTopSpeed = 8.f;  // degrees at top speed: steering gets lighter with speed
    float steerSpeed = 4.f;            // how fast the wheels follow the steering, per second
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 25.f;
    float suspensionDamping = 4.f;
    float suspensionCompression = 2.5f;
    float maxSuspensionForce = 20000.f;
    float frictionSlip = 2.5f;
    float rollInfluence = 0.1f;
    bool canControl = true;

    VehicleController();
    ~VehicleController() override;

    // Signed along the vehicle's forward axis, and the magnitude the game shows and tests.
    float forwardSpeedKmh() const;
    float speed() const;

    // Replaces the driving axes for the next steps (autopilot, tests); cleared by clearInput().
    void setInput(const VehicleInput& input);
    // For scene wiring: the vehicle follows its driver (true) or ignores it and brakes (false),
    // as while the player walks a worker beside it.
    void SetCanControl(bool control) { canControl = control; }
    void clearInput();
    const VehicleInput& lastInput() const { return applied_; }
    float steerAngle() const { return steerAngle_; }
    std::size_t wheelCount() const { return wheels_.size(); }
    // Wheels whose suspension reaches the ground after the last physics step.
    int wheelsOnGround() const;
    // Forgets the motion of the wheels and the steering: for a vehicle that was just put somewhere
    // else (a recovery), so it starts from rest there.
    void resetMotion();

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

    static void describe(ClassBuilder<VehicleController>& c);

  private:
    bool build();
    VehicleInput readDriver() const;
    void drive(const VehicleInput& in);
    struct Pedals {
        float force = 0.f;  // newtons on each driven wheel
        float brake = 0.f;  // newtons on each wheel
    };
    Pedals pedals(const VehicleInput& in, float kmh) const;

    RigidBody* body_ = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<Ref<VehicleWheel>> wheels_;
    bool inWorld_ = false;
    bool hasOverride_ = false;
    VehicleInput override_;
    VehicleInput applied_;
    float steerAngle_ = 0.f;
};

}  // namespace engine
