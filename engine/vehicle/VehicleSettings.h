#pragma once

namespace engine {

// Settings every vehicle of the run shares. The level set-up writes the two steering flags from
// the player's control scheme; the vehicles read them each physics step.
struct VehicleSettings {
    bool steerByAccelerometer = false;
    bool steerByWheel = false;
    // Sideways tilt (in g) that steers fully; a phone held at about 30 degrees.
    float tiltForFullSteer = 0.5f;

    // The settings of the running engine, made on first use.
    static VehicleSettings& current();
};

}  // namespace engine
