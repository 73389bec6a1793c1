/*
 * Copies the scene's sky, ambient light and fog into the current RenderSettings when the component
 * wakes. Later changes to these fields do not reach RenderSettings until awake runs again.
 */
#include "engine/render/Environment.h"

#include "engine/render/RenderSettings.h"

namespace engine {

void Environment::awake() {
    auto& s = RenderSettings::current();
    // All six values are assigned, even an empty skybox, so none of them survives from an
    // Environment that woke earlier.
    s.skybox = skybox;
    s.ambientColor = ambientColor;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
}

void Environment::describe(ClassBuilder<Environment>& c) {
    c.doc("Sky, ambient light and fog of the scene.");
    c.field("skybox", &Environment::skybox, "Sky material (materials/sky_day, ...)");
    c.field("ambientColor", &Environment::ambientColor, "Light that reaches shadowed sides");
    c.field("fog", &Environment::fog, "Distance fog on");
    c.field("fogColor", &Environment::fogColor, "Colour far things fade into");
    c.field("fogStart", &Environment::fogStart, "Metres where the fog begins");
    c.field("fogEnd", &Environment::fogEnd, "Metres where everything is fog");
}

}  // namespace engine
