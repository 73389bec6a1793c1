#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// One wheel of a vehicle, on a child object of the vehicle placed at the wheel's centre when the
// suspension is at rest. The vehicle moves and turns this object to show the wheel; the model
// hangs below it.
class VehicleWheel : public Component {
  public:
    float radius = 0.4f;
    bool steers = false;     // front wheels
    bool driven = true;      // gets engine force
    bool handbrake = false;  // held by the handbrake (rear wheels)

    static void describe(ClassBuilder<VehicleWheel>& c);
};

}  // namespace engine
