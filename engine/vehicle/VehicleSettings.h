#pragma once

namespace engine {

// Settings every vehicle of the run shares. The level set-up writes the two steering flags from
// the player's control scheme; the vehicles read them each physics step.
struct VehicleSettings {
    bool steerByAccelerometer = false;
    bool steerByWheel = false;
    // Sideways tilt (in g) that steers fully; a phone held at about 30 degrees.
    float tiltForFullSteer = 0.5f;
    // Sideways tilt (in g) either side of level that steers nothing: a phone held by hand is
    // never quite level. Past it steering grows from 0.
    float tiltNeutralZone = 0.f;
    // The player's setting: 2 steers fully at half the tilt.
    float tiltSensitivity = 1.f;

    // Steering (-1..1) for a sideways tilt in g.
    float steerForTilt(float sidewaysG) const;

    // The settings of the running engine, made on first use.
    static VehicleSettings& current();
};

}  // namespace engine
