#pragma once

namespace game {

// Registers every component class of the game with the engine's registry (once per run).
void registerGameComponents();

// Clears the run-wide state of the game (flags, static instances, level counters), as a fresh
// start of the app would find it. Tests call it between cases.
void resetGameState();

}  // namespace game
