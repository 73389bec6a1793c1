/*
 * Keeps one settings object as a service of the running engine and turns sideways tilt into
 * steering.
 */
#include "engine/vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"

namespace engine {

VehicleSettings& VehicleSettings::current() {
    Engine& engine = Engine::current();
    if (auto* settings = engine.service<VehicleSettings>())
        return *settings;
    auto settings = std::make_shared<VehicleSettings>();
    engine.setService<VehicleSettings>(settings);
    return *settings;
}

float VehicleSettings::steerForTilt(float sidewaysG) const {
    const float neutral = std::max(tiltNeutralZone, 0.f);
    // Sensitivity 2 halves the default 0.5 g to 0.25 g; the 0.05 floor prevents division by zero.
    const float full = tiltForFullSteer / std::max(tiltSensitivity, 0.05f);
    // Full steer always lies a little past the neutral zone, whatever the two settings are.
    const float span = std::max(full - neutral, 0.02f);
    const float past = std::abs(sidewaysG) - neutral;
    if (past <= 0.f)
        return 0.f;
    // With neutral 0.1 and full 0.5, a tilt of -0.3 gives -(0.2 / 0.4) = -0.5.
    return std::copysign(std::min(past / span, 1.f), sidewaysG);
}

}  // namespace engine
