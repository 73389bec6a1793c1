#pragma once

namespace engine {

// Registers a step and a check for how far something went, on the ground plane, between two
// moments of a scenario:
//
//   { "mark": "Environment/Ring Road/Van" }                   remembers where it stands now
//   { "expect": { "travelled": "Environment/Ring Road/Van", "atMost": 0.05 } }
//
// "travelled" takes "atLeast" and/or "atMost", in metres from the marked place. A second mark
// of the same object moves its mark.
void registerMotionChecks();

}  // namespace engine
