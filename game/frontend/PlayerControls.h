#pragma once

namespace engine {
class InputBindings;
}

namespace game {

// The player's own controls, from the preference store into the run: their keys and gamepad
// controls over the defaults of settings/controls.json, and their tilt settings into the
// vehicles' settings. Put in place whenever a scene loads, so whatever the store holds is what
// plays, after a restart too.
void applyPlayerControls();

// Stores the player's keys and gamepad controls (as changes from the defaults).
void storePlayerBindings(const engine::InputBindings& bindings);

}  // namespace game
