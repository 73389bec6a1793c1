/*
 * Carries the player's control preferences between the store and the running engine. Applying
 * turns stored tilt values into vehicle settings and stored changes into live bindings.
 */
#include "game/frontend/PlayerControls.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/input/InputDevices.h"
#include "engine/platform/Engine.h"
#include "engine/vehicle/VehicleSettings.h"
#include "game/storage/PrefKeys.h"

namespace game {

void applyPlayerControls() {
    auto& vehicles = engine::VehicleSettings::current();
    // The stored angle is in degrees and the setting is its sine: 30 degrees becomes 0.5.
    vehicles.tiltNeutralZone = std::sin(glm::radians(PrefKeys::TiltNeutralZone.get()));
    vehicles.tiltSensitivity = PrefKeys::TiltSensitivity.get();
    auto* devices = engine::Engine::current().service<engine::InputDevices>();
    if (!devices)
        return;
    engine::InputBindings bindings = devices->bindings();
    // Changes go over the defaults, so without this reset one since dropped from the store would
    // stay in force.
    bindings.resetToDefaults();
    bindings.applyKeyChanges(PrefKeys::KeyBindings.get());
    bindings.applyPadChanges(PrefKeys::PadBindings.get());
    devices->setBindings(std::move(bindings));
}

void storePlayerBindings(const engine::InputBindings& bindings) {
    PrefKeys::KeyBindings.set(bindings.keyChanges());
    PrefKeys::PadBindings.set(bindings.padChanges());
}

}  // namespace game
