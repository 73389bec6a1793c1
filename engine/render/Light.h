#pragma once

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The sun: a directional light shining along its object's forward (+Z), with a shadow map.
// The first enabled light of the loaded scenes is the sun.
class Light : public Component {
  public:
    Color color = Color::fromBytes(255, 244, 214);
    float intensity = 1.f;
    bool shadows = true;
    float shadowDistance = 60.f;  // metres around the camera that get shadows

    static void describe(ClassBuilder<Light>& c);
};

}  // namespace engine
