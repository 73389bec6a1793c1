#include "engine/vehicle/VehicleSettings.h"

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

}  // namespace engine
