/*
 * Computes the overlay's scale and registers its sort order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFor(float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return 1.f;
    // The smaller ratio makes both sides fit: 1920 x 720 gives min(1.5, 1) = 1.
    return std::min(screenWidth / kReferenceWidth, screenHeight / kReferenceHeight);
}

void Canvas::describe(ClassBuilder<Canvas>& c) {
    c.doc("Screen overlay; UI elements below it draw when it is enabled.");
    c.field("sortOrder", &Canvas::sortOrder, "Higher canvases draw on top");
}

}  // namespace engine
