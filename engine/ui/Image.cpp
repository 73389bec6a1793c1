/*
 * Keeps an image's fill amount within 0..1 and registers the image's fields by name; nothing is
 * drawn here. UiDrawList reads the amount when it builds a frame and cuts the rectangle and its
 * texture coordinates to match.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::setFillAmount(float amount) {
    // Out-of-range input lands on the nearer end: 1.3 becomes 1 and -0.2 becomes 0.
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::describe(ClassBuilder<Image>& c) {
    c.doc("Rectangle on a canvas with a colour, an optional sprite and a fill amount.");
    c.field("color", &Image::color, "Tint");
    c.field("fillAmount", &Image::fillAmount_, "How much is filled, 0..1");
    c.field("sprite", &Image::sprite, "Texture under textures/ (none: plain colour)");
    c.field("fillMethod", &Image::fillMethod, "0 whole, 1 horizontal bar, 2 vertical bar");
    c.field("fillOrigin", &Image::fillOrigin, "0 fills from left/bottom, 1 from right/top");
    c.field("cornerRadius", &Image::cornerRadius, "Rounded corners, reference pixels");
    c.field("lip", &Image::lip, "Darker edge below: the look of a big phone button");
    c.field("raycastTarget", &Image::raycastTarget, "Catches touches (and blocks what is below)");
}

}  // namespace engine
