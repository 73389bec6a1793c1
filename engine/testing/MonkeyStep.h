#pragma once

namespace engine {

// Registers the scenario step "monkey": a player who presses at random, for a long time. It taps
// whatever a finger can press on screen (buttons, pads, sliders) and now and then a random spot,
// holds random input axes, presses back, and loads random scenes of the build after the first (the
// gameplay scene at a random level), for "seconds" of play:
//
//   { "monkey": { "seed": 7, "seconds": 300, "stuckSeconds": 60 } }
//
// The same seed plays the same presses, so a failure can be played again. The step fails when
// for "stuckSeconds" of play nothing on screen can be pressed (a stuck screen). After a press that
// quits the game, play goes on at the menu, as when the player opens the game again.
void registerMonkeyStep();

}  // namespace engine
