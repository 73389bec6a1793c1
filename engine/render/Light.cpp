/*
 * Ties the sun's colour, brightness and shadow settings to the names under which the registry
 * lists them, with a help text for each.
 */
#include "engine/render/Light.h"

namespace engine {

void Light::describe(ClassBuilder<Light>& c) {
    c.doc("The sun: shines along the object's forward and casts shadows.");
    c.field("color", &Light::color, "Light colour");
    c.field("intensity", &Light::intensity, "Brightness multiplier");
    c.field("shadows", &Light::shadows, "Casts a shadow map");
    c.field("shadowDistance", &Light::shadowDistance, "Metres around the camera with shadows");
}

}  // namespace engine
