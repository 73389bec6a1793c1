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
// A place is an object's path or a point [x, y, z]. On a road it can also:
//   "via": [places]       pass these on the way, in order, each within "viaRadius" (4 m), without
//                         stopping, keeping to the line between them (a lane) and slowing for
//                         the bends ahead
//   "stop": false         end the step still rolling, for the next step to take over
//   "giveWayTo": "Traffic"  keep behind the bodies with this tag in its lane ahead (about "gap"
//                         metres between centres, 14 unless given): it follows a slower car, waits
//                         behind a halted one and brakes for one crossing in front of it
//
// And the check "clear", what a driver waiting to pull out watches for:
//   { "clear": "Route/Crossing", "radius": 30, "of": "Traffic" }   no body with that tag within
//                         the radius that is coming towards the place (a path or [x, y, z]), and
//                         none within "inside" (8 m) of it whichever way it goes
void registerAutopilotStep();

}  // namespace engine
