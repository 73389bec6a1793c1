#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A screen overlay that holds UI elements; disabling it hides everything under it.
class Canvas : public Component {
  public:
    int sortOrder = 0;

    // Layout happens in reference pixels; the canvas is scaled so the 1280 x 720 reference fits
    // the screen, and a wider screen gets more room at the sides rather than a stretched picture.
    static constexpr float kReferenceWidth = 1280.f;
    static constexpr float kReferenceHeight = 720.f;
    static float scaleFor(float screenWidth, float screenHeight);

    static void describe(ClassBuilder<Canvas>& c);
};

}  // namespace engine
