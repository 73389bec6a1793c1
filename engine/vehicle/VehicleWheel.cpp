/*
 * Describes the wheel's radius and its three role flags to the reflection builder, each by name
 * with a short text for its meaning.
 */
#include "engine/vehicle/VehicleWheel.h"

namespace engine {

void VehicleWheel::describe(ClassBuilder<VehicleWheel>& c) {
    c.doc("A wheel of a vehicle, placed at the wheel's centre with the suspension at rest.");
    c.field("radius", &VehicleWheel::radius, "Metres");
    c.field("steers", &VehicleWheel::steers, "Turned by the steering");
    c.field("driven", &VehicleWheel::driven, "Gets engine force");
    c.field("handbrake", &VehicleWheel::handbrake, "Held by the handbrake");
}

}  // namespace engine
