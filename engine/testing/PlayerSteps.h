#pragma once

namespace engine {

// Scenario steps that play through the player's own devices, and checks of what the player
// sees and feels:
//
//   { "key": "G", "seconds": 2 }             holds a key (a tap without "seconds"); or with
//   { "key": "G", "until": {check}, "timeout": 10, "reaction": 0.25 }   until the check holds
//   { "pad": "A" }, { "pad": "LeftStickLeft", "value": 0.5, "seconds": 1 }   a gamepad control
//   expect { "axis": "Gas", "equals": 1 }    what an input axis reads now
//   expect { "placed": "Canvas/Pads/Gas", "inside": [x0, y0, x1, y1] }   where an element's
//                                            middle is on the 1280 x 720 reference screen
//   expect { "speed": "Pickup", "atMost": 1 }   a vehicle's speed in km/h (atLeast, atMost)
//
// Keys and pad controls go through InputDevices as SDL events, the way a keyboard and a gamepad
// deliver them, so the player's bindings decide what they do.
void registerPlayerSteps();

}  // namespace engine
