#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/PlayArea.h"

namespace engine {

class Collider;

// Puts a vehicle that came to grief back on its wheels at the last place where it stood safely:
// at once when it fell below the ground or left the play area, after `flippedSeconds` when it
// lies on its side or roof. The player asks for the same with the "Reset" button for the vehicle
// they drive. The clock of the level keeps running.
//
// A safe place is sampled while the vehicle is upright, on its wheels, slow, inside the play area
// and clear of every trigger volume (so a vehicle put back there starts no task), and is kept
// only once the vehicle stayed that way for one more sample. A vehicle pinned in place
// (kinematic) is never moved.
class VehicleRecovery : public Component {
  public:
    float flippedSeconds = 3.f;  // on its side or roof this long: put back
    float fallDepth = 5.f;       // metres below the last safe place: fallen
    float safeSpeedKmh = 15.f;
    float sampleInterval = 0.5f;  // seconds between samples of the safe place
    float liftOnRecovery = 0.3f;  // metres above the safe place, so the wheels drop onto it
    std::string resetButton = "Reset";

    // Back to the last safe place now, unless the vehicle is pinned.
    void Recover();
    bool canRecover() const;
    // Recover() for the vehicle the player drives. True when one moved.
    static bool RecoverPlayerVehicle();
    // The vehicle the chase camera follows or, with no chase camera on a vehicle, one in control.
    bool isPlayerVehicle() const;
    glm::vec3 safePosition() const { return safe_.position; }

    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(ClassBuilder<VehicleRecovery>& c);

  private:
    struct Pose {
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        bool valid = false;
    };

    bool pinned() const;
    bool upright(float minUp) const;
    bool outOfPlay() const;
    bool clearOfTriggers();
    bool safeNow();
    void sampleSafePlace();
    Pose currentPose() const;

    Pose safe_;
    Pose pending_;
    float flippedFor_ = 0.f;
    float sinceSample_ = 0.f;
    bool resetHeld_ = false;
    std::vector<Ref<Collider>> triggers_;  // trigger volumes the vehicle is inside
    Ref<PlayArea> area_;
};

}  // namespace engine
