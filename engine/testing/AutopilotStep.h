#pragma once

namespace engine {

// Registers the scenario step "drive": an autopilot that drives a vehicle to an object through
// the vehicle's own driving inputs ("Gas", "Brake", "Steer"), the way a player would, never by
// moving it.
//
//   { "drive": "Levels/Level 1/Bay", "vehicle": "Excavator", "radius": 3, "timeout": 60 }
//
// "vehicle" defaults to the first controllable vehicle of the loaded scenes. The step ends with
// the vehicle braked to a stop within the radius, or fails after the timeout (real seconds).
void registerAutopilotStep();

}  // namespace engine
